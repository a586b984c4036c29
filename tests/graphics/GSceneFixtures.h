// The small 3D scene the mesh tests share, made by code: a static quad with a
// two-layer material, a morph quad, a flip-book quad and a skinned strip of two
// bones, plus an object clip and a collision part.
#pragma once

#include "graphics/mesh/GSceneWriter.h"

#include <string>
#include <vector>

namespace gscenetest {

using gscene::ContentOf;
using gscene::GSceneContent;
using gscene::WriteGScene;

// Vertex layouts of the scene.
struct PlainVertex {
    float x, y, z;
    float nx, ny, nz;
    uint32_t colour;
    float u, v;
};
constexpr DWORD kPlainFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1;
struct SkinVertex {
    float x, y, z;
    float weights[3];
    uint8_t bones[4];
    float nx, ny, nz;
    float u, v;
};
static_assert(sizeof(PlainVertex) == 36 && sizeof(SkinVertex) == 48);

// Meshes of the scene: "quad" (static, textures "tex_a" and "tex_b", first
// layer clamped), "dummy" (the quad's vertices again), "morph" (a half-size
// quad growing to full size over keys 0 and 1, clip "grow" of 2 seconds,
// looping; texture coordinates morph too), "flip" (a 2 x 2 grid of four frames,
// clip "cycle" over keys 0 to 3 in 1 second, not looping) and "skin" (a strip
// from y = -1 to 1 whose upper bone turns 90 degrees about z at y = 0 over keys
// 0 to 1 and back over keys 1 to 2: clips "bend" and "back" of 1 second each,
// "hold" on key 1; one vertex has no influence), and "flat.part" (the quad
// again, under a name with a dot). Object clip "move", collision part "hit".
GSceneContent BuildTestScene();

// The bytes of a vertex array.
template <class T> std::vector<uint8_t> VertexBytes(const std::vector<T>& vertices) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(vertices.data());
    return std::vector<uint8_t>(p, p + vertices.size() * sizeof(T));
}

} // namespace gscenetest
