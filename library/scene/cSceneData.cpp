// Compiled scene tables: lookups, the path search, checks, and the file's reader and writer.
#include "scene/cSceneData.h"

#include "framework/cLog.h"
#include "framework/cStream.h"
#include "framework/SceneSections.h"

#include <bit>
#include <cstring>

// Record sizes in bytes, in section order. Strings use 1 byte each, offsets 4, nodes 72 (18
// words), matrices 64 (16 floats), colours 16 (4 floats), model parameters and properties 8 each,
// and clips 32 (8 words). The writer divides each section's byte size by these to get its record
// count.
const uint32_t cSceneData::kRecordSizes[kSectionCount] = {1, 4, 72, 64, 16, 8, 8, 32};

namespace {

const char* const kSectionNames[cSceneData::kSectionCount] = {"strings", "string offsets",   "nodes",      "matrices",
                                                              "colours", "model parameters", "properties", "clips"};

// Half-open range. For example, first 3 and end 5 give the records at 3 and 4. A reversed range,
// or one that runs past the table, yields an empty span instead of failing.
template <class T> std::span<const T> RangeOf(const std::vector<T>& table, uint32_t first, uint32_t end) {
    if (first > end || end > table.size())
        return {};
    return std::span<const T>(table.data() + first, end - first);
}

// A float is stored as its raw bit pattern in one little-endian 32-bit word. AppendFloat writes
// the same form.
float LoadFloat(const uint8_t* bytes) {
    return std::bit_cast<float>(LoadLe32(bytes));
}

void AppendFloat(std::vector<uint8_t>& out, float value) {
    AppendLe32(out, std::bit_cast<uint32_t>(value));
}

// Each section's bytes as the file holds them.
void EncodeSections(const cSceneData& data, std::vector<uint8_t> (&sections)[cSceneData::kSectionCount]) {
    // The string bytes are copied unchanged, terminators included.
    sections[0].assign(data.strings.begin(), data.strings.end());
    for (uint32_t offset : data.stringOffsets)
        AppendLe32(sections[1], offset);
    for (const cSceneNode& node : data.nodes) {
        std::vector<uint8_t>& out = sections[2];
        // Word 0 of each node is written as 0. DecodeNode ignores it, and SetBackReferences fills
        // in the scene pointer after loading.
        AppendLe32(out, 0); // back-reference
        for (uint32_t value : {node.reserved, node.firstChild, node.endChild, node.firstParameter, node.endParameter,
                               node.firstProperty, node.endProperty, node.firstClip, node.endClip})
            AppendLe32(out, value);
        for (int32_t value : {node.name, node.type, node.model, node.motion})
            AppendLe32(out, uint32_t(value));
        for (uint32_t value : {node.matrix, node.colour, node.variant})
            AppendLe32(out, value);
        // The last word packs visible into its low byte, enabled into the next byte and padding
        // into the top 16 bits. For example, visible 1, enabled 1 and padding 0 give 0x101.
        // DecodeNode unpacks it the same way.
        AppendLe32(out, uint32_t(node.visible) | uint32_t(node.enabled) << 8 | uint32_t(node.padding) << 16);
    }
    // Matrices are written row by row, 16 floats each, matching the m[k / 4][k % 4] order used on
    // reading.
    for (const cMatrix& matrix : data.matrices)
        for (const auto& row : matrix.m)
            for (float value : row)
                AppendFloat(sections[3], value);
    for (const cColor& colour : data.colours)
        for (float value : {colour.r, colour.g, colour.b, colour.a})
            AppendFloat(sections[4], value);
    for (const cSceneModelParameter& parameter : data.parameters) {
        AppendLe32(sections[5], uint32_t(parameter.name));
        AppendFloat(sections[5], parameter.value);
    }
    for (const cSceneProperty& property : data.properties) {
        AppendLe32(sections[6], property.name);
        AppendLe32(sections[6], uint32_t(property.value));
    }
    for (const cSceneClip& clip : data.clips) {
        std::vector<uint8_t>& out = sections[7];
        AppendLe32(out, 0); // back-reference
        AppendLe32(out, clip.reserved);
        AppendLe32(out, uint32_t(clip.name));
        for (float value : {clip.first, clip.last, clip.length})
            AppendFloat(out, value);
        AppendLe32(out, clip.loop);
        AppendLe32(out, clip.reserved2);
    }
}

// Reads 18 little-endian words (72 bytes) and skips word 0, the back-reference slot.
cSceneNode DecodeNode(const uint8_t* bytes) {
    uint32_t w[18];
    for (int i = 0; i < 18; ++i)
        w[i] = LoadLe32(bytes + i * 4);
    cSceneNode node;
    node.reserved = w[1];
    node.firstChild = w[2];
    node.endChild = w[3];
    node.firstParameter = w[4];
    node.endParameter = w[5];
    node.firstProperty = w[6];
    node.endProperty = w[7];
    node.firstClip = w[8];
    node.endClip = w[9];
    node.name = int32_t(w[10]);
    node.type = int32_t(w[11]);
    node.model = int32_t(w[12]);
    node.motion = int32_t(w[13]);
    node.matrix = w[14];
    node.colour = w[15];
    node.variant = w[16];
    node.visible = uint8_t(w[17]);
    node.enabled = uint8_t(w[17] >> 8);
    node.padding = uint16_t(w[17] >> 16);
    return node;
}

// Empty ranges pass, including first == end == count. Only a reversed range, or one past the
// table, is logged and rejected.
bool CheckRange(uint32_t first, uint32_t end, size_t count, uint32_t node, const char* what) {
    if (first <= end && end <= count)
        return true;
    KLOG(kLogError, "Scene node %u: %s range %u..%u outside the %u records\n", node, what, first, end, uint32_t(count));
    return false;
}

// Unlike a range end, an index must be strictly below the count.
bool CheckIndex(uint32_t index, size_t count, uint32_t node, const char* what) {
    if (index < count)
        return true;
    KLOG(kLogError, "Scene node %u: %s index %u outside the %u records\n", node, what, index, uint32_t(count));
    return false;
}

} // namespace

// A negative or too-large index, an offset past the table, or a string whose terminator is not
// found inside the table all give "" rather than null.
const char* cSceneData::GetString(int32_t index) const {
    if (index < 0 || uint32_t(index) >= stringOffsets.size())
        return "";
    const uint32_t offset = stringOffsets[uint32_t(index)];
    // The terminator must lie inside the table too, or the text would run past it.
    if (offset >= strings.size() || !std::memchr(strings.data() + offset, 0, strings.size() - offset))
        return "";
    return strings.data() + offset;
}

std::span<const cSceneNode> cSceneData::GetChildren(const cSceneNode& node) const {
    return RangeOf(nodes, node.firstChild, node.endChild);
}

std::span<const cSceneModelParameter> cSceneData::GetParameters(const cSceneNode& node) const {
    return RangeOf(parameters, node.firstParameter, node.endParameter);
}

std::span<const cSceneProperty> cSceneData::GetProperties(const cSceneNode& node) const {
    return RangeOf(properties, node.firstProperty, node.endProperty);
}

std::span<const cSceneClip> cSceneData::GetClips(const cSceneNode& node) const {
    return RangeOf(clips, node.firstClip, node.endClip);
}

// An out-of-range index falls back to a shared identity matrix. GetColour falls back to opaque
// white in the same way.
const cMatrix& cSceneData::GetMatrix(const cSceneNode& node) const {
    static const cMatrix identity;
    return node.matrix < matrices.size() ? matrices[node.matrix] : identity;
}

const cColor& cSceneData::GetColour(const cSceneNode& node) const {
    static const cColor white{1.0f, 1.0f, 1.0f, 1.0f};
    return node.colour < colours.size() ? colours[node.colour] : white;
}

// The path is split at '/'. With a null start, the first segment must name the root, nodes[0];
// otherwise segments name children of start. Only direct children are searched, and the first name
// match wins.
const cSceneNode* cSceneData::FindNode(std::string_view path, const cSceneNode* start) const {
    const cSceneNode* node = start;
    for (;;) {
        const size_t slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        const std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        // Example: "root/panel/ok" with a null start matches nodes[0], then its child "panel",
        // then that node's child "ok". A trailing slash, as in "root/", leaves an empty rest and
        // returns the root.
        if (!node) {
            if (nodes.empty() || segment != GetString(nodes[0].name))
                return nullptr;
            node = &nodes[0];
            if (rest.empty())
                return node;
        } else {
            // The children come from the node's own range through GetChildren, so a bad range
            // yields no match instead of a read past the table.
            const cSceneNode* found = nullptr;
            for (const cSceneNode& child : GetChildren(*node)) {
                if (segment == GetString(child.name)) {
                    found = &child;
                    break;
                }
            }
            // A missing segment ends the search with null. The last segment returns its node.
            if (!found || rest.empty())
                return found;
            node = found;
        }
        path = rest;
    }
}

// The nodes and clips store a pointer to this object, so a copied or moved cSceneData keeps
// pointing at the old one until this is called again.
void cSceneData::SetBackReferences() {
    for (cSceneNode& node : nodes)
        node.scene = this;
    for (cSceneClip& clip : clips)
        clip.scene = this;
}

// Returns false on the first failure and logs it. An empty node table fails because FindNode and
// the rest of the code treat nodes[0] as the root.
bool cSceneData::Validate(bool checkStrings) const {
    if (nodes.empty()) {
        KLOG(kLogError, "Scene has no root node\n");
        return false;
    }
    // When there are no offsets, the check does nothing.
    if (checkStrings) {
        for (size_t i = 0; i < stringOffsets.size(); ++i) {
            // The last string must end inside the table; then every offset inside it starts a terminated text.
            if (stringOffsets[i] >= strings.size() || strings.back() != 0) {
                KLOG(kLogError, "Scene string %u: offset %u outside the %u string bytes\n", uint32_t(i),
                     stringOffsets[i], uint32_t(strings.size()));
                return false;
            }
        }
    }
    // Marks each node claimed by a child range. Combined with the check below, it makes the nodes
    // a tree: each node has at most one parent, and no node is its own ancestor.
    std::vector<bool> hasParent(nodes.size(), false);
    for (uint32_t i = 0; i < nodes.size(); ++i) {
        const cSceneNode& node = nodes[i];
        if (!CheckRange(node.firstChild, node.endChild, nodes.size(), i, "child") ||
            !CheckRange(node.firstParameter, node.endParameter, parameters.size(), i, "model parameter") ||
            !CheckRange(node.firstProperty, node.endProperty, properties.size(), i, "property") ||
            !CheckRange(node.firstClip, node.endClip, clips.size(), i, "clip") ||
            !CheckIndex(node.matrix, matrices.size(), i, "matrix") ||
            !CheckIndex(node.colour, colours.size(), i, "colour"))
            return false;
        // Children must come after their parent. For example, node 2 may own children 3..5, but
        // node 4 owning children from 4 is rejected. This also means node 0 can never be a child.
        if (node.firstChild < node.endChild && node.firstChild <= i) {
            KLOG(kLogError, "Scene node %u: children from %u do not follow their parent\n", i, node.firstChild);
            return false;
        }
        // Indexing hasParent is within bounds because CheckRange has already limited endChild to
        // nodes.size().
        for (uint32_t child = node.firstChild; child < node.endChild; ++child) {
            if (hasParent[child]) {
                KLOG(kLogError, "Scene node %u has two parents\n", child);
                return false;
            }
            hasParent[child] = true;
        }
    }
    return true;
}

// The header holds one entry of two little-endian words per section: the section's offset from the
// end of the header, then its record count.
std::unique_ptr<cSceneData> ReadCompiledScene(cStream& stream) {
    uint8_t header[cSceneData::kHeaderSize];
    if (stream.Read(header, sizeof(header)) != sizeof(header)) {
        KLOG(kLogError, "Scene data is shorter than its header\n");
        return nullptr;
    }
    // base is the position right after the header. The section offsets are relative to it.
    const uint32_t base = stream.Seek(0, cStream::kSeekCurrent);
    cSectionEntry entries[cSceneData::kSectionCount];
    for (int i = 0; i < cSceneData::kSectionCount; ++i)
        entries[i] = {LoadLe32(header + i * 8), LoadLe32(header + i * 8 + 4)};

    auto data = std::make_unique<cSceneData>();
    std::vector<uint8_t> bytes[cSceneData::kSectionCount];
    std::vector<cRecord32> clipRecords;
    for (int i = 0; i < cSceneData::kSectionCount; ++i) {
        bool read;
        // String offsets and clips go through the record readers. Every other section is read as
        // raw bytes with its record size.
        if (i == 1)
            read = ReadRecordSection4(data->stringOffsets, stream, base, entries[i], kSectionNames[i]);
        else if (i == 7)
            read = ReadRecordSection32(clipRecords, stream, base, entries[i], kSectionNames[i]);
        else
            read = ReadSectionBytes(stream, base, entries[i], cSceneData::kRecordSizes[i], bytes[i], kSectionNames[i]);
        if (!read)
            return nullptr;
    }
    // The string bytes are taken as they are. Their termination is checked by Validate.
    data->strings.assign(bytes[0].begin(), bytes[0].end());
    // The node count comes from the header entry, and each node is decoded from its 72-byte
    // record.
    data->nodes.resize(entries[2].count);
    for (size_t i = 0; i < data->nodes.size(); ++i)
        data->nodes[i] = DecodeNode(&bytes[2][i * 72]);
    data->matrices.resize(entries[3].count);
    for (size_t i = 0; i < data->matrices.size(); ++i)
        for (int k = 0; k < 16; ++k)
            data->matrices[i].m[k / 4][k % 4] = LoadFloat(&bytes[3][i * 64 + k * 4]);
    data->colours.resize(entries[4].count);
    for (size_t i = 0; i < data->colours.size(); ++i) {
        const uint8_t* p = &bytes[4][i * 16];
        data->colours[i] = {LoadFloat(p), LoadFloat(p + 4), LoadFloat(p + 8), LoadFloat(p + 12)};
    }
    data->parameters.resize(entries[5].count);
    for (size_t i = 0; i < data->parameters.size(); ++i)
        data->parameters[i] = {int32_t(LoadLe32(&bytes[5][i * 8])), LoadFloat(&bytes[5][i * 8 + 4])};
    data->properties.resize(entries[6].count);
    for (size_t i = 0; i < data->properties.size(); ++i)
        data->properties[i] = {LoadLe32(&bytes[6][i * 8]), int32_t(LoadLe32(&bytes[6][i * 8 + 4]))};
    // The clip count comes from the records that were read. Word 0 of each clip, the
    // back-reference slot, is skipped.
    data->clips.resize(clipRecords.size());
    for (size_t i = 0; i < clipRecords.size(); ++i) {
        const cRecord32& w = clipRecords[i];
        cSceneClip& clip = data->clips[i];
        clip.reserved = w[1];
        clip.name = int32_t(w[2]);
        clip.first = std::bit_cast<float>(w[3]);
        clip.last = std::bit_cast<float>(w[4]);
        clip.length = std::bit_cast<float>(w[5]);
        clip.loop = w[6];
        clip.reserved2 = w[7];
    }
    // The string check runs only when g_bigEndian is false. A failed check returns null, and the
    // partly built data is freed by the unique_ptr.
    if (!data->Validate(!g_bigEndian))
        return nullptr;
    // Back-references are set only once the data has passed validation.
    data->SetBackReferences();
    return data;
}

// Writes the header, then each section in order, and leaves the stream at the end of the written
// data.
void WriteCompiledScene(cStream& target, const cSceneData& data) {
    std::vector<uint8_t> sections[cSceneData::kSectionCount];
    EncodeSections(data, sections);

    // start marks the header's position so it can be rewritten once the section offsets are known.
    const uint32_t start = target.Seek(0, cStream::kSeekCurrent);
    uint8_t header[cSceneData::kHeaderSize] = {};
    // A zeroed header reserves the space. The real table is written over it at the end.
    target.Write(header, sizeof(header));
    const uint32_t base = target.Seek(0, cStream::kSeekCurrent);
    std::vector<uint8_t> table;
    for (int i = 0; i < cSceneData::kSectionCount; ++i) {
        // Each offset is measured from base, the end of the header, which matches how the reader
        // uses it.
        AppendLe32(table, target.Seek(0, cStream::kSeekCurrent) - base);
        // The count is the byte size divided by the record size. For strings that is the byte
        // count, since each record is one byte. An empty section still gets an entry, with count 0
        // at the current position.
        AppendLe32(table, uint32_t(sections[i].size() / cSceneData::kRecordSizes[i]));
        if (!sections[i].empty())
            target.Write(sections[i].data(), uint32_t(sections[i].size()));
    }
    // The end position is remembered so the stream can return there after the header is patched.
    const uint32_t end = target.Seek(0, cStream::kSeekCurrent);
    target.Seek(int32_t(start), cStream::kSeekBegin);
    target.Write(table.data(), uint32_t(table.size()));
    // Returning to the end means later writes append after the scene instead of overwriting it.
    target.Seek(int32_t(end), cStream::kSeekBegin);
}
