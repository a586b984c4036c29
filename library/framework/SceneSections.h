// Readers of the record sections that the compiled scene files and the binary 3D scene files share: a section is
// {offset from a base position, record count}, read in one piece after its bounds were checked against the stream.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

class cStream;

// Where a section lies: its byte offset from the base position and its number of records.
struct cSectionEntry {
    uint32_t offset = 0;
    uint32_t count = 0;
};

// A 32-byte record as eight little-endian words (floats are read back with std::bit_cast).
using cRecord32 = std::array<uint32_t, 8>;

// The raw bytes of count records of recordSize bytes at base + offset. Nothing is read for a count of 0. A section
// that does not lie wholly inside the stream, or a short read, fails with a log line naming the section; out is
// then empty.
bool ReadSectionBytes(cStream& stream, uint32_t base, const cSectionEntry& entry, uint32_t recordSize,
                      std::vector<uint8_t>& out, const char* section);

// 4-byte records (string offsets, name indices, key values) as little-endian words.
bool ReadRecordSection4(std::vector<uint32_t>& records, cStream& stream, uint32_t base, const cSectionEntry& entry,
                        const char* section);
// 32-byte records (scene clips, skins).
bool ReadRecordSection32(std::vector<cRecord32>& records, cStream& stream, uint32_t base, const cSectionEntry& entry,
                         const char* section);

// The little-endian word at bytes, and its writer.
inline uint32_t LoadLe32(const uint8_t* bytes) {
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}
inline void AppendLe32(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
    out.push_back(uint8_t(value >> 16));
    out.push_back(uint8_t(value >> 24));
}
