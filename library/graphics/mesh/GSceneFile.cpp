// Reading the raw layout of "gscene" files, and converting them for big-endian readers.
#include "graphics/mesh/GSceneFile.h"

#include "framework/cLog.h"
#include "framework/cMemoryStream.h"
#include "framework/cStream.h"
#include "platform/BinaryReader.h"
#include "platform/d3d9/d3d9.h"

#include <cstring>

namespace {

// Names for the log messages, in the same order as the section entries.
const char* const kSectionNames[kGSceneSectionCount] = {
    "strings",       "texture names", "meshes",        "object clips",   "collision parts",  "values16",
    "key values",    "parts",         "address modes", "vectors2",       "vectors3",         "vectors4",
    "mesh clips",    "flip-books",    "morph sets",    "skins",          "morph key ranges", "morph channels",
    "skin channels", "nodes",         "bones",         "bone influences"};
const char* const kTableNames[3] = {"vertex buffers", "index counts", "vertex elements"};

// A section ends at base + offset + count * recordSize; for example, base 100, offset 20 and 3
// records of 8 bytes end at 144.
uint32_t SectionEnd(uint32_t base, const cSectionEntry& entry, uint32_t recordSize) {
    // ReadSectionBytes has checked that the section lies inside the stream, whose size fits 32 bits.
    return uint32_t(uint64_t(base) + entry.offset + uint64_t(entry.count) * recordSize);
}

void Reverse4(uint8_t* bytes) {
    std::swap(bytes[0], bytes[3]);
    std::swap(bytes[1], bytes[2]);
}

void Reverse2(uint8_t* bytes) {
    std::swap(bytes[0], bytes[1]);
}

// Reverses every 4-byte word of the range [from, to) of each record.
void ReverseWords(std::vector<uint8_t>& bytes, uint32_t recordSize, uint32_t from) {
    // A trailing partial record, and a partial word at the end of a record, are left as they are.
    for (size_t record = 0; record + recordSize <= bytes.size(); record += recordSize)
        for (size_t at = record + from; at + 4 <= record + recordSize; at += 4)
            Reverse4(&bytes[at]);
}

uint32_t ElementTypeSize(int type, bool& floats) {
    // Only FLOAT1 to FLOAT4 elements are byte-swapped later; colours and other byte types are
    // copied unchanged.
    floats = type >= D3DDECLTYPE_FLOAT1 && type <= D3DDECLTYPE_FLOAT4;
    return plat::DeclTypeSize(type);
}

// Builds the chunks in the fixed order of a flexible vertex format: position and blend weights,
// normal, point size, diffuse, specular, then texture coordinates.
std::vector<cGSceneVertexChunk> LayoutFromFvf(uint32_t fvf) {
    std::vector<cGSceneVertexChunk> layout;
    auto floats = [&](uint32_t n) { layout.push_back({4 * n, true}); };
    auto raw = [&](uint32_t bytes) { layout.push_back({bytes, false}); };
    const uint32_t position = fvf & D3DFVF_POSITION_MASK;
    if (position == D3DFVF_XYZ) {
        floats(3);
    } else if (position == D3DFVF_XYZRHW || position == D3DFVF_XYZW) {
        floats(4);
    } else if (position >= D3DFVF_XYZB1 && position <= D3DFVF_XYZB5) {
        // Blend weights follow the position; a last beta holding indices is four bytes, not a float.
        const uint32_t betas = (position - D3DFVF_XYZRHW) / 2;
        const bool lastIsIndices = (fvf & (D3DFVF_LASTBETA_UBYTE4 | D3DFVF_LASTBETA_D3DCOLOR)) != 0;
        floats(3 + (lastIsIndices ? betas - 1 : betas));
        if (lastIsIndices)
            raw(4);
    }
    if (fvf & D3DFVF_NORMAL)
        floats(3);
    if (fvf & D3DFVF_PSIZE)
        floats(1);
    if (fvf & D3DFVF_DIFFUSE)
        raw(4);
    if (fvf & D3DFVF_SPECULAR)
        raw(4);
    // Each set's 2-bit format field at bit 16 + 2 * set selects 2, 3, 4 or 1 floats; at most eight
    // sets are read.
    const uint32_t sets = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    for (uint32_t set = 0; set < sets && set < 8; ++set) {
        static const uint32_t kFloats[4] = {2, 3, 4, 1};
        floats(kFloats[(fvf >> (16 + 2 * set)) & 3]);
    }
    return layout;
}

} // namespace

bool ReadGSceneLayout(cStream& stream, cGSceneFileLayout& layout) {
    uint8_t header[kGSceneHeaderSize];
    // The fixed header must be read whole before any field is trusted.
    if (stream.Read(header, kGSceneHeaderSize) != kGSceneHeaderSize) {
        KLOG(kLogError, "gscene file too short for its header (%u bytes)\n", stream.GetSize());
        return false;
    }
    plat::BinaryReader fields(header, kGSceneHeaderSize);
    // The reserved words are kept so that the conversion can write them back unchanged.
    layout.reserved[0] = fields.U32();
    layout.blobOffset = fields.U32();
    layout.blobSize = fields.U32();
    for (cSectionEntry& section : layout.sections)
        section = {fields.U32(), fields.U32()};
    for (cSectionEntry& table : layout.tables)
        table = {fields.U32(), fields.U32()};
    layout.reserved[1] = fields.U32();
    layout.reserved[2] = fields.U32();
    // All section offsets count from this position, directly behind the header.
    const uint32_t base = stream.Seek(0, cStream::kSeekCurrent);

    // end becomes the end of the last non-empty entry in reading order, not the largest end seen.
    uint32_t end = base;
    const cSectionEntry blobEntry{layout.blobOffset, layout.blobSize};
    if (!ReadSectionBytes(stream, base, blobEntry, 1, layout.blob, "string blob"))
        return false;
    if (layout.blobSize > 0)
        end = SectionEnd(base, blobEntry, 1);
    for (int i = 0; i < kGSceneSectionCount; ++i) {
        if (!ReadSectionBytes(stream, base, layout.sections[i], kGSceneRecordSizes[i], layout.sectionBytes[i],
                              kSectionNames[i]))
            return false;
        if (layout.sections[i].count > 0)
            end = SectionEnd(base, layout.sections[i], kGSceneRecordSizes[i]);
    }
    // The trailing tables are placed relative to where the sections ended, the data behind the last table.
    const uint32_t tableBase = end;
    for (int i = 0; i < 3; ++i) {
        if (!ReadSectionBytes(stream, tableBase, layout.tables[i], kGSceneTableRecordSizes[i], layout.tableBytes[i],
                              kTableNames[i]))
            return false;
        if (layout.tables[i].count > 0)
            end = SectionEnd(tableBase, layout.tables[i], kGSceneTableRecordSizes[i]);
    }
    // The vertex and index data begin where the last non-empty entry ended.
    layout.dataPosition = end;
    return true;
}

std::vector<cGSceneVertexChunk> GSceneVertexLayout(const cGSceneVertexBufferRecord& record,
                                                   const std::vector<uint8_t>& elementTable) {
    // Element records are 8 bytes, with the type byte at offset 4.
    const uint32_t elements = uint32_t(elementTable.size() / 8);
    // A range with fewer than two entries has no element before its closing one, so the vertex
    // layout comes from the FVF instead.
    if (record.elements.Count() < 2 || record.elements.end > elements)
        return LayoutFromFvf(record.fvf); // the caller has refused ranges outside the table
    std::vector<cGSceneVertexChunk> layout;
    // Every element but the closing one, in order, at running offsets.
    for (uint32_t i = record.elements.first; i + 1 < record.elements.end; ++i) {
        cGSceneVertexChunk chunk;
        chunk.size = ElementTypeSize(elementTable[size_t(i) * 8 + 4], chunk.floats);
        layout.push_back(chunk);
    }
    return layout;
}

uint32_t GSceneVertexSize(const std::vector<cGSceneVertexChunk>& layout) {
    uint32_t size = 0;
    for (const cGSceneVertexChunk& chunk : layout)
        size += chunk.size;
    return size;
}

// The whole result is built in memory and written to the output only at the end, so a failure
// leaves the output untouched.
bool ConvertGScene(cStream& input, cStream& output) {
    cGSceneFileLayout layout;
    if (!ReadGSceneLayout(input, layout)) {
        KLOG(kLogError, "gscene file could not be converted\n");
        return false;
    }
    cMemoryStream converted;
    auto put = [&](const void* bytes, size_t n) { converted.Write(bytes, uint32_t(n)); };
    auto put32 = [&](uint32_t value) {
        // Header words are written most significant byte first.
        const uint8_t bytes[4] = {uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)};
        put(bytes, 4);
    };

    put32(layout.reserved[0]);
    put32(layout.blobOffset);
    put32(layout.blobSize);
    for (const cSectionEntry& entry : layout.sections) {
        put32(entry.offset);
        put32(entry.count);
    }
    for (const cSectionEntry& entry : layout.tables) {
        put32(entry.offset);
        put32(entry.count);
    }
    put32(layout.reserved[1]);
    put32(layout.reserved[2]);
    // The string blob is copied byte for byte.
    put(layout.blob.data(), layout.blob.size());

    for (int i = 0; i < kGSceneSectionCount; ++i) {
        std::vector<uint8_t>& bytes = layout.sectionBytes[i];
        const uint32_t size = kGSceneRecordSizes[i];
        // The 16-bit section is swapped in 2-byte units rather than in words.
        if (i == kGSceneShorts) {
            for (size_t at = 0; at + 2 <= bytes.size(); at += 2)
                Reverse2(&bytes[at]);
        } else if (i == kGSceneBones) {
            // Name and influence range, then the matrix without its fourth column.
            for (size_t record = 0; record + size <= bytes.size(); record += size) {
                // Each output bone is 12 bytes of words plus a 4 x 3 matrix of 48 bytes, so this
                // section comes out shorter than it went in.
                uint8_t* r = &bytes[record];
                for (int w = 0; w < 3; ++w)
                    Reverse4(r + 4 * w);
                put(r, 12);
                for (int row = 0; row < 4; ++row)
                    for (int column = 0; column < 3; ++column) {
                        uint8_t* value = r + 12 + 16 * row + 4 * column;
                        Reverse4(value);
                        put(value, 4);
                    }
            }
            // The bone bytes were already written piece by piece, so the common write below is
            // skipped.
            continue;
        } else {
            // The owner placeholders stay as they are.
            const uint32_t keep = (i == kGSceneMeshes || i == kGSceneObjectClips) ? 4
                                  : i == kGSceneCollisionParts                    ? 8
                                                                                  : 0;
            ReverseWords(bytes, size, keep);
        }
        put(bytes.data(), bytes.size());
    }

    // Keep the little-endian records for the vertex layouts before reversing the tables.
    const std::vector<uint8_t> elementTable = layout.tableBytes[kGSceneVertexElementTable];
    std::vector<cGSceneVertexBufferRecord> vertexBuffers(layout.tables[kGSceneVertexBufferTable].count);
    for (size_t i = 0; i < vertexBuffers.size(); ++i) {
        const uint8_t* r = &layout.tableBytes[kGSceneVertexBufferTable][i * 16];
        // Each vertex buffer record is four little-endian words: a vertex count, an element range
        // and an FVF.
        vertexBuffers[i] = {plat::LoadLe32(r), {plat::LoadLe32(r + 4), plat::LoadLe32(r + 8)}, plat::LoadLe32(r + 12)};
    }
    std::vector<uint32_t> indexCounts(layout.tables[kGSceneIndexCountTable].count);
    for (size_t i = 0; i < indexCounts.size(); ++i)
        indexCounts[i] = plat::LoadLe32(&layout.tableBytes[kGSceneIndexCountTable][i * 4]);

    ReverseWords(layout.tableBytes[kGSceneVertexBufferTable], 16, 0);
    ReverseWords(layout.tableBytes[kGSceneIndexCountTable], 4, 0);
    std::vector<uint8_t>& elements = layout.tableBytes[kGSceneVertexElementTable];
    // Only the first two 16-bit fields of an element are swapped; the remaining four bytes are
    // single bytes.
    for (size_t at = 0; at + 8 <= elements.size(); at += 8) {
        Reverse2(&elements[at]);     // stream
        Reverse2(&elements[at + 2]); // offset
    }
    for (const std::vector<uint8_t>& table : layout.tableBytes)
        put(table.data(), table.size());

    // Vertex and index data, block by block, behind the tables.
    const uint64_t total = input.GetSize();
    uint64_t position = layout.dataPosition;
    if (input.Seek(int32_t(position), cStream::kSeekBegin) != position) {
        KLOG(kLogError, "gscene vertex data could not be reached\n");
        return false;
    }
    std::vector<uint8_t> block;
    for (const cGSceneVertexBufferRecord& record : vertexBuffers) {
        // Checked here so that a reversed or oversized range fails the conversion instead of
        // falling back to the FVF layout.
        if (record.elements.first > record.elements.end || record.elements.end > elementTable.size() / 8) {
            KLOG(kLogError, "gscene vertex elements %u..%u lie outside their table\n", record.elements.first,
                 record.elements.end);
            return false;
        }
        const std::vector<cGSceneVertexChunk> chunks = GSceneVertexLayout(record, elementTable);
        const uint32_t vertexSize = GSceneVertexSize(chunks);
        // Taken in 64 bits so that a large vertex count cannot wrap before the size check.
        const uint64_t bytes = uint64_t(record.vertexCount) * vertexSize;
        if (position + bytes > total) {
            KLOG(kLogError, "gscene vertex data (%u vertices of %u bytes) runs past the file\n", record.vertexCount,
                 vertexSize);
            return false;
        }
        block.resize(size_t(bytes));
        if (input.Read(block.data(), uint32_t(bytes)) != bytes) {
            KLOG(kLogError, "gscene vertex data could not be read\n");
            return false;
        }
        position += bytes;
        // Float chunks are swapped word by word and raw chunks are skipped; a vertex size of 0
        // gives an empty block, so this loop does not run.
        for (size_t vertex = 0; vertex < block.size(); vertex += vertexSize) {
            size_t at = vertex;
            for (const cGSceneVertexChunk& chunk : chunks) {
                if (chunk.floats)
                    for (uint32_t f = 0; f < chunk.size; f += 4)
                        Reverse4(&block[at + f]);
                at += chunk.size;
            }
        }
        put(block.data(), block.size());
    }
    for (uint32_t count : indexCounts) {
        // Indices are 16 bits each.
        const uint64_t bytes = uint64_t(count) * 2;
        if (position + bytes > total) {
            KLOG(kLogError, "gscene index data (%u indices) runs past the file\n", count);
            return false;
        }
        block.resize(size_t(bytes));
        if (input.Read(block.data(), uint32_t(bytes)) != bytes) {
            KLOG(kLogError, "gscene index data could not be read\n");
            return false;
        }
        position += bytes;
        for (size_t at = 0; at < block.size(); at += 2)
            Reverse2(&block[at]);
        put(block.data(), block.size());
    }
    // Reached only once every block has been read and converted.
    output.Write(converted.GetData(), converted.GetSize());
    return true;
}
