// Compiled scene tables: lookups, the path search, checks, and the file's reader and writer.
#include "scene/data/cSceneData.h"

#include "framework/SceneSections.h"
#include "framework/cLog.h"
#include "framework/cStream.h"
#include "platform/BinaryReader.h"
#include "platform/BinaryWriter.h"

#include <bit>
#include <cstring>

// The byte size of one record in each section, in file order. Nodes take 18 words and clips 8. The
// writer divides a section's bytes by this to get its count, and the reader decodes with it.
const uint32_t cSceneData::kRecordSizes[kSectionCount] = {1, 4, 72, 64, 16, 8, 8, 32};

namespace {

const char* const kSectionNames[cSceneData::kSectionCount] = {"strings", "string offsets",   "nodes",      "matrices",
                                                              "colours", "model parameters", "properties", "clips"};

template <class T> std::span<const T> RangeOf(const std::vector<T>& table, uint32_t first, uint32_t end) {
    // A reversed range, or one running past the table, yields an empty span instead of a read
    // outside it.
    if (first > end || end > table.size())
        return {};
    return std::span<const T>(table.data() + first, end - first);
}

// The sections in file order.
enum { kStrings, kStringOffsets, kNodes, kMatrices, kColours, kParameters, kProperties, kClips };

// Each section's bytes as the file holds them.
void EncodeSections(const cSceneData& data, plat::BinaryWriter (&sections)[cSceneData::kSectionCount]) {
    // Strings go out as raw bytes, terminators included, so their record size is one byte.
    sections[kStrings].Bytes(std::span(reinterpret_cast<const uint8_t*>(data.strings.data()), data.strings.size()));
    for (uint32_t offset : data.stringOffsets)
        sections[kStringOffsets].U32(offset);
    for (const cSceneNode& node : data.nodes) {
        plat::BinaryWriter& out = sections[kNodes];
        // The back-reference is written as 0. The reader skips it, and SetBackReferences sets the
        // pointer in memory.
        out.U32(0); // back-reference
        for (uint32_t value : {node.reserved, node.firstChild, node.endChild, node.firstParameter, node.endParameter,
                               node.firstProperty, node.endProperty, node.firstClip, node.endClip})
            out.U32(value);
        for (int32_t value : {node.name, node.type, node.model, node.motion})
            out.I32(value);
        for (uint32_t value : {node.matrix, node.colour, node.variant})
            out.U32(value);
        // Visible goes in the low byte, enabled in the next one and padding in the top 16 bits:
        // visible 1, enabled 1 and padding 0 give 0x101.
        out.U32(uint32_t(node.visible) | uint32_t(node.enabled) << 8 | uint32_t(node.padding) << 16);
    }
    for (const cMatrix& matrix : data.matrices)
        for (const auto& row : matrix.m)
            for (float value : row)
                sections[kMatrices].F32(value);
    for (const cColor& colour : data.colours)
        for (float value : {colour.r, colour.g, colour.b, colour.a})
            sections[kColours].F32(value);
    for (const cSceneModelParameter& parameter : data.parameters) {
        sections[kParameters].I32(parameter.name);
        sections[kParameters].F32(parameter.value);
    }
    for (const cSceneProperty& property : data.properties) {
        sections[kProperties].U32(property.name);
        sections[kProperties].I32(property.value);
    }
    for (const cSceneClip& clip : data.clips) {
        plat::BinaryWriter& out = sections[kClips];
        out.U32(0); // back-reference
        out.U32(clip.reserved);
        out.I32(clip.name);
        for (float value : {clip.first, clip.last, clip.length})
            out.F32(value);
        out.U32(clip.loop);
        out.U32(clip.reserved2);
    }
}

cSceneNode DecodeNode(plat::BinaryReader& r) {
    cSceneNode node;
    // The fields are read in exactly the order EncodeSections writes them, and the flags word is
    // unpacked in the same way it was packed.
    r.U32(); // back-reference
    node.reserved = r.U32();
    node.firstChild = r.U32();
    node.endChild = r.U32();
    node.firstParameter = r.U32();
    node.endParameter = r.U32();
    node.firstProperty = r.U32();
    node.endProperty = r.U32();
    node.firstClip = r.U32();
    node.endClip = r.U32();
    node.name = r.I32();
    node.type = r.I32();
    node.model = r.I32();
    node.motion = r.I32();
    node.matrix = r.U32();
    node.colour = r.U32();
    node.variant = r.U32();
    const uint32_t flags = r.U32();
    node.visible = uint8_t(flags);
    node.enabled = uint8_t(flags >> 8);
    node.padding = uint16_t(flags >> 16);
    return node;
}

cSceneClip DecodeClip(plat::BinaryReader& r) {
    cSceneClip clip;
    r.U32(); // back-reference
    clip.reserved = r.U32();
    clip.name = r.I32();
    clip.first = r.F32();
    clip.last = r.F32();
    clip.length = r.F32();
    clip.loop = r.U32();
    clip.reserved2 = r.U32();
    return clip;
}

// Decodes every record of a section, each read with the section's record size; false (logged) when a record's
// fields do not take exactly that size.
template <class T, class F>
bool DecodeRecords(const std::vector<uint8_t>& bytes, int section, std::vector<T>& out, F decode) {
    // The record count is the byte size divided by the record size, so trailing bytes that do not
    // fill a whole record are not decoded.
    const uint32_t size = cSceneData::kRecordSizes[section];
    plat::BinaryReader reader(bytes);
    out.resize(bytes.size() / size);
    for (T& item : out) {
        plat::BinaryReader record = reader.Record(size);
        item = decode(record);
        if (!record.Done()) {
            KLOG(kLogError, "Scene section %s: record fields do not take its %u bytes\n", kSectionNames[section], size);
            return false;
        }
    }
    return true;
}

bool CheckRange(uint32_t first, uint32_t end, size_t count, uint32_t node, const char* what) {
    // An empty range (first equal to end) passes even when it sits at count.
    if (first <= end && end <= count)
        return true;
    KLOG(kLogError, "Scene node %u: %s range %u..%u outside the %u records\n", node, what, first, end, uint32_t(count));
    return false;
}

bool CheckIndex(uint32_t index, size_t count, uint32_t node, const char* what) {
    if (index < count)
        return true;
    KLOG(kLogError, "Scene node %u: %s index %u outside the %u records\n", node, what, index, uint32_t(count));
    return false;
}

} // namespace

const char* cSceneData::GetString(int32_t index) const {
    // A negative index, such as the -1 stored for empty text, gives "" just as an out-of-range one
    // does.
    if (index < 0 || uint32_t(index) >= stringOffsets.size())
        return "";
    const uint32_t offset = stringOffsets[uint32_t(index)];
    // The terminator must lie inside the table too, or the text would run past it.
    if (offset >= strings.size() || !std::memchr(strings.data() + offset, 0, strings.size() - offset))
        return "";
    return strings.data() + offset;
}

std::span<const cSceneNode> cSceneData::GetChildren(const cSceneNode& node) const {
    // These lookups return an empty span when a node's range is bad, so they can be called even on
    // unvalidated tables.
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

const cMatrix& cSceneData::GetMatrix(const cSceneNode& node) const {
    static const cMatrix identity;
    // An out-of-range index gives a static identity matrix; GetColour gives white in the same
    // case.
    return node.matrix < matrices.size() ? matrices[node.matrix] : identity;
}

const cColor& cSceneData::GetColour(const cSceneNode& node) const {
    static const cColor white{1.0f, 1.0f, 1.0f, 1.0f};
    return node.colour < colours.size() ? colours[node.colour] : white;
}

// The path is split on '/'. With no start node, the first segment must equal the root's name:
// "scene/a/b" finds the root "scene", its child "a", then that node's child "b". With a start
// node, the first segment is looked up among its children. The first sibling with a matching name
// wins, and a trailing slash ends the walk at the segment before it.
const cSceneNode* cSceneData::FindNode(std::string_view path, const cSceneNode* start) const {
    const cSceneNode* node = start;
    for (;;) {
        const size_t slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        const std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (!node) {
            if (nodes.empty() || segment != GetString(nodes[0].name))
                return nullptr;
            node = &nodes[0];
            if (rest.empty())
                return node;
        } else {
            const cSceneNode* found = nullptr;
            for (const cSceneNode& child : GetChildren(*node)) {
                if (segment == GetString(child.name)) {
                    found = &child;
                    break;
                }
            }
            if (!found || rest.empty())
                return found;
            node = found;
        }
        path = rest;
    }
}

void cSceneData::SetBackReferences() {
    // The pointers refer to this object, so a copy of the tables keeps pointing at the original.
    for (cSceneNode& node : nodes)
        node.scene = this;
    for (cSceneClip& clip : clips)
        clip.scene = this;
}

bool cSceneData::Validate(bool checkStrings) const {
    if (nodes.empty()) {
        KLOG(kLogError, "Scene has no root node\n");
        return false;
    }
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
        // Each child must follow its parent, and the next check allows each node at most one
        // parent. Together they rule out cycles and keep node 0 as the only node without a parent.
        // A node 3 with children 2 to 4 is rejected.
        if (node.firstChild < node.endChild && node.firstChild <= i) {
            KLOG(kLogError, "Scene node %u: children from %u do not follow their parent\n", i, node.firstChild);
            return false;
        }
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

std::unique_ptr<cSceneData> ReadCompiledScene(cStream& stream) {
    uint8_t header[cSceneData::kHeaderSize];
    if (stream.Read(header, sizeof(header)) != sizeof(header)) {
        KLOG(kLogError, "Scene data is shorter than its header\n");
        return nullptr;
    }
    // Section offsets in the header are relative to the first byte after it, as WriteCompiledScene
    // writes them.
    const uint32_t base = stream.Seek(0, cStream::kSeekCurrent);
    plat::BinaryReader fields(header, sizeof(header));
    cSectionEntry entries[cSceneData::kSectionCount];
    for (cSectionEntry& entry : entries)
        entry = {fields.U32(), fields.U32()};

    auto data = std::make_unique<cSceneData>();
    std::vector<uint8_t> bytes[cSceneData::kSectionCount];
    for (int i = 0; i < cSceneData::kSectionCount; ++i)
        if (!ReadSectionBytes(stream, base, entries[i], cSceneData::kRecordSizes[i], bytes[i], kSectionNames[i]))
            return nullptr;
    // Strings are copied as bytes. Every other section is decoded in file order, and the first bad
    // section stops the chain.
    data->strings.assign(bytes[kStrings].begin(), bytes[kStrings].end());
    const bool decoded = DecodeRecords(bytes[kStringOffsets], kStringOffsets, data->stringOffsets,
                                       [](plat::BinaryReader& r) { return r.U32(); }) &&
                         DecodeRecords(bytes[kNodes], kNodes, data->nodes, DecodeNode) &&
                         DecodeRecords(bytes[kMatrices], kMatrices, data->matrices,
                                       [](plat::BinaryReader& r) {
                                           cMatrix matrix;
                                           for (auto& row : matrix.m)
                                               for (float& value : row)
                                                   value = r.F32();
                                           return matrix;
                                       }) &&
                         DecodeRecords(bytes[kColours], kColours, data->colours,
                                       [](plat::BinaryReader& r) {
                                           cColor colour;
                                           colour.r = r.F32();
                                           colour.g = r.F32();
                                           colour.b = r.F32();
                                           colour.a = r.F32();
                                           return colour;
                                       }) &&
                         DecodeRecords(bytes[kParameters], kParameters, data->parameters,
                                       [](plat::BinaryReader& r) {
                                           cSceneModelParameter parameter;
                                           parameter.name = r.I32();
                                           parameter.value = r.F32();
                                           return parameter;
                                       }) &&
                         DecodeRecords(bytes[kProperties], kProperties, data->properties,
                                       [](plat::BinaryReader& r) {
                                           cSceneProperty property;
                                           property.name = r.U32();
                                           property.value = r.I32();
                                           return property;
                                       }) &&
                         DecodeRecords(bytes[kClips], kClips, data->clips, DecodeClip);
    // String offsets are checked only while g_bigEndian is clear; while it is set, Compile writes
    // them byte-reversed. Any failure returns null, and the partly filled tables are freed with
    // it.
    if (!decoded || !data->Validate(!g_bigEndian))
        return nullptr;
    // Back-references are set only once the tables have passed every check.
    data->SetBackReferences();
    return data;
}

void WriteCompiledScene(cStream& target, const cSceneData& data) {
    plat::BinaryWriter sections[cSceneData::kSectionCount];
    EncodeSections(data, sections);

    const uint32_t start = target.Seek(0, cStream::kSeekCurrent);
    // A zeroed header is written first because section offsets are known only after the sections
    // themselves are written.
    uint8_t header[cSceneData::kHeaderSize] = {};
    target.Write(header, sizeof(header));
    const uint32_t base = target.Seek(0, cStream::kSeekCurrent);
    plat::BinaryWriter table;
    for (int i = 0; i < cSceneData::kSectionCount; ++i) {
        // Each entry is the section's offset from base and its record count. For 10 string bytes
        // and 3 offsets, the entries are (0, 10), then (10, 3), with nodes starting at 22.
        table.U32(target.Seek(0, cStream::kSeekCurrent) - base);
        table.U32(uint32_t(sections[i].Size() / cSceneData::kRecordSizes[i]));
        // An empty section writes nothing but still gets an entry with count 0 at the current
        // offset.
        if (sections[i].Size() > 0)
            target.Write(sections[i].Data().data(), uint32_t(sections[i].Size()));
    }
    const uint32_t end = target.Seek(0, cStream::kSeekCurrent);
    // After the table is written over the placeholder, the stream is returned to the end, so the
    // caller continues after the whole scene.
    target.Seek(int32_t(start), cStream::kSeekBegin);
    target.Write(table.Data().data(), uint32_t(table.Size()));
    target.Seek(int32_t(end), cStream::kSeekBegin);
}
