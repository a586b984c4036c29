// Writers and checked readers of the binary archive layout.
#include "framework/BinaryArchive.h"

#include "framework/cLog.h"
#include "framework/cMemoryStream.h"
#include "platform/BinaryReader.h"
#include "platform/BinaryWriter.h"

#include <cstring>
#include <typeinfo>

// The cast keeps the two's-complement bits, so -1 goes out as 0xFFFFFFFF.
void WriteInt32(cStream& stream, int32_t value) {
    stream.WriteUInt32(static_cast<uint32_t>(value));
}

void WriteFloat(cStream& stream, float value) {
    stream.WriteUInt32(&value);
}

void WriteColor(cStream& stream, const cColor& color) {
    WriteFloat(stream, color.a);
    WriteFloat(stream, color.r);
    WriteFloat(stream, color.g);
    WriteFloat(stream, color.b);
}

void WriteString(cStream& stream, const std::string& text) {
    // An empty string writes only the 4-byte length 0; the data write is skipped.
    WriteInt32(stream, static_cast<int32_t>(text.size()));
    if (!text.empty())
        stream.Write(text.data(), static_cast<uint32_t>(text.size()));
}

void WriteWideString(cStream& stream, const std::u16string& text) {
    WriteInt32(stream, static_cast<int32_t>(text.size()));
    // The units are gathered first so they go out in one stream write: "abc" gives the count 3,
    // then 6 bytes.
    plat::BinaryWriter units;
    for (char16_t unit : text)
        units.U16(unit);
    if (units.Size() > 0)
        stream.Write(units.Data().data(), static_cast<uint32_t>(units.Size()));
}

void WriteIntVector(cStream& stream, const std::vector<int32_t>& values) {
    WriteInt32(stream, static_cast<int32_t>(values.size()));
    // As with wide strings, one write for all elements: {1, -2} gives the count 2, then 8 bytes.
    plat::BinaryWriter elements;
    for (int32_t value : values)
        elements.I32(value);
    if (elements.Size() > 0)
        stream.Write(elements.Data().data(), static_cast<uint32_t>(elements.Size()));
}

void WriteStringVector(cStream& stream, const std::vector<std::string>& list) {
    WriteInt32(stream, static_cast<int32_t>(list.size()));
    for (const std::string& text : list)
        WriteString(stream, text);
}

cVector3 ByteSwapVector3(const cVector3& v) {
    // memcpy moves the bits between float and integer without reinterpreting a pointer; the bswap
    // reverses the 4 bytes.
    const auto swap = [](float value) {
        uint32_t bits;
        std::memcpy(&bits, &value, 4);
        bits = __builtin_bswap32(bits);
        float swapped;
        std::memcpy(&swapped, &bits, 4);
        return swapped;
    };
    return {swap(v.x), swap(v.y), swap(v.z)};
}

void WriteMatrix4x3(cStream& stream, const cMatrix& matrix) {
    for (const auto& row : matrix.m) {
        cVector3 v{row[0], row[1], row[2]};
        if (g_bigEndian)
            v = ByteSwapVector3(v);
        // Written as the floats lie in memory: little-endian, or reversed above.
        const float floats[3] = {v.x, v.y, v.z};
        stream.Write(floats, sizeof(floats));
    }
}

uint32_t BytesLeft(cStream& stream) {
    const uint32_t size = stream.GetSize();
    const uint32_t position = stream.Seek(0, cStream::kSeekCurrent);
    // A position at or past the size gives 0 rather than a wrapped unsigned difference.
    return position < size ? size - position : 0;
}

bool ReadUInt32(cStream& stream, uint32_t& value) {
    uint8_t bytes[4];
    if (stream.Read(bytes, 4) != 4) {
        value = 0;
        KLOG(kLogError, "value read past the end of the data");
        return false;
    }
    value = plat::BinaryReader(bytes, 4).U32();
    return true;
}

bool ReadCount(cStream& stream, uint32_t itemSize, uint32_t& count) {
    if (!ReadUInt32(stream, count))
        return false;
    // The product is taken in 64 bits: a count of 0x40000000 with itemSize 4 is 2^32 and would
    // wrap to 0 in 32 bits, passing the check.
    if (uint64_t(count) * itemSize > BytesLeft(stream)) {
        KLOG(kLogError, "count %u larger than the data left", count);
        return false;
    }
    return true;
}

bool ReadBool(cStream& stream, bool& value) {
    // The bounded reader takes one byte, and ReadThroughReader leaves the stream just after it.
    return ReadThroughReader(stream, [&](plat::BinaryReader& reader) { return ReadBool(reader, value); });
}

bool ReadString(cStream& stream, std::string& text) {
    return ReadThroughReader(stream, [&](plat::BinaryReader& reader) { return ReadString(reader, text); });
}

bool ReadWideString(cStream& stream, std::u16string& text) {
    return ReadThroughReader(stream, [&](plat::BinaryReader& reader) { return ReadWideString(reader, text); });
}

bool ReadStringVector(cStream& stream, std::vector<std::string>& list) {
    return ReadThroughReader(stream, [&](plat::BinaryReader& reader) { return ReadStringVector(reader, list); });
}

bool ReadBool(plat::BinaryReader& reader, bool& value) {
    value = reader.U8() != 0;
    if (!reader.Ok()) {
        KLOG(kLogError, "Archive read past the end of the stream");
        return false;
    }
    return true;
}

bool ReadCount(plat::BinaryReader& reader, uint32_t itemSize, uint32_t& count) {
    // Only the first failure is logged: a reader that had already failed returns false quietly, so
    // one damaged field gives one log line.
    const bool wasOk = reader.Ok();
    count = reader.Count(itemSize);
    if (!reader.Ok()) {
        if (wasOk)
            KLOG(kLogError, "count larger than the data left");
        return false;
    }
    return true;
}

bool ReadString(plat::BinaryReader& reader, std::string& text) {
    // Cleared first so that a failed count leaves the string empty.
    text.clear();
    uint32_t length;
    if (!ReadCount(reader, 1, length))
        return false;
    text = reader.Text(length);
    return true;
}

bool ReadWideString(plat::BinaryReader& reader, std::u16string& text) {
    text.clear();
    uint32_t length;
    // Each unit needs 2 bytes, so a length of 5 passes only with at least 10 bytes left.
    if (!ReadCount(reader, 2, length))
        return false;
    text.resize(length);
    // The count check above already bounded the length, so these reads stay inside the data.
    for (char16_t& unit : text)
        unit = static_cast<char16_t>(reader.U16());
    return true;
}

bool ReadStringVector(plat::BinaryReader& reader, std::vector<std::string>& list) {
    list.clear();
    // Every string brings at least its 4-byte length.
    uint32_t count;
    if (!ReadCount(reader, 4, count))
        return false;
    // The check bounds the resize: with 100 bytes left, at most 25 strings are made.
    list.resize(count);
    for (std::string& text : list) {
        if (!ReadString(reader, text)) {
            // A failure partway leaves an empty list, not a half-filled one.
            list.clear();
            return false;
        }
    }
    return true;
}

bool ReadThroughReader(cStream& stream, const std::function<bool(plat::BinaryReader&)>& read) {
    // The start is kept so that the stream can be placed after exactly the bytes the reader used.
    const uint32_t position = stream.Seek(0, cStream::kSeekCurrent);
    const uint32_t left = BytesLeft(stream);
    std::vector<uint8_t> copy;
    const uint8_t* bytes = nullptr;
    size_t size = 0;
    // The match is on the exact type: a class derived from cMemoryStream takes the copying path.
    if (typeid(stream) == typeid(cMemoryStream)) {
        // The reader works on the memory stream's own buffer, with no copy.
        bytes = static_cast<cMemoryStream&>(stream).GetData() + position;
        size = left;
    } else if (left > 0) {
        copy.resize(left);
        // The size is what Read returned, which may be less than left.
        size = stream.Read(copy.data(), left);
        bytes = copy.data();
    }
    plat::BinaryReader reader(bytes, size);
    const bool ok = read(reader);
    // The copying path has read the stream to its end, so this seek puts it back: from position 10
    // with 6 bytes used, the stream stands at 16.
    stream.Seek(static_cast<int32_t>(position + reader.Position()), cStream::kSeekBegin);
    return ok;
}
