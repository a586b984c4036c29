// The shared test scene, record by record.
#include "GSceneFixtures.h"

#include <cmath>

namespace gscenetest {
namespace {

// A box lying in the z = 0 plane, where every mesh of the scene lies.
cBoundingBox Box(float x0, float y0, float x1, float y1) {
    cBoundingBox box;
    box.min = {x0, y0, 0.0f};
    box.max = {x1, y1, 0.0f};
    return box;
}

// Appends the items and gives their range.
template <class T> cGSceneRange Append(std::vector<T>& section, const std::vector<T>& items) {
    // The range is half-open, from the section's old size to its new one: two names appended to an
    // empty list give {0, 2}, and a third append gives {2, 3}.
    const uint32_t first = uint32_t(section.size());
    section.insert(section.end(), items.begin(), items.end());
    return {first, uint32_t(section.size())};
}

// Corners run clockwise from the top left. (u0, v0) sits at the top left and (u1, v1) at the
// bottom right; every normal points along -z and every colour is 0xFFFFFFFF.
std::vector<PlainVertex> Quad(float half, float u0, float v0, float u1, float v1) {
    // Clockwise on screen with y up, so the front faces the camera looking along
    // +z.
    return {{-half, half, 0, 0, 0, -1, 0xFFFFFFFF, u0, v0},
            {half, half, 0, 0, 0, -1, 0xFFFFFFFF, u1, v0},
            {half, -half, 0, 0, 0, -1, 0xFFFFFFFF, u1, v1},
            {-half, -half, 0, 0, 0, -1, 0xFFFFFFFF, u0, v1}};
}

} // namespace

GSceneContent BuildTestScene() {
    GSceneContent c;
    cGSceneSections& s = c.sections;
    // With nonzero reserved values and shorts, the byte-for-byte round trip shows that they come
    // through.
    c.reserved[0] = 1;
    c.reserved[1] = 2;
    c.reserved[2] = 3;
    s.shorts = {1, 2, 0x1234};

    // Vertex buffer 0: quad, morph and flip-book quads; index buffer 0: two
    // triangles for each.
    std::vector<PlainVertex> plain = Quad(1.0f, 0, 0, 1, 1);
    // Vertices 4 to 7 are the morph quad and 8 to 11 the flip-book quad, whose coordinates cover
    // one 0.5 × 0.5 cell. The static quad keeps 0 to 3.
    for (const PlainVertex& v : Quad(1.0f, 0, 0, 1, 1))
        plain.push_back(v);
    for (const PlainVertex& v : Quad(1.0f, 0, 0, 0.5f, 0.5f))
        plain.push_back(v);
    c.vertexBuffers.push_back({kPlainFvf, {0, 0}, uint32_t(plain.size())});
    c.vertexData.push_back(VertexBytes(plain));
    std::vector<uint16_t> quadIndices;
    // The same six indices serve each quad, since values count from the mesh's first vertex
    // (setting one to 4 fails the four-vertex quad); the buffer holds 18.
    for (int i = 0; i < 3; ++i)
        quadIndices.insert(quadIndices.end(), {0, 1, 2, 0, 2, 3});
    c.indexCounts.push_back(uint32_t(quadIndices.size()));
    c.indexData.push_back(quadIndices);

    // Vertex buffer 1: the skinned strip with its blend data, declared element by
    // element.
    c.elements = {{0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
                  {0, 12, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_BLENDWEIGHT, 0},
                  {0, 24, D3DDECLTYPE_UBYTE4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_BLENDINDICES, 0},
                  {0, 28, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_NORMAL, 0},
                  {0, 40, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
                  D3DDECL_END()};
    // Three rows of two vertices at y = -1, 0 and 1: the bottom row follows bone 0 fully, the top
    // row bone 1, and the middle row half of each.
    const std::vector<SkinVertex> skin = {
        {-0.25f, -1, 0, {1, 0, 0}, {0, 0, 0, 0}, 0, 0, -1, 0, 1},
        {0.25f, -1, 0, {1, 0, 0}, {0, 0, 0, 0}, 0, 0, -1, 1, 1},
        {-0.25f, 0, 0, {0.5f, 0.5f, 0}, {0, 1, 0, 0}, 0, 0, -1, 0, 0.5f},
        {0.25f, 0, 0, {0.5f, 0.5f, 0}, {0, 1, 0, 0}, 0, 0, -1, 1, 0.5f},
        {-0.25f, 1, 0, {1, 0, 0}, {1, 0, 0, 0}, 0, 0, -1, 0, 0},
        {0.25f, 1, 0, {1, 0, 0}, {1, 0, 0, 0}, 0, 0, -1, 1, 0},
        {0.0f, 0.5f, 0, {1, 0, 0}, {0, 0, 0, 0}, 0, 0, -1, 0.5f, 0.25f}, // drawn by no triangle, moved by no bone
    };
    // 0xFFFFFFFF in place of an FVF code selects the declaration; the element range takes all six
    // entries, the closing one included.
    c.vertexBuffers.push_back({0xFFFFFFFFu, {0, uint32_t(c.elements.size())}, uint32_t(skin.size())});
    c.vertexData.push_back(VertexBytes(skin));
    // Four triangles over vertices 0 to 5; vertex 6 is never indexed.
    const std::vector<uint16_t> skinIndices = {2, 3, 1, 2, 1, 0, 4, 5, 3, 4, 3, 2};
    c.indexCounts.push_back(uint32_t(skinIndices.size()));
    c.indexData.push_back(skinIndices);

    // Textures and parts.
    const cGSceneRange quadTextures = Append(s.textureNames, {c.Name("tex_a"), c.Name("tex_b")});
    const cGSceneRange quadModes = Append(s.addressModes, {{kGSceneAddressClamp, kGSceneAddressClamp}, {1, 1}});
    const cGSceneRange texA = Append(s.textureNames, {c.Name("tex_a")});
    const cGSceneRange texFlip = Append(s.textureNames, {c.Name("tex_flip")});
    // Part 0 serves quad, dummy and flat.part, then come the morph, the flip book and the skin.
    // The first number matches where each mesh's indices start (0, 6, 12, and 0 in buffer 1); the
    // second is the triangle count.
    s.parts = {{0, 2, quadModes, quadTextures}, {6, 2, {}, texA}, {12, 2, {}, texFlip}, {0, 4, {}, texA}};

    // Key values of the animated meshes and of the object clip.
    const cGSceneRange morphKeys = Append(s.keyValues, {0.0f, 1.0f});
    const cGSceneRange flipKeys = Append(s.keyValues, {0.0f, 1.0f, 2.0f, 3.0f});
    const cGSceneRange skinKeys = Append(s.keyValues, {0.0f, 1.0f, 2.0f});
    const cGSceneRange clipKeys = Append(s.keyValues, {0.0f, 0.5f});

    // Morph: positions from a half-size quad to the full one, texture coordinates
    // from 0..1 to 0..2.
    std::vector<cVector3> halfQuad, fullQuad;
    for (const PlainVertex& v : Quad(0.5f, 0, 0, 1, 1))
        halfQuad.push_back({v.x, v.y, v.z});
    for (const PlainVertex& v : Quad(1.0f, 0, 0, 1, 1))
        fullQuad.push_back({v.x, v.y, v.z});
    // Positions land in vectors3 as {0, 4} and {4, 8}, coordinates in vectors2 likewise, and
    // morphKeyRanges lists one range per key.
    const cGSceneRange p0 = Append(s.vectors3, halfQuad), p1 = Append(s.vectors3, fullQuad);
    const cGSceneRange t0 = Append(s.vectors2, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    const cGSceneRange t1 = Append(s.vectors2, {{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    s.morphKeyRanges = {p0, p1, t0, t1};
    // The position channel starts at key range 0 and the coordinate channel at 2, each using two
    // ranges, one per morph key.
    s.morphChannels = {{kMorphPosition, 0, 9}, {kMorphTexCoord0, 2, 9}};
    s.morphSets = {{0, 2}};

    s.flipbooks = {{0.5f, 0.5f, 4, 2}};

    // Skin: root node (bone 0) at y = -1, its child (bone 1) one unit up at the
    // origin, and a tip without a bone.
    const float half = std::sqrt(0.5f);
    // Three values per channel, one for each of the skin's three keys.
    const cGSceneRange scales = Append(s.vectors3, {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}});
    const cGSceneRange moves = Append(s.vectors3, {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}});
    const cGSceneRange turns = Append(s.vectors4, {{0, 0, 0, 1}, {0, 0, half, half}, {0, 0, 0, 1}});
    // Keys 100 and 101 are the root's and the child's; 999 is no node's key, and the scene still
    // loads with it.
    s.skinChannels = {{100, {}, {}, {}}, {101, scales, turns, moves}, {999, scales, turns, moves}};
    cGSceneNode root, child, tip;
    root.key = 100;
    root.bone = 0;
    root.bindScale = {1, 1, 1};
    root.bindTranslation = {0, -1, 0};
    // Children are half-open ranges of s.nodes: the root's {1, 2} is the child, the child's {2, 3}
    // is the tip, and the tip's {3, 3} is empty.
    root.children = {1, 2};
    child.key = 101;
    child.bone = 1;
    child.bindScale = {1, 1, 1};
    child.bindTranslation = {0, 1, 0};
    child.children = {2, 3};
    tip.key = 102;
    tip.bone = 7; // past the bone count: no bone
    tip.bindScale = {1, 1, 1};
    tip.bindTranslation = {0, 1, 0};
    tip.children = {3, 3};
    s.nodes = {root, child, tip};
    // Each pair is a vertex and a weight. Bone 0 takes entries 0 to 3 (vertices 0 and 1 fully, 2
    // and 3 by half) and bone 1 takes entries 4 to 7; vertex 6 has none.
    s.influences = {{0, 1}, {1, 1}, {2, 0.5f}, {3, 0.5f}, {2, 0.5f}, {3, 0.5f}, {4, 1}, {5, 1}};
    cGSceneBone bone0, bone1;
    bone0.name = c.Name("bone_root");
    bone0.influences = {0, 4};
    // The translation (0, 1, 0) cancels the root's bind position at y = -1; bone 1 sets no offset.
    bone0.offset.InitTranslation({0, 1, 0});
    bone1.name = c.Name("bone_upper");
    bone1.influences = {4, 8};
    s.bones = {bone0, bone1};
    s.skins = {{{5, 6}, {0, 2}, {0, 1}, {0, 3}}};

    // Clips.
    const cGSceneRange morphClips = Append(s.meshClips, {{c.Name("grow"), 0.0f, 1.0f, 2.0f, kGSceneClipLoop}});
    const cGSceneRange flipClips = Append(s.meshClips, {{c.Name("cycle"), 0.0f, 3.0f, 1.0f, 0}});
    const cGSceneRange skinClips = Append(s.meshClips, {{c.Name("bend"), 0.0f, 1.0f, 1.0f, 0},
                                                        {c.Name("back"), 1.0f, 2.0f, 1.0f, 0},
                                                        {c.Name("hold"), 1.0f, 1.0f, 1.0f, 0}});

    auto mesh = [&](const char* name, uint32_t type, uint32_t typeIndex, cGSceneRange parts, cGSceneRange clips,
                    cGSceneRange keys, uint32_t vb, cGSceneRange vertices, uint32_t ib, cGSceneRange indices,
                    cBoundingBox box) {
        cGSceneMesh m;
        m.name = c.Name(name);
        m.box = box;
        m.parts = parts;
        m.type = type;
        m.typeIndex = typeIndex;
        m.clips = clips;
        m.keys = keys;
        m.vertexBuffer = vb;
        m.vertices = vertices;
        m.indexBuffer = ib;
        m.indices = indices;
        s.meshes.push_back(m);
    };
    const cBoundingBox unit = Box(-1, -1, 1, 1);
    // 12345 as a static mesh's type index still loads. The dummy reuses the quad's part, vertices
    // and indices under another type.
    mesh("quad", kGSceneMeshStatic, 12345, {0, 1}, {}, {}, 0, {0, 4}, 0, {0, 6}, unit);
    mesh("dummy", 4, 0, {0, 1}, {}, {}, 0, {0, 4}, 0, {0, 6}, unit);
    mesh("morph", kGSceneMeshMorph, 0, {1, 2}, morphClips, morphKeys, 0, {4, 8}, 0, {6, 12}, unit);
    mesh("flip", kGSceneMeshFlipbook, 0, {2, 3}, flipClips, flipKeys, 0, {8, 12}, 0, {12, 18}, unit);
    // The skin draws from buffer 1: all seven vertices and all twelve indices.
    mesh("skin", kGSceneMeshSkin, 0, {3, 4}, skinClips, skinKeys, 1, {0, 7}, 1, {0, 12}, Box(-0.25f, -1, 0.25f, 1));
    mesh("flat.part", kGSceneMeshStatic, 0, {0, 1}, {}, {}, 0, {0, 4}, 0, {0, 6}, unit);

    cGSceneObjectClip move;
    move.name = c.Name("move");
    move.keys = clipKeys;
    // Two values per channel, matching the clip's two keys 0 and 0.5.
    move.translations = Append(s.vectors3, {{0, 0, 0}, {10, 0, 0}});
    move.rotations = Append(s.vectors4, {{0, 0, 0, 1}, {0, 0, 0, 1}});
    move.scales = Append(s.vectors3, {{1, 1, 1}, {2, 2, 2}});
    move.colours = Append(s.vectors4, {{1, 1, 1, 1}, {1, 0, 0, 0.5f}});
    s.objectClips = {move};

    cGSceneCollisionPart hit;
    // The round trip checks that this 0x55 comes back.
    hit.unread = 0x55;
    hit.name = c.Name("hit");
    hit.kind = 0;
    hit.box = unit;
    // Two triangles of three points each, covering the unit square.
    hit.points = Append(s.vectors3, {{-1, 1, 0}, {1, 1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, -1, 0}, {-1, -1, 0}});
    hit.unread2[0] = 7;
    hit.unread2[1] = 8;
    s.collisionParts = {hit};
    return c;
}

} // namespace gscenetest
