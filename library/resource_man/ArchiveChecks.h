// Reading the counts and sizes of outside data: each is checked against the bytes left in the stream before
// anything is allocated or read, so damaged data fails (with a log line) instead of overrunning.
#pragma once

#include <cstdint>

class cStream;

// Bytes from the stream's position to its end.
uint32_t BytesLeft(cStream& stream);
// A 4-byte little-endian value; false at the end of the stream.
bool ReadUInt32(cStream& stream, uint32_t& value);
// A 4-byte count of items that take at least itemSize bytes each; false when they cannot fit in what is left.
bool ReadCount(cStream& stream, uint32_t itemSize, uint32_t& count);
