// Readers of the record sections that the compiled scene files and the binary 3D scene files share: a section is
// {offset from a base position, record count}, read in one piece after its bounds were checked against the stream.
#pragma once

#include <cstdint>
#include <vector>

class cStream;

// Where a section lies: its byte offset from the base position and its number of records.
struct cSectionEntry {
    uint32_t offset = 0;
    uint32_t count = 0;
};

// The raw bytes of count records of recordSize bytes at base + offset. Nothing is read for a count of 0. A section
// that does not lie wholly inside the stream, or a short read, fails with a log line naming the section; out is
// then empty.
bool ReadSectionBytes(cStream& stream, uint32_t base, const cSectionEntry& entry, uint32_t recordSize,
                      std::vector<uint8_t>& out, const char* section);
