// The built-in programs: object drawing (texture times colour, 0 to 4 point lights, skinning with a bone palette,
// the water bump), full-screen passes (blur, down-sampling, motion blur, blending two textures) and the movie's
// YUV to RGB conversion.
#include "platform/d3dx9/EffectPrograms.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace plat::effect {

namespace {

constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

ParameterDecl Numeric(const char* name, int rows, int columns, int elements = 0, std::vector<float> defaults = {}) {
    ParameterDecl d;
    d.name = name;
    d.rows = rows;
    d.columns = columns;
    d.elements = elements;
    d.defaults = std::move(defaults);
    return d;
}
ParameterDecl Matrix(const char* name, int elements = 0) {
    return Numeric(name, 4, 4, elements);
}

Float4 Mul(const Float4& a, const Float4& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
}
Float4 Add(const Float4& a, const Float4& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
Float4 Scale(const Float4& a, float s) {
    return {a.x * s, a.y * s, a.z * s, a.w * s};
}
// Row vector times a row-major 4x4 matrix.
Float4 Transform(const Float4& v, const float* m) {
    return {v.x * m[0] + v.y * m[4] + v.z * m[8] + v.w * m[12], v.x * m[1] + v.y * m[5] + v.z * m[9] + v.w * m[13],
            v.x * m[2] + v.y * m[6] + v.z * m[10] + v.w * m[14], v.x * m[3] + v.y * m[7] + v.z * m[11] + v.w * m[15]};
}
// Two-component texture coordinates go through a texture matrix as (u, v, 1, 0).
Float4 TransformUv(float u, float v, const float* m) {
    return {u * m[0] + v * m[4] + m[8], u * m[1] + v * m[5] + m[9], 0.0f, 0.0f};
}
float Saturate(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Each program's parameters are copied, in declaration order, into one constant run; offsets into it are fixed
// when the program is made.
class Layout {
public:
    explicit Layout(std::vector<ParameterDecl> parameters) : parameters_(std::move(parameters)) {
        size_t offset = 0;
        for (const ParameterDecl& p : parameters_) {
            offsets_.push_back(offset);
            if (p.kind == ParameterClass::Numeric)
                offset += p.FloatCount();
        }
        size_ = offset;
        defaults_.assign(size_, 0.0f);
        for (size_t i = 0; i < parameters_.size(); ++i)
            if (parameters_[i].kind == ParameterClass::Numeric) {
                std::vector<float> d = parameters_[i].DefaultValues();
                std::copy(d.begin(), d.end(), defaults_.begin() + offsets_[i]);
            }
    }
    const std::vector<ParameterDecl>& Parameters() const { return parameters_; }
    size_t Offset(std::string_view name) const {
        for (size_t i = 0; i < parameters_.size(); ++i)
            if (parameters_[i].name == name)
                return offsets_[i];
        return 0;
    }
    // Parameters the block lacks, or holds only in part, keep their defaults.
    void Fill(const ParameterBlock& block, std::vector<float>& constants) const {
        constants = defaults_;
        for (size_t i = 0; i < parameters_.size(); ++i) {
            const ParameterDecl& p = parameters_[i];
            if (p.kind != ParameterClass::Numeric)
                continue;
            size_t count = 0;
            if (const float* values = block.Find(p.name, &count))
                std::copy(values, values + std::min(count, p.FloatCount()), constants.data() + offsets_[i]);
        }
    }

private:
    std::vector<ParameterDecl> parameters_;
    std::vector<size_t> offsets_;
    std::vector<float> defaults_;
    size_t size_ = 0;
};

// Meshes, sprites, text and particles: position through g_mWorldViewProj (after the bone palette when skinned),
// texture coordinate set 0 through the texture matrices of stages 0 to 3, colour = vertex colour (opaque white when
// absent) times g_cColor, lit per vertex by up to four point lights.
class ObjectProgram final : public VertexProgram {
public:
    static constexpr int kMaxBones = 64;

    ObjectProgram(int lights, bool skinned, bool objectColour, int texcoordSets, bool bump)
        : lights_(lights), skinned_(skinned), objectColour_(objectColour), sets_(texcoordSets), bump_(bump),
          layout_(Declare(lights, skinned, objectColour, texcoordSets, bump)) {
        wvp_ = layout_.Offset("g_mWorldViewProj");
        world_ = layout_.Offset("g_mWorld");
        colour_ = layout_.Offset("g_cColor");
        texture_ = layout_.Offset("g_TextureOffset0");
        ambient_ = layout_.Offset("g_vAmbient");
        lightPos_ = layout_.Offset("g_vLightPos");
        lightColour_ = layout_.Offset("g_vLightColor");
        bones_ = layout_.Offset("g_Bones");
        bumpMatrix_ = layout_.Offset("g_BumpMatrix");
    }

    static std::vector<ParameterDecl> Declare(int lights, bool skinned, bool objectColour, int sets, bool bump) {
        std::vector<ParameterDecl> p = {Matrix("g_mWorldViewProj")};
        for (int s = 0; s < sets; ++s) {
            char name[32];
            std::snprintf(name, sizeof(name), "g_TextureOffset%d", s);
            p.push_back(Matrix(name));
        }
        if (objectColour)
            p.push_back(Numeric("g_cColor", 1, 4, 0, {1, 1, 1, 1}));
        if (lights > 0) {
            p.push_back(Matrix("g_mWorld"));
            p.push_back(Numeric("g_vAmbient", 1, 4, 0, {0.1f, 0.1f, 0.1f, 0.0f}));
            p.push_back(Numeric("g_vLightPos", 1, 4, 4));
            p.push_back(Numeric("g_vLightColor", 1, 4, 4, std::vector<float>(16, 1.0f)));
        }
        if (skinned)
            p.push_back(Matrix("g_Bones", kMaxBones));
        if (bump)
            p.push_back(Matrix("g_BumpMatrix"));
        return p;
    }

    const std::vector<ParameterDecl>& Parameters() const { return layout_.Parameters(); }

    uint32_t OutputMask() const override {
        uint32_t mask = VaryingBit(kVaryingColor0);
        for (int s = 0; s < sets_; ++s)
            mask |= TexcoordBit(s);
        return mask;
    }

    void Prepare(const ParameterBlock& parameters, std::vector<float>& constants) const override {
        layout_.Fill(parameters, constants);
    }

    void Run(const float* c, const VertexInput& in, VertexOutput& out) const override {
        Float4 position, normal, diffuse, uv;
        in.Fetch(D3DDECLUSAGE_POSITION, 0, position);
        position.w = 1.0f;
        bool hasNormal = in.Fetch(D3DDECLUSAGE_NORMAL, 0, normal);
        normal.w = 0.0f;
        in.Fetch(D3DDECLUSAGE_COLOR, 0, diffuse);
        in.Fetch(D3DDECLUSAGE_TEXCOORD, 0, uv);

        if (skinned_) {
            Float4 indices, weights;
            if (in.Fetch(D3DDECLUSAGE_BLENDINDICES, 0, indices) && in.Fetch(D3DDECLUSAGE_BLENDWEIGHT, 0, weights)) {
                // Three weights are stored; the fourth makes them add up to one.
                float w[4] = {weights.x, weights.y, weights.z, 1.0f - weights.x - weights.y - weights.z};
                float idx[4] = {indices.x, indices.y, indices.z, indices.w};
                Float4 p{}, n{};
                for (int k = 0; k < 4; ++k) {
                    if (w[k] == 0.0f)
                        continue;
                    int bone = std::clamp(static_cast<int>(idx[k]), 0, kMaxBones - 1);
                    const float* m = c + bones_ + bone * 16;
                    p = Add(p, Scale(Transform(position, m), w[k]));
                    n = Add(n, Scale(Transform(normal, m), w[k]));
                }
                position = p;
                position.w = 1.0f;
                normal = n;
            }
        }

        out.position = Transform(position, c + wvp_);
        Float4 colour = diffuse;
        if (objectColour_)
            colour = Mul(diffuse, Float4{c[colour_], c[colour_ + 1], c[colour_ + 2], c[colour_ + 3]});
        if (lights_ > 0)
            Light(c, position, hasNormal, normal, colour);
        out.varyings[kVaryingColor0] = colour;
        for (int s = 0; s < sets_; ++s) {
            float u = uv.x, v = uv.y;
            if (bump_ && s == 1) {
                Float4 cell = TransformUv(u, v, c + bumpMatrix_);
                u = cell.x;
                v = cell.y;
            }
            out.varyings[kVaryingTexcoord0 + s] = TransformUv(u, v, c + texture_ + s * 16);
        }
    }

private:
    // Diffuse lighting: ambient plus each light's colour times the cosine between the normal and the direction to
    // the light; the colour's alpha is kept. A vertex without a normal faces the camera, (0, 0, -1).
    void Light(const float* c, const Float4& position, bool hasNormal, const Float4& normal, Float4& colour) const {
        Float4 p = Transform(position, c + world_);
        float nx = 0.0f, ny = 0.0f, nz = -1.0f;
        if (hasNormal) {
            Float4 n = Transform(normal, c + world_);
            float len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
            if (len > 0.0f)
                nx = n.x / len, ny = n.y / len, nz = n.z / len;
        }
        const float* ambient = c + ambient_;
        float r = ambient[0], g = ambient[1], b = ambient[2];
        for (int i = 0; i < lights_; ++i) {
            const float* lp = c + lightPos_ + i * 4;
            const float* lc = c + lightColour_ + i * 4;
            float dx = lp[0] - p.x, dy = lp[1] - p.y, dz = lp[2] - p.z;
            float len = std::sqrt(dx * dx + dy * dy + dz * dz);
            if (len <= 0.0f)
                continue;
            float cosine = std::max(0.0f, (nx * dx + ny * dy + nz * dz) / len);
            r += lc[0] * cosine;
            g += lc[1] * cosine;
            b += lc[2] * cosine;
        }
        colour.x *= Saturate(r);
        colour.y *= Saturate(g);
        colour.z *= Saturate(b);
    }

    int lights_;
    bool skinned_;
    bool objectColour_;
    int sets_;
    bool bump_;
    Layout layout_;
    size_t wvp_, world_, colour_, texture_, ambient_, lightPos_, lightColour_, bones_, bumpMatrix_;
};

// Full-screen quads whose corners are already in clip space. The quad is moved by half a pixel of the current
// viewport (up and left) so that texel centres meet pixel centres; "screen_offset" takes that shift from the
// effect's g_VerticesOffset instead (half of the shift, in clip units).
class ScreenProgram final : public VertexProgram {
public:
    explicit ScreenProgram(bool fromParameter)
        : fromParameter_(fromParameter),
          layout_(fromParameter ? std::vector<ParameterDecl>{Numeric("g_VerticesOffset", 1, 2)}
                                : std::vector<ParameterDecl>{Numeric(kViewportParameter, 1, 4)}) {}
    const std::vector<ParameterDecl>& Parameters() const { return layout_.Parameters(); }
    uint32_t OutputMask() const override { return VaryingBit(kVaryingColor0) | TexcoordBit(0); }
    void Prepare(const ParameterBlock& parameters, std::vector<float>& constants) const override {
        layout_.Fill(parameters, constants);
    }
    void Run(const float* c, const VertexInput& in, VertexOutput& out) const override {
        Float4 position, uv;
        in.Fetch(D3DDECLUSAGE_POSITION, 0, position);
        in.Fetch(D3DDECLUSAGE_TEXCOORD, 0, uv);
        float dx = 0.0f, dy = 0.0f;
        if (fromParameter_) {
            dx = 2.0f * c[0];
            dy = 2.0f * c[1];
        } else if (c[2] > 0.0f && c[3] > 0.0f) {
            dx = -1.0f / c[2];
            dy = 1.0f / c[3];
        }
        out.position = {position.x + dx, position.y + dy, position.z, 1.0f};
        out.varyings[kVaryingColor0] = {1.0f, 1.0f, 1.0f, 1.0f};
        out.varyings[kVaryingTexcoord0] = {uv.x, uv.y, 0.0f, 0.0f};
    }

private:
    bool fromParameter_;
    Layout layout_;
};

// Pixel programs share the parameter handling; Shade does the work.
class PixelBase : public PixelProgram {
public:
    explicit PixelBase(std::vector<ParameterDecl> parameters) : layout_(std::move(parameters)) {}
    const std::vector<ParameterDecl>& Parameters() const { return layout_.Parameters(); }
    void Prepare(const ParameterBlock& parameters, std::vector<float>& constants) const override {
        layout_.Fill(parameters, constants);
    }

protected:
    static Float4 Tex(const PixelInput& in, int stage, float u, float v) { return in.sampler->Sample(stage, u, v); }
    static const Float4& Var(const PixelInput& in, int slot) { return in.varyings[slot]; }
    Layout layout_;
};

// Texture of stage 0 times the colour; with layers, the alpha is also multiplied by the textures of stages 1 to 3
// (a stage without a texture reads white), as the engine's multi-layer materials do.
class TextureColourProgram final : public PixelBase {
public:
    explicit TextureColourProgram(bool layers) : PixelBase({}), layers_(layers) {}
    Float4 Run(const float*, const PixelInput& in) const override {
        const Float4& t0 = Var(in, kVaryingTexcoord0);
        Float4 colour = Mul(Tex(in, 0, t0.x, t0.y), Var(in, kVaryingColor0));
        if (layers_)
            for (int s = 1; s < 4; ++s) {
                const Float4& t = Var(in, kVaryingTexcoord0 + s);
                colour.w *= Tex(in, s, t.x, t.y).w;
            }
        return colour;
    }
    PixelProgramForm Form() const override {
        return layers_ ? PixelProgramForm::TextureTimesColourLayers : PixelProgramForm::TextureTimesColour;
    }

private:
    bool layers_;
};

// Separable Gaussian blur: five taps at g_SampleOffsets, weighted by g_SampleWeights.
class BlurProgram final : public PixelBase {
public:
    BlurProgram() : PixelBase({Numeric("g_SampleOffsets", 1, 2, 5), Numeric("g_SampleWeights", 1, 4, 5)}) {}
    Float4 Run(const float* c, const PixelInput& in) const override {
        const Float4& t = Var(in, kVaryingTexcoord0);
        Float4 sum{};
        for (int i = 0; i < 5; ++i) {
            const float* o = c + i * 2;
            const float* w = c + 10 + i * 4;
            Float4 s = Tex(in, 0, t.x + o[0], t.y + o[1]);
            sum = Add(sum, Float4{s.x * w[0], s.y * w[1], s.z * w[2], s.w * w[3]});
        }
        return sum;
    }
};

// Quarter-size down-filter: the mean of four bilinear taps at g_TextureOffsets. A target pixel centre falls
// between source texels 4i+1 and 4i+2, so the taps move back by one source texel (half of the last offset): each
// then averages a 2x2 block, together the 4x4 box under the pixel.
class DownsampleProgram final : public PixelBase {
public:
    DownsampleProgram() : PixelBase({Numeric("g_TextureOffsets", 1, 2, 4)}) {}
    Float4 Run(const float* c, const PixelInput& in) const override {
        const Float4& t = Var(in, kVaryingTexcoord0);
        float bu = c[6] * -0.5f, bv = c[7] * -0.5f;
        Float4 sum{};
        for (int i = 0; i < 4; ++i)
            sum = Add(sum, Tex(in, 0, t.x + c[i * 2] + bu, t.y + c[i * 2 + 1] + bv));
        return Scale(sum, 0.25f);
    }
};

// Motion blur: eight taps along g_velocity, the way from the object's position back to where it was (x right,
// y up; texture v runs down), so the picture trails behind the movement.
class MotionBlurProgram final : public PixelBase {
public:
    MotionBlurProgram() : PixelBase({Numeric("g_velocity", 1, 4, 0, {0, 0, 0, 1})}) {}
    Float4 Run(const float* c, const PixelInput& in) const override {
        const Float4& t = Var(in, kVaryingTexcoord0);
        constexpr int kTaps = 8;
        Float4 sum{};
        for (int i = 0; i < kTaps; ++i) {
            float f = static_cast<float>(i) / (kTaps - 1);
            sum = Add(sum, Tex(in, 0, t.x - c[0] * f, t.y + c[1] * f));
        }
        return Scale(sum, 1.0f / kTaps);
    }
    PixelProgramForm Form() const override { return PixelProgramForm::MotionBlur; }
};

// Two textures at the same coordinates, stage 0 weighted by g_BlendFactor1 and stage 1 by g_BlendFactor2.
class BlendProgram final : public PixelBase {
public:
    BlendProgram()
        : PixelBase({Numeric("g_BlendFactor1", 1, 1, 0, {0.5f}), Numeric("g_BlendFactor2", 1, 1, 0, {0.5f})}) {}
    Float4 Run(const float* c, const PixelInput& in) const override {
        const Float4& t = Var(in, kVaryingTexcoord0);
        return Add(Scale(Tex(in, 0, t.x, t.y), c[0]), Scale(Tex(in, 1, t.x, t.y), c[1]));
    }
    PixelProgramForm Form() const override { return PixelProgramForm::BlendTwo; }
};

// Movie frames hold Y, U and V in red, green and blue: BT.601 with the factors of the CPU conversion
// (298, 409, 100, 208 and 516 over 256), each product taken down to a whole step as the CPU tables do, so that
// both paths give the same picture; times the colour; the texture's alpha is kept.
class YuvProgram final : public PixelBase {
public:
    YuvProgram() : PixelBase({}) {}
    // The products are multiples of 1/256: the small bias keeps float error from dropping an exact one a step.
    static float Step(float value, float factor) { return std::floor(value * factor / 256.0f + 1e-3f); }
    Float4 Run(const float*, const PixelInput& in) const override {
        const Float4& t = Var(in, kVaryingTexcoord0);
        Float4 s = Tex(in, 0, t.x, t.y);
        float y = Step(s.x * 255.0f - 16.0f, 298.0f);
        float u = s.y * 255.0f - 128.0f, v = s.z * 255.0f - 128.0f;
        Float4 rgb{Saturate((y + Step(v, 409.0f)) / 255.0f), Saturate((y - Step(u, 100.0f) - Step(v, 208.0f)) / 255.0f),
                   Saturate((y + Step(u, 516.0f)) / 255.0f), s.w};
        return Mul(rgb, Var(in, kVaryingColor0));
    }
};

// Water: the animated bump texture on stage 1 (red and green around one half) shifts the coordinates of the
// surface texture on stage 0 by up to g_BumpScale.
class WaterProgram final : public PixelBase {
public:
    WaterProgram() : PixelBase({Numeric("g_BumpScale", 1, 1, 0, {0.02f})}) {}
    Float4 Run(const float* c, const PixelInput& in) const override {
        const Float4& t0 = Var(in, kVaryingTexcoord0);
        const Float4& t1 = Var(in, kVaryingTexcoord0 + 1);
        Float4 bump = Tex(in, 1, t1.x, t1.y);
        float du = (bump.x - 0.5f) * 2.0f * c[0], dv = (bump.y - 0.5f) * 2.0f * c[0];
        return Mul(Tex(in, 0, t0.x + du, t0.y + dv), Var(in, kVaryingColor0));
    }
    PixelProgramForm Form() const override { return PixelProgramForm::Water; }
};

template <class Program> ProgramInfo VertexInfo(std::string name, std::shared_ptr<const Program> program) {
    ProgramInfo info;
    info.name = std::move(name);
    info.pixel = false;
    info.varyings = program->OutputMask();
    info.parameters = program->Parameters();
    info.vertexProgram = std::move(program);
    return info;
}

template <class Program>
ProgramInfo PixelInfo(std::string name, uint32_t reads, std::shared_ptr<const Program> program) {
    ProgramInfo info;
    info.name = std::move(name);
    info.pixel = true;
    info.varyings = reads;
    info.parameters = program->Parameters();
    info.pixelProgram = std::move(program);
    return info;
}

std::vector<ProgramInfo> MakePrograms() {
    std::vector<ProgramInfo> all;
    auto object = [&](std::string name, int lights, bool skinned, bool objectColour, int sets, bool bump) {
        all.push_back(VertexInfo(std::move(name),
                                 std::make_shared<const ObjectProgram>(lights, skinned, objectColour, sets, bump)));
    };
    object("object", 0, false, true, 4, false);
    object("skin", 0, true, true, 4, false);
    for (int lights = 1; lights <= 4; ++lights) {
        object("object_lit" + std::to_string(lights), lights, false, true, 4, false);
        object("skin_lit" + std::to_string(lights), lights, true, true, 4, false);
    }
    object("vertex_color", 0, false, false, 1, false);
    object("water", 0, false, true, 2, true);
    all.push_back(VertexInfo("screen", std::make_shared<const ScreenProgram>(false)));
    all.push_back(VertexInfo("screen_offset", std::make_shared<const ScreenProgram>(true)));

    const uint32_t c0t0 = VaryingBit(kVaryingColor0) | TexcoordBit(0);
    all.push_back(PixelInfo("texture_color", c0t0, std::make_shared<const TextureColourProgram>(false)));
    all.push_back(PixelInfo("layers_color", c0t0 | TexcoordBit(1) | TexcoordBit(2) | TexcoordBit(3),
                            std::make_shared<const TextureColourProgram>(true)));
    all.push_back(PixelInfo("blur5", TexcoordBit(0), std::make_shared<const BlurProgram>()));
    all.push_back(PixelInfo("downsample4", TexcoordBit(0), std::make_shared<const DownsampleProgram>()));
    all.push_back(PixelInfo("motionblur", TexcoordBit(0), std::make_shared<const MotionBlurProgram>()));
    all.push_back(PixelInfo("blend2", TexcoordBit(0), std::make_shared<const BlendProgram>()));
    all.push_back(PixelInfo("yuv_to_rgb", c0t0, std::make_shared<const YuvProgram>()));
    all.push_back(PixelInfo("water", c0t0 | TexcoordBit(1), std::make_shared<const WaterProgram>()));
    return all;
}

} // namespace

std::string ParameterDecl::TypeText() const {
    std::string text;
    if (kind == ParameterClass::Texture)
        text = "texture";
    else if (rows == 4 && columns == 4)
        text = "float4x4";
    else if (columns == 1)
        text = "float";
    else
        text.append("float").append(std::to_string(columns));
    if (elements > 0)
        text.append("[").append(std::to_string(elements)).append("]");
    return text;
}

std::vector<float> ParameterDecl::DefaultValues() const {
    std::vector<float> values(kind == ParameterClass::Numeric ? FloatCount() : 0, 0.0f);
    if (values.empty())
        return values;
    if (!defaults.empty()) {
        std::copy(defaults.begin(), defaults.begin() + std::min(defaults.size(), values.size()), values.begin());
    } else if (rows == 4 && columns == 4) {
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = kIdentity[i % 16];
    }
    return values;
}

const std::vector<ProgramInfo>& AllPrograms() {
    static const std::vector<ProgramInfo> programs = MakePrograms();
    return programs;
}

const ProgramInfo* FindProgram(std::string_view name, bool pixel) {
    for (const ProgramInfo& p : AllPrograms())
        if (p.name == name && p.pixel == pixel)
            return &p;
    return nullptr;
}

} // namespace plat::effect
