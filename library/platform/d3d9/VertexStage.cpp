// Vertex layouts, element decoding and the fixed-function vertex stage (transform, lighting, texture coordinates).
#include "platform/d3d9/VertexStage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace plat {

// Returns the byte size of one element of a declaration type. An unknown type gives 0, so it adds
// no room to a layout's size or to the packed FVF offsets.
UINT DeclTypeSize(int type) {
    switch (type) {
    case D3DDECLTYPE_FLOAT1:
    case D3DDECLTYPE_D3DCOLOR:
    case D3DDECLTYPE_UBYTE4:
    case D3DDECLTYPE_UBYTE4N:
    case D3DDECLTYPE_SHORT2:
    case D3DDECLTYPE_SHORT2N:
    case D3DDECLTYPE_USHORT2N:
    case D3DDECLTYPE_UDEC3:
    case D3DDECLTYPE_DEC3N:
    case D3DDECLTYPE_FLOAT16_2:
        return 4;
    case D3DDECLTYPE_FLOAT2:
    case D3DDECLTYPE_SHORT4:
    case D3DDECLTYPE_SHORT4N:
    case D3DDECLTYPE_USHORT4N:
    case D3DDECLTYPE_FLOAT16_4:
        return 8;
    case D3DDECLTYPE_FLOAT3:
        return 12;
    case D3DDECLTYPE_FLOAT4:
        return 16;
    default:
        return 0;
    }
}

} // namespace plat

namespace plat::d3d9 {

namespace {

// Elements built here always sit in stream 0 with the default method.
D3DVERTEXELEMENT9 Element(WORD offset, int type, int usage, int index) {
    return {
        0, offset, static_cast<BYTE>(type), D3DDECLMETHOD_DEFAULT, static_cast<BYTE>(usage), static_cast<BYTE>(index)};
}

// Copies the bytes rather than dereferencing a float pointer, because element offsets inside a
// vertex need not be 4-byte aligned.
float ReadFloat(const uint8_t* p) {
    float f;
    std::memcpy(&f, p, 4);
    return f;
}

int16_t ReadShort(const uint8_t* p) {
    int16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

// Decodes an IEEE half. For example, 0x3C00 has exponent 15 and mantissa 0, giving 1024·2^(15−25)
// = 1.0. Exponent 0 is a denormal (mantissa·2^−24), and 31 is infinity or NaN; the sign is applied
// last, so 0x8000 gives −0.0.
float HalfToFloat(uint16_t h) {
    int exponent = (h >> 10) & 31, mantissa = h & 1023;
    float value;
    if (exponent == 0)
        value = std::ldexp(static_cast<float>(mantissa), -24);
    else if (exponent == 31)
        value = mantissa ? NAN : INFINITY;
    else
        value = std::ldexp(static_cast<float>(mantissa | 1024), exponent - 25);
    return (h & 0x8000) ? -value : value;
}

} // namespace

// Turns an FVF code into an element list, packed in FVF order: position, blend data, normal, point
// size, diffuse, specular, then texture sets. It then derives the offsets through
// FormatFromDeclaration. It returns false for position types outside the cases below, leaving out
// only partly filled.
bool FormatFromFvf(DWORD fvf, VertexFormat& out) {
    out = VertexFormat();
    WORD offset = 0;
    // Each element starts where the previous one ended. For example, XYZ then DIFFUSE puts the
    // colour at offset 12.
    auto add = [&](int type, int usage, int index) {
        out.elements.push_back(Element(offset, type, usage, index));
        offset = static_cast<WORD>(offset + DeclTypeSize(type));
    };
    switch (fvf & D3DFVF_POSITION_MASK) {
    case 0:
        break;
    case D3DFVF_XYZ:
        add(D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION, 0);
        break;
    case D3DFVF_XYZW:
        add(D3DDECLTYPE_FLOAT4, D3DDECLUSAGE_POSITION, 0);
        break;
    case D3DFVF_XYZB1:
    case D3DFVF_XYZB2:
    case D3DFVF_XYZB3:
    case D3DFVF_XYZB4:
    case D3DFVF_XYZB5: {
        add(D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION, 0);
        // The XYZB codes step by 2 above XYZRHW, so B1 gives 1 beta and B3 gives (0x00A − 0x004) /
        // 2 = 3.
        int betas = static_cast<int>(((fvf & D3DFVF_POSITION_MASK) - D3DFVF_XYZRHW) / 2);
        bool lastIsIndices = (fvf & (D3DFVF_LASTBETA_UBYTE4 | D3DFVF_LASTBETA_D3DCOLOR)) != 0;
        int weights = lastIsIndices ? betas - 1 : betas;
        if (weights > 0)
            add(D3DDECLTYPE_FLOAT1 + weights - 1, D3DDECLUSAGE_BLENDWEIGHT, 0);
        if (lastIsIndices)
            add((fvf & D3DFVF_LASTBETA_D3DCOLOR) ? D3DDECLTYPE_D3DCOLOR : D3DDECLTYPE_UBYTE4, D3DDECLUSAGE_BLENDINDICES,
                0);
        break;
    }
    default:
        // Pre-transformed positions are never drawn by the engine.
        return false;
    }
    if (fvf & D3DFVF_NORMAL)
        add(D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_NORMAL, 0);
    if (fvf & D3DFVF_PSIZE)
        add(D3DDECLTYPE_FLOAT1, D3DDECLUSAGE_PSIZE, 0);
    if (fvf & D3DFVF_DIFFUSE)
        add(D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 0);
    if (fvf & D3DFVF_SPECULAR)
        add(D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 1);
    // The texture-set count field can hold up to 15, but only 8 sets are laid out. Each set's size
    // code is 2 bits from bit 16 (0 FLOAT2, 1 FLOAT3, 2 FLOAT4, 3 FLOAT1), which kTypes maps.
    const int sets = static_cast<int>((fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT);
    for (int i = 0; i < sets && i < 8; ++i) {
        static const int kTypes[4] = {D3DDECLTYPE_FLOAT2, D3DDECLTYPE_FLOAT3, D3DDECLTYPE_FLOAT4, D3DDECLTYPE_FLOAT1};
        add(kTypes[(fvf >> (16 + 2 * i)) & 3], D3DDECLUSAGE_TEXCOORD, i);
    }
    // The elements are moved out first because FormatFromDeclaration resets out before copying the
    // list back in.
    std::vector<D3DVERTEXELEMENT9> elements = std::move(out.elements);
    FormatFromDeclaration(elements, out);
    return true;
}

// Keeps the whole element list but reads offsets only from stream 0. Fields with no matching
// element keep their VertexFormat defaults, which users test with ">= 0". When a usage appears
// twice, the later element wins.
void FormatFromDeclaration(const std::vector<D3DVERTEXELEMENT9>& elements, VertexFormat& out) {
    out = VertexFormat();
    out.elements = elements;
    for (const D3DVERTEXELEMENT9& e : elements) {
        if (e.Stream != 0)
            continue;
        // The size is the end of the furthest element, so order does not matter. For example,
        // FLOAT3 at 0 and D3DCOLOR at 12 give 16.
        out.size = std::max<UINT>(out.size, e.Offset + DeclTypeSize(e.Type));
        const int offset = e.Offset;
        switch (e.Usage) {
        case D3DDECLUSAGE_POSITION:
            if (e.UsageIndex == 0)
                out.position = offset, out.positionType = e.Type;
            break;
        case D3DDECLUSAGE_NORMAL:
            if (e.UsageIndex == 0)
                out.normal = offset, out.normalType = e.Type;
            break;
        case D3DDECLUSAGE_COLOR:
            if (e.UsageIndex == 0)
                out.diffuse = offset, out.diffuseType = e.Type;
            break;
        case D3DDECLUSAGE_TEXCOORD:
            if (e.UsageIndex < 8)
                out.texcoord[e.UsageIndex] = offset, out.texcoordType[e.UsageIndex] = e.Type;
            break;
        default:
            break;
        }
    }
    // Counts only the unbroken run of sets from 0. For example, sets 0, 1 and 3 give a count of 2,
    // and set 3 is never read.
    while (out.texcoordCount < 8 && out.texcoord[out.texcoordCount] >= 0)
        ++out.texcoordCount;
}

Float4 DecodeElement(const uint8_t* p, int type, bool isColour) {
    // Components a type lacks keep (0, 0, 0, 1), and unknown types return exactly that.
    Float4 r{0.0f, 0.0f, 0.0f, 1.0f};
    switch (type) {
    case D3DDECLTYPE_FLOAT1:
        r.x = ReadFloat(p);
        break;
    case D3DDECLTYPE_FLOAT2:
        r.x = ReadFloat(p), r.y = ReadFloat(p + 4);
        break;
    case D3DDECLTYPE_FLOAT3:
        r.x = ReadFloat(p), r.y = ReadFloat(p + 4), r.z = ReadFloat(p + 8);
        break;
    case D3DDECLTYPE_FLOAT4:
        r.x = ReadFloat(p), r.y = ReadFloat(p + 4), r.z = ReadFloat(p + 8), r.w = ReadFloat(p + 12);
        break;
    case D3DDECLTYPE_D3DCOLOR:
        // Bytes B, G, R, A in memory, delivered as (r, g, b, a).
        r = {p[2] / 255.0f, p[1] / 255.0f, p[0] / 255.0f, p[3] / 255.0f};
        break;
    case D3DDECLTYPE_UBYTE4:
        // A colour stored as four bytes is the packed ARGB value the engine wrote (its files keep diffuse
        // colours this way); other uses get the raw byte values.
        if (isColour)
            r = {p[2] / 255.0f, p[1] / 255.0f, p[0] / 255.0f, p[3] / 255.0f};
        else
            r = {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2]),
                 static_cast<float>(p[3])};
        break;
    case D3DDECLTYPE_UBYTE4N:
        // Normalized bytes are taken in memory order, unlike the colour cases.
        r = {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
        break;
    case D3DDECLTYPE_SHORT2:
        r.x = ReadShort(p), r.y = ReadShort(p + 2);
        break;
    case D3DDECLTYPE_SHORT4:
        r = {static_cast<float>(ReadShort(p)), static_cast<float>(ReadShort(p + 2)),
             static_cast<float>(ReadShort(p + 4)), static_cast<float>(ReadShort(p + 6))};
        break;
    case D3DDECLTYPE_SHORT2N:
        // −32768 / 32767 falls just below −1, so it is clamped to −1. Both −32768 and −32767 map
        // to −1.
        r.x = std::max(-1.0f, ReadShort(p) / 32767.0f), r.y = std::max(-1.0f, ReadShort(p + 2) / 32767.0f);
        break;
    case D3DDECLTYPE_SHORT4N:
        r = {std::max(-1.0f, ReadShort(p) / 32767.0f), std::max(-1.0f, ReadShort(p + 2) / 32767.0f),
             std::max(-1.0f, ReadShort(p + 4) / 32767.0f), std::max(-1.0f, ReadShort(p + 6) / 32767.0f)};
        break;
    case D3DDECLTYPE_USHORT2N:
        // The same 16 bits are reread as unsigned, so 0xFFFF gives 1.0.
        r.x = static_cast<uint16_t>(ReadShort(p)) / 65535.0f, r.y = static_cast<uint16_t>(ReadShort(p + 2)) / 65535.0f;
        break;
    case D3DDECLTYPE_USHORT4N:
        r = {static_cast<uint16_t>(ReadShort(p)) / 65535.0f, static_cast<uint16_t>(ReadShort(p + 2)) / 65535.0f,
             static_cast<uint16_t>(ReadShort(p + 4)) / 65535.0f, static_cast<uint16_t>(ReadShort(p + 6)) / 65535.0f};
        break;
    case D3DDECLTYPE_FLOAT16_2:
        r.x = HalfToFloat(static_cast<uint16_t>(ReadShort(p))),
        r.y = HalfToFloat(static_cast<uint16_t>(ReadShort(p + 2)));
        break;
    case D3DDECLTYPE_FLOAT16_4:
        r = {HalfToFloat(static_cast<uint16_t>(ReadShort(p))), HalfToFloat(static_cast<uint16_t>(ReadShort(p + 2))),
             HalfToFloat(static_cast<uint16_t>(ReadShort(p + 4))),
             HalfToFloat(static_cast<uint16_t>(ReadShort(p + 6)))};
        break;
    default:
        break;
    }
    return r;
}

// Finds the first stream-0 element with this usage and index. When none matches, out is opaque
// white for colours and (0, 0, 0, 1) otherwise, and false is returned.
bool ProgramVertexInput::Fetch(BYTE usage, BYTE usageIndex, Float4& out) const {
    for (const D3DVERTEXELEMENT9& e : format_.elements) {
        if (e.Stream == 0 && e.Usage == usage && e.UsageIndex == usageIndex) {
            out = DecodeElement(vertex_ + e.Offset, e.Type, usage == D3DDECLUSAGE_COLOR);
            return true;
        }
    }
    out = usage == D3DDECLUSAGE_COLOR ? Float4{1.0f, 1.0f, 1.0f, 1.0f} : Float4{0.0f, 0.0f, 0.0f, 1.0f};
    return false;
}

namespace {

float Dot3(const float* a, const float* b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

Float4 ColourOf(const D3DCOLORVALUE& c) {
    return {c.r, c.g, c.b, c.a};
}

Float4 MaterialColour(int source, const D3DCOLORVALUE& material, bool colourVertex, bool hasDiffuse,
                      const Float4& diffuse) {
    // Only the first vertex colour exists in the layouts we draw; a missing colour falls back to the material.
    if (colourVertex && source == D3DMCS_COLOR1 && hasDiffuse)
        return diffuse;
    return ColourOf(material);
}

} // namespace

void RunFixedVertex(const FixedVertexState& st, const VertexFormat& f, const uint8_t* vertex,
                    const AttributeLayout& layout, ClipVertex& out) {
    // Without a position element the vertex sits at the origin, with w = 1.
    Float4 pos = f.position >= 0 ? DecodeElement(vertex + f.position, f.positionType, false) : Float4{0, 0, 0, 1};
    const float in[4] = {pos.x, pos.y, pos.z, pos.w};
    float clip[4];
    // Row-vector convention: clip = in × M, so the translation comes from row 3 of the matrix.
    for (int c = 0; c < 4; ++c)
        clip[c] = in[0] * st.worldViewProj[0][c] + in[1] * st.worldViewProj[1][c] + in[2] * st.worldViewProj[2][c] +
                  in[3] * st.worldViewProj[3][c];
    out.x = clip[0];
    out.y = clip[1];
    out.z = clip[2];
    out.w = clip[3];

    // Colour is computed only when the attribute layout has a colour-0 slot.
    if (layout.offset[kVaryingColor0] >= 0) {
        const bool hasDiffuse = f.diffuse >= 0;
        Float4 vertexDiffuse =
            hasDiffuse ? DecodeElement(vertex + f.diffuse, f.diffuseType, true) : Float4{1.0f, 1.0f, 1.0f, 1.0f};
        Float4 colour = vertexDiffuse;
        if (st.lighting) {
            float view[3];
            // The view-space position is needed only for the distances to point and spot lights.
            for (int c = 0; c < 3; ++c)
                view[c] = in[0] * st.worldView[0][c] + in[1] * st.worldView[1][c] + in[2] * st.worldView[2][c] +
                          in[3] * st.worldView[3][c];
            float normal[3] = {0.0f, 0.0f, 0.0f};
            // Without a normal the vector stays zero, so every Lambert term is 0 and only ambient
            // and emissive light the vertex.
            if (f.normal >= 0) {
                Float4 n = DecodeElement(vertex + f.normal, f.normalType, false);
                const float nin[3] = {n.x, n.y, n.z};
                for (int c = 0; c < 3; ++c)
                    normal[c] = nin[0] * st.normalMatrix[0][c] + nin[1] * st.normalMatrix[1][c] +
                                nin[2] * st.normalMatrix[2][c];
                // Normalizing happens only when asked for, and a zero-length normal is left as is
                // rather than divided by zero.
                if (st.normalize) {
                    float len = std::sqrt(Dot3(normal, normal));
                    if (len > 0.0f)
                        for (float& c : normal)
                            c /= len;
                }
            }
            Float4 matDiffuse =
                MaterialColour(st.diffuseSource, st.material.Diffuse, st.colorVertex, hasDiffuse, vertexDiffuse);
            Float4 matAmbient =
                MaterialColour(st.ambientSource, st.material.Ambient, st.colorVertex, hasDiffuse, vertexDiffuse);
            Float4 matEmissive =
                MaterialColour(st.emissiveSource, st.material.Emissive, st.colorVertex, hasDiffuse, vertexDiffuse);
            // The ambient sum starts from the global ambient. Each light adds its own ambient
            // scaled by its attenuation, independent of the normal.
            float ambient[3] = {st.globalAmbient.x, st.globalAmbient.y, st.globalAmbient.z};
            float diffuse[3] = {0.0f, 0.0f, 0.0f};
            for (const LightState& light : st.lights) {
                float toLight[3];
                float attenuation = 1.0f;
                // Directional lights use the reversed direction, never attenuate and have no range
                // test.
                if (light.type == D3DLIGHT_DIRECTIONAL) {
                    for (int c = 0; c < 3; ++c)
                        toLight[c] = -light.direction[c];
                } else {
                    float d[3] = {light.position[0] - view[0], light.position[1] - view[1],
                                  light.position[2] - view[2]};
                    float dist = std::sqrt(Dot3(d, d));
                    // A light beyond its range adds nothing, not even ambient.
                    if (dist > light.range)
                        continue;
                    for (int c = 0; c < 3; ++c)
                        toLight[c] = dist > 0.0f ? d[c] / dist : 0.0f;
                    float denominator = light.att0 + light.att1 * dist + light.att2 * dist * dist;
                    // For example, att0 = 1, att1 = 0, att2 = 0.1 and dist = 2 give 1 / 1.4 ≈
                    // 0.714. A denominator that is not positive leaves full strength.
                    attenuation = denominator > 0.0f ? 1.0f / denominator : 1.0f;
                    if (light.type == D3DLIGHT_SPOT) {
                        // Cosine between the spot axis and the light-to-vertex direction.
                        float rho = -Dot3(light.direction, toLight);
                        float spot;
                        // Full strength inside the inner cone and none outside the outer one.
                        // Between them, for example, theta cos 0.9, phi cos 0.7, rho 0.8 and
                        // falloff 1 give (0.8 − 0.7) / 0.2 = 0.5.
                        if (rho > light.cosHalfTheta)
                            spot = 1.0f;
                        else if (rho <= light.cosHalfPhi)
                            spot = 0.0f;
                        else
                            spot = std::pow((rho - light.cosHalfPhi) / (light.cosHalfTheta - light.cosHalfPhi),
                                            light.falloff);
                        attenuation *= spot;
                    }
                }
                // Surfaces facing away get 0, not a negative contribution.
                float lambert = std::max(0.0f, Dot3(normal, toLight));
                const float la[3] = {light.ambient.x, light.ambient.y, light.ambient.z};
                const float ld[3] = {light.diffuse.x, light.diffuse.y, light.diffuse.z};
                for (int c = 0; c < 3; ++c) {
                    ambient[c] += la[c] * attenuation;
                    diffuse[c] += ld[c] * lambert * attenuation;
                }
            }
            const float md[3] = {matDiffuse.x, matDiffuse.y, matDiffuse.z};
            const float ma[3] = {matAmbient.x, matAmbient.y, matAmbient.z};
            const float me[3] = {matEmissive.x, matEmissive.y, matEmissive.z};
            float result[3];
            // Per channel: emissive + material ambient × ambient sum + material diffuse × diffuse
            // sum, clamped to 0–1. Alpha comes from the diffuse source alone, and no specular term
            // is added.
            for (int c = 0; c < 3; ++c)
                result[c] = std::clamp(me[c] + ma[c] * ambient[c] + md[c] * diffuse[c], 0.0f, 1.0f);
            colour = {result[0], result[1], result[2], std::clamp(matDiffuse.w, 0.0f, 1.0f)};
        }
        float* c = out.attr + layout.offset[kVaryingColor0];
        c[0] = colour.x;
        c[1] = colour.y;
        c[2] = colour.z;
        c[3] = colour.w;
    }

    // Only stages whose texture coordinate has a slot in the layout are written.
    for (int s = 0; s < kMaxStages; ++s) {
        const int slot = kVaryingTexcoord0 + s;
        if (layout.offset[slot] < 0)
            continue;
        const auto& stage = st.stages[s];
        // A stage asking for a coordinate set the vertex lacks reads set 0; without any set, (0, 0).
        int set = stage.set < f.texcoordCount ? stage.set : 0;
        Float4 t{0.0f, 0.0f, 0.0f, 0.0f};
        int components = 0;
        if (f.texcoordCount > 0) {
            t = DecodeElement(vertex + f.texcoord[set], f.texcoordType[set], false);
            // A FLOAT2 set gives 2 components and a FLOAT4 set gives 4; this count decides where
            // the padding starts.
            components = static_cast<int>(DeclTypeSize(f.texcoordType[set]) / 4);
        }
        float* o = out.attr + layout.offset[slot];
        if (stage.transform) {
            // Missing components are padded as (u, 1, 0, 0), (u, v, 1, 0) or (u, v, w, 1) before the product.
            float in4[4] = {t.x, t.y, t.z, t.w};
            // With no set at all, components is 0 but padding starts at 1, so the zero coordinate
            // becomes (0, 1, 0, 0).
            for (int k = std::max(components, 1); k < 4; ++k)
                in4[k] = (k == std::max(components, 1)) ? 1.0f : 0.0f;
            // Only u and v come out of the product; the other two columns are never computed and
            // nothing is divided.
            for (int c = 0; c < 2; ++c)
                o[c] = in4[0] * stage.matrix[0][c] + in4[1] * stage.matrix[1][c] + in4[2] * stage.matrix[2][c] +
                       in4[3] * stage.matrix[3][c];
        } else {
            o[0] = t.x;
            o[1] = t.y;
        }
        // Slots wider than two components get z = 0 and w = 1 whether or not a transform ran.
        for (int c = 2; c < layout.components[slot]; ++c)
            o[c] = c == 3 ? 1.0f : 0.0f;
    }
}

} // namespace plat::d3d9
