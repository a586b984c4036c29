// The binary archive: the byte layout of the engine's own binary files, as free operations on any cStream.
// Little-endian; while g_bigEndian (cStream.h) is set the writers reverse each 4-byte count, length, integer
// and float (the pack builder's "-reorder"); readers never reverse anything.
#pragma once

#include "framework/cColor.h"
#include "framework/cMatrix.h"
#include "framework/cStream.h"
#include "framework/cVector3.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace plat {
class BinaryReader;
}

void WriteInt32(cStream& stream, int32_t value);
void WriteFloat(cStream& stream, float value);
// Four floats: alpha, red, green, blue.
void WriteColor(cStream& stream, const cColor& color);
// Length in bytes, then the bytes, no terminator.
void WriteString(cStream& stream, const std::string& text);
// Length in UTF-16 units, then the units little-endian; only the length follows g_bigEndian.
void WriteWideString(cStream& stream, const std::u16string& text);
// Count, then the elements little-endian; only the count follows g_bigEndian.
void WriteIntVector(cStream& stream, const std::vector<int32_t>& values);
// Count, then each string as WriteString writes it.
void WriteStringVector(cStream& stream, const std::vector<std::string>& list);
inline void WriteStringList(cStream& stream, const std::vector<std::string>& list) {
    WriteStringVector(stream, list);
}
// The first three floats of each of the four rows (48 bytes).
void WriteMatrix4x3(cStream& stream, const cMatrix& matrix);
// A copy whose three floats each have their bytes reversed.
cVector3 ByteSwapVector3(const cVector3& v);

// The readers check every length and count against the bytes left in the stream before they allocate or read.
// A failed read returns false with a logged error and leaves a defined value: false, an empty string, an empty
// list.
bool ReadBool(cStream& stream, bool& value);

// Bytes from the stream's position to its end.
uint32_t BytesLeft(cStream& stream);
// A 4-byte little-endian value; false (and 0) at the end of the stream.
bool ReadUInt32(cStream& stream, uint32_t& value);
// A 4-byte count of items that take at least itemSize bytes each; false when they cannot fit in what is left.
bool ReadCount(cStream& stream, uint32_t itemSize, uint32_t& count);
bool ReadString(cStream& stream, std::string& text);
bool ReadWideString(cStream& stream, std::u16string& text);
bool ReadStringVector(cStream& stream, std::vector<std::string>& list);

// The same layout read through the bounded reader: false, with the value left empty and the reader failed, when a
// length or count runs past the bytes left.
bool ReadBool(plat::BinaryReader& reader, bool& value);
bool ReadCount(plat::BinaryReader& reader, uint32_t itemSize, uint32_t& count);
bool ReadString(plat::BinaryReader& reader, std::string& text);
bool ReadWideString(plat::BinaryReader& reader, std::u16string& text);
bool ReadStringVector(plat::BinaryReader& reader, std::vector<std::string>& list);

// Runs a reader of the bounded kind over the stream's bytes from its position; the stream then stands after the
// bytes it took. A plain memory stream is read in place; any other stream's rest is copied once.
bool ReadThroughReader(cStream& stream, const std::function<bool(plat::BinaryReader&)>& read);
