// A loaded compiled scene: a tree of object descriptions held as flat tables of fixed-size records (strings,
// nodes, matrices, colours, model parameters, properties, clips), with its file reader, writer and path search.
#pragma once

#include "framework/cColor.h"
#include "framework/cMatrix.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

class cSceneData;
class cStream;

// One object description (72 bytes in a file). Ranges are [first, end) into the scene's tables; string fields are
// string indices, -1 for none.
struct cSceneNode {
    // Which renderers create the object.
    enum : uint32_t { kVariantAlways = 0, kVariantWithShaders = 1, kVariantWithoutShaders = 2 };

    // The scene the node belongs to, set after loading; a file always holds 0 here.
    const cSceneData* scene = nullptr;
    uint32_t reserved = 0;
    uint32_t firstChild = 0, endChild = 0;
    uint32_t firstParameter = 0, endParameter = 0;
    uint32_t firstProperty = 0, endProperty = 0;
    uint32_t firstClip = 0, endClip = 0;
    int32_t name = 0;
    // The object type the factory creates.
    int32_t type = 0;
    int32_t model = 0;
    int32_t motion = 0;
    uint32_t matrix = 0;
    uint32_t colour = 0;
    uint32_t variant = kVariantAlways;
    uint8_t visible = 0;
    uint8_t enabled = 0;
    uint16_t padding = 0;

    // Whether the object is created where shader effects are (or are not) available.
    bool IsCreated(bool shaderEffects) const {
        return variant == kVariantAlways || variant == (shaderEffects ? kVariantWithShaders : kVariantWithoutShaders);
    }
};

// A named float parameter of the object's model (8 bytes).
struct cSceneModelParameter {
    int32_t name = 0;
    float value = 0.0f;
};

// An object property set by name from text (8 bytes); value -1 is the empty text.
struct cSceneProperty {
    uint32_t name = 0;
    int32_t value = 0;
};

// A clip of the object's animation (32 bytes).
struct cSceneClip {
    // As for nodes: set after loading, 0 in a file.
    const cSceneData* scene = nullptr;
    uint32_t reserved = 0;
    int32_t name = 0;
    float first = 0.0f;
    float last = 0.0f;
    float length = 0.0f;
    uint32_t loop = 0;
    uint32_t reserved2 = 0;
};

class cSceneData {
public:
    // Record sizes of the eight sections, in file order.
    enum { kSectionCount = 8, kHeaderSize = 64 };
    static const uint32_t kRecordSizes[kSectionCount];

    // The string at that index; "" for -1, for an index at or past the number of strings, and for an offset
    // outside the string bytes.
    const char* GetString(int32_t index) const;
    // Node 0, or null when there is none.
    const cSceneNode* GetRoot() const { return nodes.empty() ? nullptr : &nodes[0]; }
    uint32_t GetIndex(const cSceneNode& node) const { return uint32_t(&node - nodes.data()); }

    // The records a node refers to; an empty range (or the identity, opaque white) where an index is off its table.
    std::span<const cSceneNode> GetChildren(const cSceneNode& node) const;
    std::span<const cSceneModelParameter> GetParameters(const cSceneNode& node) const;
    std::span<const cSceneProperty> GetProperties(const cSceneNode& node) const;
    std::span<const cSceneClip> GetClips(const cSceneNode& node) const;
    const cMatrix& GetMatrix(const cSceneNode& node) const;
    const cColor& GetColour(const cSceneNode& node) const;

    // The node at a "/"-separated path. Without a start, the first segment must be the root's name (a path of
    // only that name gives the root); from a start node, each segment picks the first child of that name, and
    // no other sibling of the same name is tried. Null when nothing matches.
    const cSceneNode* FindNode(std::string_view path, const cSceneNode* start = nullptr) const;

    // Points the nodes and clips back at this scene.
    void SetBackReferences();

    // Checks every range and index between the tables (string offsets only when checkStrings is set); logs the
    // first fault and returns false. Children must come after their parent and have one parent, so the tree
    // cannot loop.
    bool Validate(bool checkStrings) const;

    std::vector<char> strings; // section 0: NUL-terminated strings one after another
    std::vector<uint32_t> stringOffsets;
    std::vector<cSceneNode> nodes;
    std::vector<cMatrix> matrices;
    std::vector<cColor> colours;
    std::vector<cSceneModelParameter> parameters;
    std::vector<cSceneProperty> properties;
    std::vector<cSceneClip> clips;
};

// Reads a compiled scene file from the stream's position: a 64-byte header of eight {offset, count} pairs, the
// offsets counted from the end of the header. Null, with a log line, when the data is damaged. String offsets are
// not checked while g_bigEndian is set (the "-reorder" pack build keeps them byte-reversed).
std::unique_ptr<cSceneData> ReadCompiledScene(cStream& stream);

// Writes the compiled scene file at the target's position: header, then the sections in order without gaps;
// the target is left at the end of the sections. Back-references are written as 0; nothing is byte-reversed.
void WriteCompiledScene(cStream& target, const cSceneData& data);
