// The records of a binary 3D scene ("gscene") as the engine keeps them in memory: one struct per section, in the
// field order of the file. Record indices and ranges refer to other sections; the loader has checked them.
#pragma once

#include "framework/cBoundingBox.h"
#include "framework/cMatrix.h"
#include "framework/cQuaternion.h"
#include "framework/cVector3.h"
#include "framework/cVector4.h"

#include <cstdint>
#include <vector>

class cGSceneData;

// The sections of the file, in file order.
enum eGSceneSection {
    kGSceneStrings = 0,
    kGSceneTextureNames = 1,
    kGSceneMeshes = 2,
    kGSceneObjectClips = 3,
    kGSceneCollisionParts = 4,
    kGSceneShorts = 5,
    kGSceneKeyValues = 6,
    kGSceneParts = 7,
    kGSceneAddressModes = 8,
    kGSceneVectors2 = 9,
    kGSceneVectors3 = 10,
    kGSceneVectors4 = 11,
    kGSceneMeshClips = 12,
    kGSceneFlipbooks = 13,
    kGSceneMorphSets = 14,
    kGSceneSkins = 15,
    kGSceneMorphKeyRanges = 16,
    kGSceneMorphChannels = 17,
    kGSceneSkinChannels = 18,
    kGSceneNodes = 19,
    kGSceneBones = 20,
    kGSceneInfluences = 21,
    kGSceneSectionCount = 22,
};

// Bytes of one record of each section in the file.
constexpr uint32_t kGSceneRecordSizes[kGSceneSectionCount] = {4,  4,  88, 48, 56, 2, 4,  24, 8,  8,  12,
                                                              16, 20, 16, 8,  32, 8, 12, 28, 56, 76, 8};
// The trailing tables behind the sections, and their record sizes.
enum { kGSceneVertexBufferTable = 0, kGSceneIndexCountTable = 1, kGSceneVertexElementTable = 2 };
constexpr uint32_t kGSceneTableRecordSizes[3] = {16, 4, 8};
// The fixed header in front of the string blob and the sections.
constexpr uint32_t kGSceneHeaderSize = 220;

// Mesh types.
enum { kGSceneMeshStatic = 0, kGSceneMeshMorph = 1, kGSceneMeshFlipbook = 2, kGSceneMeshSkin = 3 };
// Mesh clip flags.
enum { kGSceneClipLoop = 1, kGSceneClipStep = 2 };
// The collision part kind made of one polygon; any other kind is a triangle list.
constexpr uint32_t kGScenePolygonKind = 3;
// The address mode value that clamps; any other wraps.
constexpr uint32_t kGSceneAddressClamp = 3;

// Record indices [first, end) of one section.
struct cGSceneRange {
    uint32_t first = 0;
    uint32_t end = 0;
    uint32_t Count() const { return end > first ? end - first : 0; }
    bool operator==(const cGSceneRange&) const = default;
};

// Section 2. The owner is the data the record belongs to (the file stores a placeholder there).
struct cGSceneMesh {
    const cGSceneData* owner = nullptr;
    uint32_t name = 0;
    cBoundingBox box;
    cGSceneRange parts;     // section 7
    uint32_t type = 0;      // kGSceneMeshMorph, kGSceneMeshFlipbook, kGSceneMeshSkin; anything else is static
    uint32_t typeIndex = 0; // section 14, 13 or 15 by the type; no index for a static mesh
    cGSceneRange clips;     // section 12
    cGSceneRange keys;      // section 6
    uint32_t vertexBuffer = 0;
    cGSceneRange vertices; // in that vertex buffer
    uint32_t indexBuffer = 0;
    cGSceneRange indices; // in that index buffer
};

// Section 3: transform and colour animation of a scene object.
struct cGSceneObjectClip {
    const cGSceneData* owner = nullptr;
    uint32_t name = 0;
    cGSceneRange keys;         // section 6
    cGSceneRange translations; // section 10
    cGSceneRange rotations;    // section 11
    cGSceneRange scales;       // section 10
    cGSceneRange colours;      // section 11
};

// Section 4.
struct cGSceneCollisionPart {
    const cGSceneData* owner = nullptr;
    uint32_t unread = 0; // kept for the converter, which copies it as it is
    uint32_t name = 0;
    uint32_t kind = 0; // kGScenePolygonKind, or a triangle list
    cBoundingBox box;
    cGSceneRange points; // section 10
    uint32_t unread2[2] = {0, 0};
};

// Section 7: one draw range with its texture names and address modes.
struct cGScenePart {
    uint32_t firstIndex = 0;
    uint32_t primitiveCount = 0;
    cGSceneRange addressModes; // section 8
    cGSceneRange textureNames; // section 1
};

// Section 8.
struct cGSceneAddressMode {
    uint32_t u = 0;
    uint32_t v = 0;
};

// Section 9.
struct cGSceneVector2 {
    float u = 0.0f;
    float v = 0.0f;
};

// Section 12: a clip of a morph, flip-book or skinned mesh.
struct cGSceneMeshClip {
    uint32_t name = 0;
    float firstKey = 0.0f;
    float lastKey = 0.0f;
    float length = 0.0f; // seconds
    uint32_t flags = 0;  // kGSceneClipLoop, kGSceneClipStep
};

// Section 13: cells of a flip-book texture.
struct cGSceneFlipbook {
    float cellWidth = 0.0f;
    float cellHeight = 0.0f;
    uint32_t frameCount = 0;
    uint32_t columns = 0;
};

// Section 15.
struct cGSceneSkin {
    uint32_t unread[2] = {0, 0};
    cGSceneRange bones;    // section 20
    cGSceneRange roots;    // section 19
    cGSceneRange channels; // section 18
};

// Vertex elements a morph channel writes.
enum { kMorphPosition = 0, kMorphNormal = 1, kMorphDiffuse = 2, kMorphTexCoord0 = 3, kMorphTexCoord7 = 10 };

// Section 17: one animated vertex element of a morph mesh.
struct cGSceneMorphChannel {
    uint32_t element = 0;       // kMorphPosition .. kMorphTexCoord7
    uint32_t firstKeyRange = 0; // section 16: one range per key of the mesh, from here on
    uint32_t unread = 0;
};

// Section 18: the key ranges of one node of a skin.
struct cGSceneSkinChannel {
    uint32_t nodeKey = 0;
    cGSceneRange scales;       // section 10
    cGSceneRange rotations;    // section 11
    cGSceneRange translations; // section 10
};

// Section 19.
struct cGSceneNode {
    uint32_t key = 0;
    uint32_t bone = 0; // at or past the skin's bone count: no bone
    cVector3 bindScale;
    cVector3 bindTranslation;
    cQuaternion bindRotation;
    cGSceneRange children; // section 19
};

// Section 20.
struct cGSceneBone {
    uint32_t name = 0;
    cGSceneRange influences; // section 21
    cMatrix offset;          // from the bind pose to the bone
};

// Section 21.
struct cGSceneInfluence {
    uint32_t vertex = 0; // from the mesh's first vertex
    float weight = 0.0f;
};

// Trailing table 1: the layout and size of one vertex buffer.
struct cGSceneVertexBufferRecord {
    uint32_t fvf = 0;      // 0xFFFFFFFF: described by the element range
    cGSceneRange elements; // trailing table 3, closing element included
    uint32_t vertexCount = 0;
};

// Every section's records.
struct cGSceneSections {
    std::vector<uint32_t> stringOffsets;
    std::vector<uint32_t> textureNames;
    std::vector<cGSceneMesh> meshes;
    std::vector<cGSceneObjectClip> objectClips;
    std::vector<cGSceneCollisionPart> collisionParts;
    std::vector<uint16_t> shorts;
    std::vector<float> keyValues;
    std::vector<cGScenePart> parts;
    std::vector<cGSceneAddressMode> addressModes;
    std::vector<cGSceneVector2> vectors2;
    std::vector<cVector3> vectors3;
    std::vector<cVector4> vectors4;
    std::vector<cGSceneMeshClip> meshClips;
    std::vector<cGSceneFlipbook> flipbooks;
    std::vector<cGSceneRange> morphSets;
    std::vector<cGSceneSkin> skins;
    std::vector<cGSceneRange> morphKeyRanges;
    std::vector<cGSceneMorphChannel> morphChannels;
    std::vector<cGSceneSkinChannel> skinChannels;
    std::vector<cGSceneNode> nodes;
    std::vector<cGSceneBone> bones;
    std::vector<cGSceneInfluence> influences;
};
