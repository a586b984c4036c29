// Reading "gscene" files into records, checking every reference between them, and building the buffers.
#include "graphics/mesh/cGSceneData.h"

#include "framework/cLog.h"
#include "framework/cStream.h"
#include "graphics/directx/cDirectXIndexBuffer.h"
#include "graphics/directx/cDirectXVertexBuffer.h"
#include "graphics/mesh/GSceneFile.h"
#include "platform/BinaryReader.h"

#include <bit>
#include <cstring>

namespace {

// Skeletons deeper than this are taken for damage: the animators walk node trees recursively.
constexpr uint32_t kMaxNodeDepth = 256;

// Reads the fields of one record in order, bounded by the record's size.
class cRecordReader {
public:
    // Every read goes through this reader of a single record, so Done can tell whether the fields
    // used exactly that record.
    explicit cRecordReader(plat::BinaryReader record) : record_(record) {}
    uint16_t U16() { return record_.U16(); }
    uint32_t U32() { return record_.U32(); }
    float F32() { return record_.F32(); }
    cVector3 Vector3() {
        cVector3 v;
        v.x = F32();
        v.y = F32();
        v.z = F32();
        return v;
    }
    // Stored as first, then end. InSection treats end as one past the last index.
    cGSceneRange Range() {
        cGSceneRange r;
        r.first = U32();
        r.end = U32();
        return r;
    }
    // Stored as the min corner, then the max corner, each as x, y, z.
    cBoundingBox Box() {
        cBoundingBox box;
        box.min = Vector3();
        box.max = Vector3();
        return box;
    }
    // Every field read and the record used up exactly.
    bool Done() const { return record_.Done(); }

private:
    plat::BinaryReader record_;
};

// Parses every record of a section or table with the function, each read with its record size; false (logged)
// when a record's fields do not take exactly that size.
template <class T, class F>
bool ParseRecords(std::vector<T>& out, const std::vector<uint8_t>& bytes, uint32_t recordSize, const char* what,
                  F parse) {
    plat::BinaryReader reader(bytes);
    // Makes one item per whole record: 100 bytes of 12-byte records give 8 items, and the 4 bytes
    // left over are not parsed.
    out.resize(bytes.size() / recordSize);
    for (T& item : out) {
        cRecordReader record(reader.Record(recordSize));
        parse(record, item);
        // A parse that reads more or fewer fields than the record holds fails the whole section at
        // that record.
        if (!record.Done()) {
            KLOG(kLogError, "gscene %s: record fields do not take its %u bytes\n", what, recordSize);
            return false;
        }
    }
    return true;
}

template <class T, class F> bool Parse(std::vector<T>& out, const cGSceneFileLayout& layout, int section, F parse) {
    // Record sizes come from fixed tables indexed by section, so each section's parse must match
    // its table entry.
    return ParseRecords(out, layout.sectionBytes[section], kGSceneRecordSizes[section], "section", parse);
}

template <class T, class F> bool ParseTable(std::vector<T>& out, const cGSceneFileLayout& layout, int table, F parse) {
    return ParseRecords(out, layout.tableBytes[table], kGSceneTableRecordSizes[table], "table", parse);
}

bool InSection(const cGSceneRange& range, size_t count) {
    // Empty ranges and ranges that end exactly at the count pass. With 5 records, {3,5} fits,
    // while {5,3} and {3,6} do not.
    return range.first <= range.end && range.end <= count;
}

// Logs a damaged reference and gives false.
bool Damaged(const char* what, uint32_t record, uint32_t value) {
    KLOG(kLogError, "gscene %s %u refers to %u, outside its section\n", what, record, value);
    return false;
}

bool CheckRange(const char* what, uint32_t record, const cGSceneRange& range, size_t count) {
    // The log names the range's end as the offending value.
    return InSection(range, count) ? true : Damaged(what, record, range.end);
}

} // namespace

cGSceneData::cGSceneData() = default;

cGSceneData::~cGSceneData() = default;

bool cGSceneData::Read(cStream& stream) {
    cGSceneFileLayout layout;
    if (!ReadGSceneLayout(stream, layout))
        return false;
    // Keeps the reserved header values as read, uninterpreted.
    std::memcpy(reserved_, layout.reserved, sizeof(reserved_));
    // String offsets are positions in this blob, so it must be kept for GetString.
    blob_ = std::move(layout.blob);
    // The steps stop at the first failure, and their order matters. Names can be read only once
    // the strings are checked. ReadBuffers uses the element ranges that CheckRecords checked.
    // CheckIndexValues needs the filled buffers and each mesh's index-buffer number checked by
    // CheckMesh.
    if (!ParseSections(layout) || !CheckStrings() || !CheckRecords() || !ReadBuffers(stream, layout.dataPosition) ||
        !CheckIndexValues())
        return false;

    // The maps hold pointers into the section vectors, which nothing here resizes after parsing. A
    // later record with the same name replaces the earlier one.
    for (cGSceneMesh& mesh : sections_.meshes) {
        // The owner lets animators and materials reach the strings and sections from a single mesh
        // record.
        mesh.owner = this;
        meshMap_[GetString(mesh.name)] = &mesh;
    }
    for (cGSceneObjectClip& clip : sections_.objectClips) {
        clip.owner = this;
        clipMap_[GetString(clip.name)] = &clip;
    }
    for (cGSceneCollisionPart& part : sections_.collisionParts) {
        part.owner = this;
        collisionMap_[GetString(part.name)] = &part;
    }
    return true;
}

bool cGSceneData::ParseSections(const cGSceneFileLayout& layout) {
    cGSceneSections& s = sections_;
    bool ok = true;
    // Uses &= rather than && so every section is parsed, and its damage logged, even after one
    // fails. The result is false if any failed.
    ok &= Parse(s.stringOffsets, layout, kGSceneStrings, [](cRecordReader& r, uint32_t& v) { v = r.U32(); });
    ok &= Parse(s.textureNames, layout, kGSceneTextureNames, [](cRecordReader& r, uint32_t& v) { v = r.U32(); });
    ok &= Parse(s.meshes, layout, kGSceneMeshes, [](cRecordReader& r, cGSceneMesh& m) {
        r.U32(); // owner placeholder
        m.name = r.U32();
        m.box = r.Box();
        m.parts = r.Range();
        m.type = r.U32();
        m.typeIndex = r.U32();
        m.clips = r.Range();
        m.keys = r.Range();
        m.vertexBuffer = r.U32();
        m.vertices = r.Range();
        m.indexBuffer = r.U32();
        m.indices = r.Range();
    });
    ok &= Parse(s.objectClips, layout, kGSceneObjectClips, [](cRecordReader& r, cGSceneObjectClip& c) {
        r.U32();
        c.name = r.U32();
        c.keys = r.Range();
        c.translations = r.Range();
        c.rotations = r.Range();
        c.scales = r.Range();
        c.colours = r.Range();
    });
    ok &= Parse(s.collisionParts, layout, kGSceneCollisionParts, [](cRecordReader& r, cGSceneCollisionPart& c) {
        r.U32();
        c.unread = r.U32();
        c.name = r.U32();
        c.kind = r.U32();
        c.box = r.Box();
        c.points = r.Range();
        c.unread2[0] = r.U32();
        c.unread2[1] = r.U32();
    });
    ok &= Parse(s.shorts, layout, kGSceneShorts, [](cRecordReader& r, uint16_t& v) { v = r.U16(); });
    ok &= Parse(s.keyValues, layout, kGSceneKeyValues, [](cRecordReader& r, float& v) { v = r.F32(); });
    ok &= Parse(s.parts, layout, kGSceneParts, [](cRecordReader& r, cGScenePart& p) {
        p.firstIndex = r.U32();
        p.primitiveCount = r.U32();
        p.addressModes = r.Range();
        p.textureNames = r.Range();
    });
    ok &= Parse(s.addressModes, layout, kGSceneAddressModes, [](cRecordReader& r, cGSceneAddressMode& a) {
        a.u = r.U32();
        a.v = r.U32();
    });
    ok &= Parse(s.vectors2, layout, kGSceneVectors2, [](cRecordReader& r, cGSceneVector2& v) {
        v.u = r.F32();
        v.v = r.F32();
    });
    ok &= Parse(s.vectors3, layout, kGSceneVectors3, [](cRecordReader& r, cVector3& v) { v = r.Vector3(); });
    ok &= Parse(s.vectors4, layout, kGSceneVectors4, [](cRecordReader& r, cVector4& v) {
        v.x = r.F32();
        v.y = r.F32();
        v.z = r.F32();
        v.w = r.F32();
    });
    ok &= Parse(s.meshClips, layout, kGSceneMeshClips, [](cRecordReader& r, cGSceneMeshClip& c) {
        c.name = r.U32();
        c.firstKey = r.F32();
        c.lastKey = r.F32();
        c.length = r.F32();
        c.flags = r.U32();
    });
    // A grid of zero columns parses, but CheckMesh rejects it for flip-book meshes, because
    // ShowFrame divides by it.
    ok &= Parse(s.flipbooks, layout, kGSceneFlipbooks, [](cRecordReader& r, cGSceneFlipbook& f) {
        f.cellWidth = r.F32();
        f.cellHeight = r.F32();
        f.frameCount = r.U32();
        f.columns = r.U32();
    });
    ok &= Parse(s.morphSets, layout, kGSceneMorphSets, [](cRecordReader& r, cGSceneRange& v) { v = r.Range(); });
    ok &= Parse(s.skins, layout, kGSceneSkins, [](cRecordReader& r, cGSceneSkin& k) {
        k.unread[0] = r.U32();
        k.unread[1] = r.U32();
        k.bones = r.Range();
        k.roots = r.Range();
        k.channels = r.Range();
    });
    ok &= Parse(s.morphKeyRanges, layout, kGSceneMorphKeyRanges,
                [](cRecordReader& r, cGSceneRange& v) { v = r.Range(); });
    ok &= Parse(s.morphChannels, layout, kGSceneMorphChannels, [](cRecordReader& r, cGSceneMorphChannel& c) {
        c.element = r.U32();
        c.firstKeyRange = r.U32();
        c.unread = r.U32();
    });
    ok &= Parse(s.skinChannels, layout, kGSceneSkinChannels, [](cRecordReader& r, cGSceneSkinChannel& c) {
        c.nodeKey = r.U32();
        c.scales = r.Range();
        c.rotations = r.Range();
        c.translations = r.Range();
    });
    ok &= Parse(s.nodes, layout, kGSceneNodes, [](cRecordReader& r, cGSceneNode& n) {
        n.key = r.U32();
        n.bone = r.U32();
        n.bindScale = r.Vector3();
        n.bindTranslation = r.Vector3();
        n.bindRotation.x = r.F32();
        n.bindRotation.y = r.F32();
        n.bindRotation.z = r.F32();
        n.bindRotation.w = r.F32();
        n.children = r.Range();
    });
    ok &= Parse(s.bones, layout, kGSceneBones, [](cRecordReader& r, cGSceneBone& b) {
        b.name = r.U32();
        b.influences = r.Range();
        // The bone's offset matrix is stored row by row, four floats per row.
        for (auto& row : b.offset.m)
            for (float& value : row)
                value = r.F32();
    });
    ok &= Parse(s.influences, layout, kGSceneInfluences, [](cRecordReader& r, cGSceneInfluence& i) {
        i.vertex = r.U32();
        i.weight = r.F32();
    });

    ok &= ParseTable(vertexBufferRecords_, layout, kGSceneVertexBufferTable,
                     [](cRecordReader& r, cGSceneVertexBufferRecord& v) {
                         v.fvf = r.U32();
                         v.elements = r.Range();
                         v.vertexCount = r.U32();
                     });
    ok &= ParseTable(indexCounts_, layout, kGSceneIndexCountTable, [](cRecordReader& r, uint32_t& v) { v = r.U32(); });
    // Vertex elements stay as raw bytes, 8 per element, until ReadBuffers decodes each
    // declaration.
    vertexElementBytes_ = layout.tableBytes[kGSceneVertexElementTable];
    return ok;
}

const char* cGSceneData::GetString(uint32_t index) const {
    // Indices outside the string table give a literal instead of reading past the offsets.
    if (index >= sections_.stringOffsets.size())
        return "";
    return reinterpret_cast<const char*>(blob_.data()) + sections_.stringOffsets[index];
}

bool cGSceneData::CheckStrings() const {
    for (size_t i = 0; i < sections_.stringOffsets.size(); ++i) {
        const uint32_t offset = sections_.stringOffsets[i];
        // The offset must lie inside the blob, and a zero byte must follow it before the blob
        // ends, so each name is a complete C string. The offset test comes first so memchr never
        // starts past the end.
        if (offset >= blob_.size() || !std::memchr(blob_.data() + offset, 0, blob_.size() - offset)) {
            KLOG(kLogError, "gscene string %u at %u does not end inside the blob (%u bytes)\n", uint32_t(i), offset,
                 uint32_t(blob_.size()));
            return false;
        }
    }
    return true;
}

bool cGSceneData::CheckRecords() const {
    const cGSceneSections& s = sections_;
    const size_t strings = s.stringOffsets.size();
    // A name index is only checked against the number of strings; CheckStrings has already checked
    // where each string ends.
    auto name = [&](const char* what, size_t record, uint32_t index) {
        return index < strings ? true : Damaged(what, uint32_t(record), index);
    };
    for (size_t i = 0; i < s.textureNames.size(); ++i)
        if (!name("texture name", i, s.textureNames[i]))
            return false;
    for (size_t i = 0; i < s.meshClips.size(); ++i)
        if (!name("mesh clip", i, s.meshClips[i].name))
            return false;
    for (size_t i = 0; i < s.parts.size(); ++i) {
        const cGScenePart& p = s.parts[i];
        if (!CheckRange("part", uint32_t(i), p.addressModes, s.addressModes.size()) ||
            !CheckRange("part", uint32_t(i), p.textureNames, s.textureNames.size()))
            return false;
    }
    for (size_t i = 0; i < s.objectClips.size(); ++i) {
        const cGSceneObjectClip& c = s.objectClips[i];
        const uint32_t r = uint32_t(i);
        if (!name("object clip", i, c.name) || !CheckRange("object clip", r, c.keys, s.keyValues.size()) ||
            !CheckRange("object clip", r, c.translations, s.vectors3.size()) ||
            !CheckRange("object clip", r, c.rotations, s.vectors4.size()) ||
            !CheckRange("object clip", r, c.scales, s.vectors3.size()) ||
            !CheckRange("object clip", r, c.colours, s.vectors4.size()))
            return false;
    }
    for (size_t i = 0; i < s.collisionParts.size(); ++i) {
        const cGSceneCollisionPart& c = s.collisionParts[i];
        if (!name("collision part", i, c.name) ||
            !CheckRange("collision part", uint32_t(i), c.points, s.vectors3.size()))
            return false;
    }
    for (size_t i = 0; i < s.bones.size(); ++i)
        if (!name("bone", i, s.bones[i].name) ||
            !CheckRange("bone", uint32_t(i), s.bones[i].influences, s.influences.size()))
            return false;
    for (size_t i = 0; i < vertexBufferRecords_.size(); ++i)
        if (!CheckRange("vertex buffer", uint32_t(i), vertexBufferRecords_[i].elements, vertexElementBytes_.size() / 8))
            return false;
    for (const cGSceneMesh& mesh : s.meshes)
        if (!CheckMesh(mesh))
            return false;
    return true;
}

bool cGSceneData::CheckMesh(const cGSceneMesh& mesh) const {
    const cGSceneSections& s = sections_;
    // The mesh's position in its section, used only in log lines; the mesh must be an element of
    // the meshes vector.
    const uint32_t r = uint32_t(&mesh - s.meshes.data());
    if (mesh.name >= s.stringOffsets.size())
        return Damaged("mesh", r, mesh.name);
    if (!CheckRange("mesh", r, mesh.parts, s.parts.size()) || !CheckRange("mesh", r, mesh.clips, s.meshClips.size()) ||
        !CheckRange("mesh", r, mesh.keys, s.keyValues.size()))
        return false;
    // The buffer number is checked first, because the next line indexes the vertex-buffer records
    // with it.
    if (mesh.vertexBuffer >= vertexBufferRecords_.size())
        return Damaged("mesh", r, mesh.vertexBuffer);
    if (!CheckRange("mesh", r, mesh.vertices, vertexBufferRecords_[mesh.vertexBuffer].vertexCount))
        return false;
    if (mesh.indexBuffer >= indexCounts_.size())
        return Damaged("mesh", r, mesh.indexBuffer);
    if (!CheckRange("mesh", r, mesh.indices, indexCounts_[mesh.indexBuffer]))
        return false;
    // Each draw range must lie among the mesh's indices, whose values are checked against its vertices.
    for (uint32_t p = mesh.parts.first; p < mesh.parts.end; ++p) {
        const cGScenePart& part = s.parts[p];
        // A part draws primitiveCount triangles of 3 indices from firstIndex. With firstIndex 30
        // and 10 primitives, indices 30 to 59 are used, so mesh.indices.end must be at least 60.
        // The arithmetic is widened so the sum cannot wrap.
        if (part.firstIndex < mesh.indices.first ||
            uint64_t(part.firstIndex) + uint64_t(part.primitiveCount) * 3 > mesh.indices.end)
            return Damaged("part", p, part.firstIndex);
    }
    const uint32_t keyCount = mesh.keys.Count();
    const uint32_t vertexCount = mesh.vertices.Count();
    switch (mesh.type) {
    case kGSceneMeshMorph: {
        if (mesh.typeIndex >= s.morphSets.size())
            return Damaged("mesh", r, mesh.typeIndex);
        const cGSceneRange& set = s.morphSets[mesh.typeIndex];
        if (!CheckRange("morph set", mesh.typeIndex, set, s.morphChannels.size()))
            return false;
        for (uint32_t c = set.first; c < set.end; ++c) {
            const cGSceneMorphChannel& channel = s.morphChannels[c];
            if (channel.element > kMorphTexCoord7)
                return Damaged("morph channel", c, channel.element);
            // Each channel holds one key range per mesh key, starting at firstKeyRange. With 10
            // keys and firstKeyRange 20, ranges 20 to 29 must exist. The sum is widened to 64 bits
            // so it cannot wrap.
            if (uint64_t(channel.firstKeyRange) + keyCount > s.morphKeyRanges.size())
                return Damaged("morph channel", c, channel.firstKeyRange);
            if (channel.element == kMorphDiffuse)
                continue; // colours are never written
            // Elements up to kMorphNormal take 3-vectors, and the texture-coordinate elements
            // after them take 2-vectors.
            const size_t values = channel.element <= kMorphNormal ? s.vectors3.size() : s.vectors2.size();
            for (uint32_t k = 0; k < keyCount; ++k) {
                const cGSceneRange& range = s.morphKeyRanges[channel.firstKeyRange + k];
                if (!CheckRange("morph key range", channel.firstKeyRange + k, range, values))
                    return false;
                // A key range may not hold more values than the mesh has vertices.
                if (range.Count() > vertexCount)
                    return Damaged("morph key range", channel.firstKeyRange + k, range.Count());
            }
        }
        break;
    }
    case kGSceneMeshFlipbook:
        if (mesh.typeIndex >= s.flipbooks.size())
            return Damaged("mesh", r, mesh.typeIndex);
        // ShowFrame divides frame numbers by this column count.
        if (s.flipbooks[mesh.typeIndex].columns == 0) {
            KLOG(kLogError, "gscene flip-book %u has no columns\n", mesh.typeIndex);
            return false;
        }
        break;
    case kGSceneMeshSkin:
        if (mesh.typeIndex >= s.skins.size())
            return Damaged("mesh", r, mesh.typeIndex);
        // For a skin, the result of the skin checks is the mesh's result.
        return CheckSkin(mesh, s.skins[mesh.typeIndex]);
    default:
        break; // a static mesh: its index by type means nothing
    }
    return true;
}

bool cGSceneData::CheckSkin(const cGSceneMesh& mesh, const cGSceneSkin& skin) const {
    const cGSceneSections& s = sections_;
    // The skin's position in its section, used only in log lines.
    const uint32_t r = uint32_t(&skin - s.skins.data());
    if (!CheckRange("skin", r, skin.bones, s.bones.size()) || !CheckRange("skin", r, skin.roots, s.nodes.size()) ||
        !CheckRange("skin", r, skin.channels, s.skinChannels.size()))
        return false;
    // Each bone influence must name a vertex of this mesh, counted from the mesh's first vertex.
    for (uint32_t b = skin.bones.first; b < skin.bones.end; ++b) {
        const cGSceneRange& influences = s.bones[b].influences;
        for (uint32_t i = influences.first; i < influences.end; ++i)
            if (s.influences[i].vertex >= mesh.vertices.Count())
                return Damaged("bone influence", i, s.influences[i].vertex);
    }
    // The nodes must form a forest of bounded depth: no node reached twice.
    std::vector<uint8_t> seen(s.nodes.size(), 0);
    std::vector<std::pair<uint32_t, uint32_t>> stack; // node, depth
    for (uint32_t n = skin.roots.first; n < skin.roots.end; ++n)
        stack.push_back({n, 1});
    while (!stack.empty()) {
        const auto [n, depth] = stack.back();
        stack.pop_back();
        // A node pushed twice is caught when it is popped the second time. This happens for a
        // shared child, a cycle or a repeated root.
        if (seen[n] || depth > kMaxNodeDepth) {
            KLOG(kLogError, "gscene node %u is reached twice or nests deeper than %u\n", n, kMaxNodeDepth);
            return false;
        }
        seen[n] = 1;
        const cGSceneRange& children = s.nodes[n].children;
        // Children are range-checked before they are pushed, so every popped index lies inside the
        // nodes, and so does every index into seen.
        if (!CheckRange("node", n, children, s.nodes.size()))
            return false;
        for (uint32_t c = children.first; c < children.end; ++c)
            stack.push_back({c, depth + 1});
    }
    // Channel keys are indexed like the mesh's key values.
    const uint32_t keyCount = mesh.keys.Count();
    for (uint32_t c = skin.channels.first; c < skin.channels.end; ++c) {
        const cGSceneSkinChannel& channel = s.skinChannels[c];
        const cGSceneRange* ranges[3] = {&channel.scales, &channel.rotations, &channel.translations};
        const size_t sizes[3] = {s.vectors3.size(), s.vectors4.size(), s.vectors3.size()};
        for (int k = 0; k < 3; ++k) {
            if (!CheckRange("skin channel", c, *ranges[k], sizes[k]))
                return false;
            // An empty channel is allowed. Otherwise it needs at least one value per key: with 10
            // mesh keys, 4 rotations fail and 0 pass.
            if (ranges[k]->Count() > 0 && ranges[k]->Count() < keyCount) {
                KLOG(kLogError, "gscene skin channel %u has %u keys, its mesh %u\n", c, ranges[k]->Count(), keyCount);
                return false;
            }
        }
    }
    return true;
}

bool cGSceneData::ReadBuffers(cStream& stream, uint32_t position) {
    const uint64_t size = stream.GetSize();
    uint64_t at = position;
    // The buffer data starts at the layout's data position; a seek that lands elsewhere fails the
    // read.
    if (stream.Seek(int32_t(position), cStream::kSeekBegin) != position) {
        KLOG(kLogError, "gscene vertex data could not be reached\n");
        return false;
    }
    for (size_t i = 0; i < vertexBufferRecords_.size(); ++i) {
        const cGSceneVertexBufferRecord& record = vertexBufferRecords_[i];
        auto buffer = std::make_unique<cDirectXVertexBuffer>();
        // Two or more elements make a vertex declaration; otherwise the record's fvf code sets the
        // format.
        if (record.elements.Count() >= 2) {
            // A declaration, closed by its end element.
            std::vector<D3DVERTEXELEMENT9> elements(record.elements.Count());
            for (size_t e = 0; e < elements.size(); ++e) {
                const uint8_t* b = &vertexElementBytes_[(record.elements.first + e) * 8];
                // Each 8-byte element is little-endian. It holds the stream and offset as 16-bit
                // words, then type, method, usage and usage index as single bytes.
                elements[e] = {WORD(b[0] | b[1] << 8), WORD(b[2] | b[3] << 8), b[4], b[5], b[6], b[7]};
            }
            // A Direct3D declaration must end with the end element, whose stream is 0xFF.
            if (elements.back().Stream != 0xFF) {
                KLOG(kLogError, "gscene vertex buffer %u: its declaration is not closed\n", uint32_t(i));
                return false;
            }
            buffer->SetFormat(cDirectXVertexBuffer::kDeclaration, elements.data(), uint32_t(elements.size()));
        } else if (record.fvf != 0xFFFFFFFFu) {
            buffer->SetFormat(int32_t(record.fvf), nullptr, 0);
        }
        // A negative stride is taken as 0, which the next check rejects.
        const uint32_t stride = uint32_t(std::max(buffer->GetStride(), 0));
        const uint64_t bytes = uint64_t(record.vertexCount) * stride;
        // Checks the data against the file size before anything is read. For example, a buffer at
        // 1000 with 300 vertices of 32 bytes needs a file of at least 10600 bytes.
        if (stride == 0 || at + bytes > size) {
            KLOG(kLogError, "gscene vertex buffer %u (%u vertices of %u bytes) does not fit the file\n", uint32_t(i),
                 record.vertexCount, stride);
            return false;
        }
        // A buffer of zero vertices is still kept, so vertex buffer k always matches record k.
        if (record.vertexCount > 0) {
            buffer->SetCapacity(record.vertexCount);
            buffer->SetCount(record.vertexCount);
            uint8_t* bits = buffer->Lock(0, 0);
            if (!bits) {
                KLOG(kLogError, "gscene vertex buffer %u could not be locked\n", uint32_t(i));
                return false;
            }
            // Reads straight into the locked memory. Unlock comes before the size check so a
            // failed read does not leave the buffer locked.
            const uint32_t read = stream.Read(bits, uint32_t(bytes));
            buffer->Unlock();
            if (read != bytes) {
                KLOG(kLogError, "gscene vertex buffer %u could not be read\n", uint32_t(i));
                return false;
            }
        }
        // Buffers lie back to back: vertex buffers first, then index buffers.
        at += bytes;
        vertexBuffers_.push_back(std::move(buffer));
    }
    for (size_t i = 0; i < indexCounts_.size(); ++i) {
        const uint32_t count = indexCounts_[i];
        // Indices are 16 bits, 2 bytes each.
        const uint64_t bytes = uint64_t(count) * 2;
        if (at + bytes > size) {
            KLOG(kLogError, "gscene index buffer %u (%u indices) does not fit the file\n", uint32_t(i), count);
            return false;
        }
        auto buffer = std::make_unique<cDirectXIndexBuffer>();
        if (count > 0) {
            buffer->SetCapacity(count);
            buffer->SetCount(count);
            uint16_t* bits = buffer->Lock(0, 0);
            if (!bits) {
                KLOG(kLogError, "gscene index buffer %u could not be locked\n", uint32_t(i));
                return false;
            }
            const uint32_t read = stream.Read(bits, uint32_t(bytes));
            // Stored little-endian; the engine only runs on little-endian machines, so nothing is swapped.
            buffer->Unlock();
            if (read != bytes) {
                KLOG(kLogError, "gscene index buffer %u could not be read\n", uint32_t(i));
                return false;
            }
        }
        at += bytes;
        // One buffer per index count, in file order, so GetIndexBuffer(k) matches indexCounts_[k].
        indexBuffers_.push_back(std::move(buffer));
    }
    return true;
}

bool cGSceneData::CheckIndexValues() const {
    // Indices count from the mesh's first vertex; everyone who walks them (drawing, picking) trusts them.
    for (const cGSceneMesh& mesh : sections_.meshes) {
        // A mesh with no indices has nothing to lock or check.
        if (mesh.indices.Count() == 0)
            continue;
        // CheckMesh already checked this buffer number and the mesh's index range inside it.
        cDirectXIndexBuffer* buffer = indexBuffers_[mesh.indexBuffer].get();
        const uint16_t* indices = buffer->Lock(mesh.indices.first, mesh.indices.Count());
        if (!indices) {
            KLOG(kLogError, "gscene index buffer %u could not be locked\n", mesh.indexBuffer);
            return false;
        }
        bool fits = true;
        // Each index must name a vertex of this mesh. With 24 vertices, index 23 passes and 24
        // fails.
        for (uint32_t i = 0; i < mesh.indices.Count() && fits; ++i)
            fits = indices[i] < mesh.vertices.Count();
        // The buffer is unlocked before the result is reported, whether or not the indices fit.
        buffer->Unlock();
        if (!fits) {
            KLOG(kLogError, "gscene mesh %s indexes past its %u vertices\n", GetString(mesh.name),
                 mesh.vertices.Count());
            return false;
        }
    }
    return true;
}

const cGSceneMesh* cGSceneData::FindMesh(const std::string& name) const {
    auto found = meshMap_.find(name);
    // Null when no record of that name was read.
    return found == meshMap_.end() ? nullptr : found->second;
}

const cGSceneObjectClip* cGSceneData::FindObjectClip(const std::string& name) const {
    auto found = clipMap_.find(name);
    return found == clipMap_.end() ? nullptr : found->second;
}

const cGSceneCollisionPart* cGSceneData::FindCollisionPart(const std::string& name) const {
    auto found = collisionMap_.find(name);
    return found == collisionMap_.end() ? nullptr : found->second;
}

cDirectXVertexBuffer* cGSceneData::GetVertexBuffer(uint32_t k) const {
    // Null for a number past the last buffer.
    return k < vertexBuffers_.size() ? vertexBuffers_[k].get() : nullptr;
}

cDirectXIndexBuffer* cGSceneData::GetIndexBuffer(uint32_t k) const {
    return k < indexBuffers_.size() ? indexBuffers_[k].get() : nullptr;
}
