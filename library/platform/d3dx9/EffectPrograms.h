// The built-in vertex and pixel programs that effect passes name, with the parameters each one reads.
#pragma once

#include "platform/d3d9/Programs.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat::effect {

enum class ParameterClass { Numeric, Texture };

struct ParameterDecl {
    std::string name;
    ParameterClass kind = ParameterClass::Numeric;
    int rows = 1;                // 4 for float4x4
    int columns = 1;             // 1 to 4
    int elements = 0;            // array length; 0 for a single value
    std::vector<float> defaults; // the whole run; empty means zeros (identity for matrices)
    int stage = -1;              // textures: the device stage the texture is bound to

    size_t FloatCount() const { return size_t(rows) * size_t(columns) * size_t(elements > 0 ? elements : 1); }
    bool SameShape(const ParameterDecl& other) const {
        return kind == other.kind && rows == other.rows && columns == other.columns && elements == other.elements;
    }
    std::string TypeText() const;
    // The default run, filled out to FloatCount.
    std::vector<float> DefaultValues() const;
};

// Parameter names starting with this character are filled in by the effect itself, never by its users.
constexpr char kInternalPrefix = '$';
// (x, y, width, height) of the device viewport when the pass begins.
constexpr const char* kViewportParameter = "$viewport";

struct ProgramInfo {
    std::string name;
    bool pixel = false;
    std::shared_ptr<const VertexProgram> vertexProgram;
    std::shared_ptr<const PixelProgram> pixelProgram;
    // Vertex programs: the varyings written; pixel programs: the varyings read (VaryingBit).
    uint32_t varyings = 0;
    std::vector<ParameterDecl> parameters;
};

// A vertex and a pixel program may share a name.
const ProgramInfo* FindProgram(std::string_view name, bool pixel);
const std::vector<ProgramInfo>& AllPrograms();

} // namespace plat::effect
