// Programmable drawing on the software device: a pass may replace the fixed-function vertex stage, pixel stage or
// both with built-in C++ programs that read named parameters. The effect layer chooses the programs and fills the
// parameters; the device runs them for every vertex and pixel of its draws.
#pragma once

#include "platform/d3d9/d3d9.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

struct Float4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
};

// What a vertex stage hands to the rasterizer, in the meaning of shader model 2.0 outputs: two colours (oD0, oD1)
// and eight texture coordinates (oT0-oT7). The fixed-function pixel stage reads colour 0 as the diffuse colour and
// texture coordinate n on stage n.
enum VaryingSlot : int {
    kVaryingColor0 = 0,
    kVaryingColor1 = 1,
    kVaryingTexcoord0 = 2,
    kVaryingSlotCount = 10,
};
constexpr uint32_t VaryingBit(int slot) {
    return 1u << slot;
}
constexpr uint32_t TexcoordBit(int set) {
    return 1u << (kVaryingTexcoord0 + set);
}

struct VertexOutput {
    Float4 position; // clip space: x, y in -w..w, z in 0..w
    Float4 varyings[kVaryingSlotCount];
};

// One vertex of stream 0 as the current format or declaration describes it.
class VertexInput {
public:
    // Reads the element of the given usage (D3DDECLUSAGE_*) and usage index, decoded to floats. Absent elements
    // read (0, 0, 0, 1), absent colours (1, 1, 1, 1), and the result is false.
    virtual bool Fetch(BYTE usage, BYTE usageIndex, Float4& out) const = 0;

protected:
    ~VertexInput() = default;
};

// Named float parameters of a pass (scalars, vectors, arrays and matrices are all float runs).
class ParameterBlock {
public:
    void Set(std::string_view name, const float* values, size_t count);
    // The values of a parameter, or null (count 0) when it was never set.
    const float* Find(std::string_view name, size_t* count = nullptr) const;
    void Clear() { entries_.clear(); }

private:
    struct Entry {
        std::string name;
        std::vector<float> values;
    };
    std::vector<Entry> entries_;
};

// A vertex program. Prepare runs once per draw and copies what Run needs from the parameters into a flat constant
// array, so that Run does no name look-ups. Both run on the drawing thread only.
class VertexProgram {
public:
    virtual ~VertexProgram() = default;
    // Bits (VaryingBit) of the outputs Run writes; the others are not interpolated.
    virtual uint32_t OutputMask() const = 0;
    virtual void Prepare(const ParameterBlock& parameters, std::vector<float>& constants) const;
    virtual void Run(const float* constants, const VertexInput& in, VertexOutput& out) const = 0;
};

// Sampling as a pixel program sees it: the texture and sampler states of a device stage.
class TextureSampler {
public:
    // Colour of stage's texture at (u, v) with the stage's filter and addressing; (1, 1, 1, 1) without a texture.
    virtual Float4 Sample(int stage, float u, float v) const = 0;

protected:
    ~TextureSampler() = default;
};

struct PixelInput {
    const Float4* varyings; // indexed by VaryingSlot, perspective-correct
    int x;                  // pixel position in the render target
    int y;
    const TextureSampler* sampler;
};

// What a pixel program computes, where it is a form the rasterizer knows and can draw with its own span loops
// instead of running the program for every pixel, giving the same bits as Run:
// - TextureTimesColour: Sample(0, texcoord 0) times colour 0, component by component;
// - TextureTimesColourLayers: the same, its alpha then multiplied by the alpha of stages 1 to 3's samples (each at
//   its own texture coordinate);
// - MotionBlur: the mean of eight samples of stage 0 at texcoord 0 minus constant 0 times i / 7 in u and plus
//   constant 1 times i / 7 in v, i = 0..7, summed in that order;
// - BlendTwo: the sample of stage 0 times constant 0 plus that of stage 1 times constant 1, both at texcoord 0;
// - Water: stage 0 sampled at texcoord 0 moved by (red - 0.5) * 2 * constant 0 in u and (green - 0.5) * 2 *
//   constant 0 in v of stage 1's sample at texcoord 1, times colour 0.
// Forms past the first two keep the program's float arithmetic, operation for operation.
enum class PixelProgramForm { General, TextureTimesColour, TextureTimesColourLayers, MotionBlur, BlendTwo, Water };

// A pixel program: its colour (components 0..1) goes on through the alpha test and blending of the device.
class PixelProgram {
public:
    virtual ~PixelProgram() = default;
    virtual void Prepare(const ParameterBlock& parameters, std::vector<float>& constants) const;
    virtual Float4 Run(const float* constants, const PixelInput& in) const = 0;
    virtual PixelProgramForm Form() const { return PixelProgramForm::General; }
};

// Either program may be null: that stage stays fixed-function.
struct ProgrammablePass {
    std::shared_ptr<const VertexProgram> vertex;
    std::shared_ptr<const PixelProgram> pixel;
    ParameterBlock parameters;
};

// Selects the pass for the following draws; null returns to the fixed-function pipeline. The device keeps the pass
// alive while it is selected and reads its programs and parameters at each draw, so the owner may change the
// parameters between draws (on the drawing thread).
void SetProgrammablePass(IDirect3DDevice9* device, std::shared_ptr<const ProgrammablePass> pass);

} // namespace plat
