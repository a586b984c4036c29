// The "gscene" writer, and reading a loaded scene back into writable content.
#include "graphics/mesh/GSceneWriter.h"

#include "graphics/directx/cDirectXIndexBuffer.h"
#include "graphics/directx/cDirectXVertexBuffer.h"
#include "graphics/mesh/cGSceneData.h"
#include "platform/BinaryWriter.h"

#include <bit>
#include <cstring>

namespace gscene {
namespace {

// The writer with the gscene records' composite fields.
class Bytes {
public:
    void U32(uint32_t v) { writer.U32(v); }
    void U16(uint16_t v) { writer.U16(v); }
    void F32(float v) { writer.F32(v); }
    // Eight bytes, first then end, the form every range field of every record and table takes in
    // the file.
    void Range(const cGSceneRange& r) {
        U32(r.first);
        U32(r.end);
    }
    void Vector3(const cVector3& v) {
        F32(v.x);
        F32(v.y);
        F32(v.z);
    }
    // Twenty-four bytes: the minimum corner's three floats, then the maximum's.
    void Box(const cBoundingBox& b) {
        Vector3(b.min);
        Vector3(b.max);
    }
    // Copies the bytes as they are, with no byte order applied; used for the vertex elements'
    // single-byte fields, the blob, the finished sections and tables, and the vertex blocks.
    void Raw(const void* data, size_t n) { writer.Bytes({static_cast<const uint8_t*>(data), n}); }
    size_t Size() const { return writer.Size(); }
    const std::vector<uint8_t>& Data() const { return writer.Data(); }
    std::vector<uint8_t> Take() { return writer.Take(); }

private:
    plat::BinaryWriter writer;
};

// The bytes of one section, record after record.
std::vector<uint8_t> SectionBytes(const GSceneContent& c, int section, const std::vector<uint32_t>& stringOffsets) {
    const cGSceneSections& s = c.sections;
    Bytes b;
    // Each case writes one record's fields in file order, and their sum must equal that section's
    // entry in kGSceneRecordSizes, because the header count is these bytes divided by that size: a
    // mesh is 4+4+24+8+4+4+8+8+4+8+4+8 = 88 bytes.
    switch (section) {
    // Section 0 comes from the offsets argument (the blob positions WriteGScene computed), not
    // from the records' own string offsets.
    case kGSceneStrings:
        for (uint32_t v : stringOffsets)
            b.U32(v);
        break;
    case kGSceneTextureNames:
        for (uint32_t v : s.textureNames)
            b.U32(v);
        break;
    case kGSceneMeshes:
        for (const cGSceneMesh& m : s.meshes) {
            // The owner pointer is never written; the content's placeholder goes in its place,
            // here and in object clips and collision parts.
            b.U32(c.ownerPlaceholder);
            b.U32(m.name);
            b.Box(m.box);
            b.Range(m.parts);
            b.U32(m.type);
            b.U32(m.typeIndex);
            b.Range(m.clips);
            b.Range(m.keys);
            b.U32(m.vertexBuffer);
            b.Range(m.vertices);
            b.U32(m.indexBuffer);
            b.Range(m.indices);
        }
        break;
    case kGSceneObjectClips:
        for (const cGSceneObjectClip& o : s.objectClips) {
            b.U32(c.ownerPlaceholder);
            b.U32(o.name);
            b.Range(o.keys);
            b.Range(o.translations);
            b.Range(o.rotations);
            b.Range(o.scales);
            b.Range(o.colours);
        }
        break;
    case kGSceneCollisionParts:
        for (const cGSceneCollisionPart& p : s.collisionParts) {
            b.U32(c.ownerPlaceholder);
            b.U32(p.unread);
            b.U32(p.name);
            b.U32(p.kind);
            b.Box(p.box);
            b.Range(p.points);
            b.U32(p.unread2[0]);
            b.U32(p.unread2[1]);
        }
        break;
    case kGSceneShorts:
        for (uint16_t v : s.shorts)
            b.U16(v);
        break;
    case kGSceneKeyValues:
        for (float v : s.keyValues)
            b.F32(v);
        break;
    case kGSceneParts:
        for (const cGScenePart& p : s.parts) {
            b.U32(p.firstIndex);
            b.U32(p.primitiveCount);
            b.Range(p.addressModes);
            b.Range(p.textureNames);
        }
        break;
    case kGSceneAddressModes:
        for (const cGSceneAddressMode& a : s.addressModes) {
            b.U32(a.u);
            b.U32(a.v);
        }
        break;
    case kGSceneVectors2:
        for (const cGSceneVector2& v : s.vectors2) {
            b.F32(v.u);
            b.F32(v.v);
        }
        break;
    case kGSceneVectors3:
        for (const cVector3& v : s.vectors3)
            b.Vector3(v);
        break;
    case kGSceneVectors4:
        for (const cVector4& v : s.vectors4) {
            b.F32(v.x);
            b.F32(v.y);
            b.F32(v.z);
            b.F32(v.w);
        }
        break;
    case kGSceneMeshClips:
        for (const cGSceneMeshClip& m : s.meshClips) {
            b.U32(m.name);
            b.F32(m.firstKey);
            b.F32(m.lastKey);
            b.F32(m.length);
            b.U32(m.flags);
        }
        break;
    case kGSceneFlipbooks:
        for (const cGSceneFlipbook& f : s.flipbooks) {
            b.F32(f.cellWidth);
            b.F32(f.cellHeight);
            b.U32(f.frameCount);
            b.U32(f.columns);
        }
        break;
    case kGSceneMorphSets:
        for (const cGSceneRange& r : s.morphSets)
            b.Range(r);
        break;
    case kGSceneSkins:
        for (const cGSceneSkin& k : s.skins) {
            b.U32(k.unread[0]);
            b.U32(k.unread[1]);
            b.Range(k.bones);
            b.Range(k.roots);
            b.Range(k.channels);
        }
        break;
    case kGSceneMorphKeyRanges:
        for (const cGSceneRange& r : s.morphKeyRanges)
            b.Range(r);
        break;
    case kGSceneMorphChannels:
        for (const cGSceneMorphChannel& m : s.morphChannels) {
            b.U32(m.element);
            b.U32(m.firstKeyRange);
            b.U32(m.unread);
        }
        break;
    case kGSceneSkinChannels:
        for (const cGSceneSkinChannel& k : s.skinChannels) {
            b.U32(k.nodeKey);
            b.Range(k.scales);
            b.Range(k.rotations);
            b.Range(k.translations);
        }
        break;
    case kGSceneNodes:
        for (const cGSceneNode& n : s.nodes) {
            b.U32(n.key);
            b.U32(n.bone);
            b.Vector3(n.bindScale);
            b.Vector3(n.bindTranslation);
            b.F32(n.bindRotation.x);
            b.F32(n.bindRotation.y);
            b.F32(n.bindRotation.z);
            b.F32(n.bindRotation.w);
            b.Range(n.children);
        }
        break;
    case kGSceneBones:
        // With the 76-byte record size, name and range take 12 bytes and the matrix the other 64,
        // written row after row.
        for (const cGSceneBone& bone : s.bones) {
            b.U32(bone.name);
            b.Range(bone.influences);
            for (const auto& row : bone.offset.m)
                for (float v : row)
                    b.F32(v);
        }
        break;
    case kGSceneInfluences:
        for (const cGSceneInfluence& i : s.influences) {
            b.U32(i.vertex);
            b.F32(i.weight);
        }
        break;
    // An index outside the sections yields no bytes.
    default:
        break;
    }
    return b.Take();
}

} // namespace

// A linear search, so a repeated text returns its first index; with strings a and b, Name("b")
// gives 1, and Name("c") appends c and gives 2.
uint32_t GSceneContent::Name(const std::string& text) {
    for (size_t i = 0; i < strings.size(); ++i)
        if (strings[i] == text)
            return uint32_t(i);
    strings.push_back(text);
    return uint32_t(strings.size() - 1);
}

std::vector<uint8_t> WriteGScene(const GSceneContent& c) {
    std::vector<uint8_t> blob;
    std::vector<uint32_t> offsets;
    // Each string is stored with a closing zero byte, and its offset is where its first byte lies:
    // strings ab and c give offsets 0 and 3 and a 5-byte blob.
    for (const std::string& s : c.strings) {
        offsets.push_back(uint32_t(blob.size()));
        blob.insert(blob.end(), s.begin(), s.end());
        blob.push_back(0);
    }
    std::vector<uint8_t> sections[kGSceneSectionCount];
    // Section offsets count from the start of the blob, and the first section follows it directly,
    // so the blob's size is the first offset.
    uint32_t at = uint32_t(blob.size());
    uint32_t offsetOf[kGSceneSectionCount];
    for (int i = 0; i < kGSceneSectionCount; ++i) {
        sections[i] = SectionBytes(c, i, offsets);
        offsetOf[i] = at;
        at += uint32_t(sections[i].size());
    }
    // The three trailing tables are built in memory first, because the header needs their sizes
    // before any of them is written.
    Bytes tables[3];
    for (const cGSceneVertexBufferRecord& v : c.vertexBuffers) {
        tables[0].U32(v.fvf);
        tables[0].Range(v.elements);
        tables[0].U32(v.vertexCount);
    }
    for (uint32_t n : c.indexCounts)
        tables[1].U32(n);
    // Eight bytes per element: the two 16-bit fields go through the writer, and the four
    // single-byte fields are written raw.
    for (const D3DVERTEXELEMENT9& e : c.elements) {
        tables[2].U16(e.Stream);
        tables[2].U16(e.Offset);
        tables[2].Raw(&e.Type, 1);
        tables[2].Raw(&e.Method, 1);
        tables[2].Raw(&e.Usage, 1);
        tables[2].Raw(&e.UsageIndex, 1);
    }

    // Header: reserved[0], blob offset and size, 22 section offset-count pairs, 3 table pairs,
    // reserved[1] and reserved[2], which makes 55 words or 220 bytes.
    Bytes file;
    file.U32(c.reserved[0]);
    file.U32(0); // the blob lies at the base
    file.U32(uint32_t(blob.size()));
    for (int i = 0; i < kGSceneSectionCount; ++i) {
        // The count is bytes over record size; an empty section gets offset 0 rather than its
        // position.
        const uint32_t count = uint32_t(sections[i].size() / kGSceneRecordSizes[i]);
        file.U32(count ? offsetOf[i] : 0);
        file.U32(count);
    }
    // Table offsets count from the end of the last section, so they restart at 0 and advance by
    // each table's bytes; empty tables add nothing.
    uint32_t tableAt = 0;
    for (int i = 0; i < 3; ++i) {
        const uint32_t count = uint32_t(tables[i].Size() / kGSceneTableRecordSizes[i]);
        file.U32(count ? tableAt : 0);
        file.U32(count);
        tableAt += uint32_t(tables[i].Size());
    }
    file.U32(c.reserved[1]);
    file.U32(c.reserved[2]);
    file.Raw(blob.data(), blob.size());
    for (const auto& s : sections)
        file.Raw(s.data(), s.size());
    for (const Bytes& t : tables)
        file.Raw(t.Data().data(), t.Size());
    // Vertex blocks and then index blocks follow the tables with no gap and have no header entry;
    // indices go out as 16-bit values through the writer.
    for (const auto& v : c.vertexData)
        file.Raw(v.data(), v.size());
    for (const auto& i : c.indexData)
        for (uint16_t index : i)
            file.U16(index);
    return file.Take();
}

GSceneContent ContentOf(const cGSceneData& data) {
    GSceneContent c;
    // Three 32-bit reserved words, copied as 12 raw bytes.
    std::memcpy(c.reserved, data.GetReserved(), sizeof(c.reserved));
    // ownerPlaceholder is not set here, so a rewritten file carries 0 in every owner field.
    c.sections = data.GetSections();
    // One string per string offset, looked up by index; the offsets are then cleared because
    // WriteGScene rebuilds section 0 from the strings.
    for (size_t i = 0; i < c.sections.stringOffsets.size(); ++i)
        c.strings.push_back(data.GetString(uint32_t(i)));
    c.sections.stringOffsets.clear();
    c.vertexBuffers = data.GetVertexBufferRecords();
    c.indexCounts = data.GetIndexCounts();
    const std::vector<uint8_t>& elements = data.GetVertexElementBytes();
    // Each 8-byte element is decoded with its 16-bit fields in little-endian order, then Type,
    // Method, Usage and UsageIndex as single bytes; a tail shorter than 8 bytes is dropped.
    for (size_t at = 0; at + 8 <= elements.size(); at += 8) {
        const uint8_t* e = &elements[at];
        c.elements.push_back({WORD(e[0] | e[1] << 8), WORD(e[2] | e[3] << 8), e[4], e[5], e[6], e[7]});
    }
    for (uint32_t k = 0; k < data.GetVertexBufferCount(); ++k) {
        cDirectXVertexBuffer* buffer = data.GetVertexBuffer(k);
        // The size is vertex count times stride; an empty buffer is not locked but still gets an
        // empty block, so block k stays buffer k.
        std::vector<uint8_t> bytes(size_t(buffer->GetCount()) * uint32_t(buffer->GetStride()));
        if (!bytes.empty()) {
            const uint8_t* bits = buffer->Lock(0, 0);
            std::memcpy(bytes.data(), bits, bytes.size());
            buffer->Unlock();
        }
        c.vertexData.push_back(bytes);
    }
    for (uint32_t k = 0; k < data.GetIndexBufferCount(); ++k) {
        cDirectXIndexBuffer* buffer = data.GetIndexBuffer(k);
        // The same for index buffers, at two bytes per index.
        std::vector<uint16_t> indices(buffer->GetCount());
        if (!indices.empty()) {
            const uint16_t* bits = buffer->Lock(0, 0);
            std::memcpy(indices.data(), bits, indices.size() * 2);
            buffer->Unlock();
        }
        c.indexData.push_back(indices);
    }
    return c;
}

} // namespace gscene
