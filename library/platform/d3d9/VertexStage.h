// The vertex stage of the software device: vertex layouts from FVF codes and declarations, element decoding, and
// fixed-function transform, lighting and texture-coordinate processing.
#pragma once

#include "platform/d3d9/Pipeline.h"
#include "platform/d3d9/Programs.h"
#include "platform/d3d9/d3d9.h"

#include <vector>

namespace plat::d3d9 {

// The elements of stream 0, whether they came from an FVF code or a declaration.
struct VertexFormat {
    std::vector<D3DVERTEXELEMENT9> elements;
    UINT size = 0; // bytes one vertex spans as the elements describe it
    // Offsets of what the fixed-function stage reads (-1 when absent).
    int position = -1, positionType = D3DDECLTYPE_FLOAT3;
    int normal = -1, normalType = D3DDECLTYPE_FLOAT3;
    int diffuse = -1, diffuseType = D3DDECLTYPE_D3DCOLOR;
    int texcoord[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    int texcoordType[8] = {};
    int texcoordCount = 0; // sets present, counted from set 0
};

bool FormatFromFvf(DWORD fvf, VertexFormat& out);
void FormatFromDeclaration(const std::vector<D3DVERTEXELEMENT9>& elements, VertexFormat& out);
// Decodes one element; missing components read 0 except w, which reads 1.
Float4 DecodeElement(const uint8_t* data, int type, bool isColour);

struct LightState {
    int type;
    Float4 diffuse, ambient;
    float position[3];  // view space
    float direction[3]; // view space, normalised
    float range, falloff, att0, att1, att2, cosHalfTheta, cosHalfPhi;
};

struct FixedVertexState {
    float worldViewProj[4][4];
    float worldView[4][4];
    float normalMatrix[3][3];
    bool lighting = false;
    bool normalize = false;
    bool colorVertex = true;
    int diffuseSource = D3DMCS_COLOR1, ambientSource = D3DMCS_MATERIAL, emissiveSource = D3DMCS_MATERIAL;
    D3DMATERIAL9 material{};
    Float4 globalAmbient;
    std::vector<LightState> lights;
    struct TexStage {
        bool output = false;
        int set = 0;
        bool transform = false;
        float matrix[4][4];
    } stages[kMaxStages];
};

// Runs the fixed-function vertex stage for one vertex into its clip position and attributes.
void RunFixedVertex(const FixedVertexState& st, const VertexFormat& format, const uint8_t* vertex,
                    const AttributeLayout& layout, ClipVertex& out);

// The vertex input that programs read.
class ProgramVertexInput final : public VertexInput {
public:
    explicit ProgramVertexInput(const VertexFormat& format) : format_(format) {}
    void SetVertex(const uint8_t* vertex) { vertex_ = vertex; }
    bool Fetch(BYTE usage, BYTE usageIndex, Float4& out) const override;

private:
    const VertexFormat& format_;
    const uint8_t* vertex_ = nullptr;
};

} // namespace plat::d3d9
