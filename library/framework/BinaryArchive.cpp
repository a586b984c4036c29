// Writers and checked readers of the binary archive layout.
#include "framework/BinaryArchive.h"

#include "framework/cLog.h"
#include "platform/BinaryWriter.h"

#include <cstring>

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
    WriteInt32(stream, static_cast<int32_t>(text.size()));
    if (!text.empty())
        stream.Write(text.data(), static_cast<uint32_t>(text.size()));
}

void WriteWideString(cStream& stream, const std::u16string& text) {
    WriteInt32(stream, static_cast<int32_t>(text.size()));
    plat::BinaryWriter units;
    for (char16_t unit : text)
        units.U16(unit);
    if (units.Size() > 0)
        stream.Write(units.Data().data(), static_cast<uint32_t>(units.Size()));
}

void WriteIntVector(cStream& stream, const std::vector<int32_t>& values) {
    WriteInt32(stream, static_cast<int32_t>(values.size()));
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
    return position < size ? size - position : 0;
}

bool ReadUInt32(cStream& stream, uint32_t& value) {
    uint8_t bytes[4];
    if (stream.Read(bytes, 4) != 4) {
        value = 0;
        KLOG(kLogError, "value read past the end of the data");
        return false;
    }
    value = plat::LoadLe32(bytes);
    return true;
}

bool ReadCount(cStream& stream, uint32_t itemSize, uint32_t& count) {
    if (!ReadUInt32(stream, count))
        return false;
    if (uint64_t(count) * itemSize > BytesLeft(stream)) {
        KLOG(kLogError, "count %u larger than the data left", count);
        return false;
    }
    return true;
}

bool ReadBool(cStream& stream, bool& value) {
    uint8_t byte = 0;
    value = false;
    if (stream.Read(&byte, 1) != 1) {
        KLOG(kLogError, "Archive read past the end of the stream");
        return false;
    }
    value = byte != 0;
    return true;
}

bool ReadString(cStream& stream, std::string& text) {
    text.clear();
    uint32_t length;
    if (!ReadCount(stream, 1, length))
        return false;
    text.resize(length);
    if (length > 0 && stream.Read(text.data(), length) != length) {
        text.clear();
        KLOG(kLogError, "Archive read past the end of the stream");
        return false;
    }
    return true;
}

bool ReadWideString(cStream& stream, std::u16string& text) {
    text.clear();
    uint32_t length;
    if (!ReadCount(stream, 2, length))
        return false;
    std::vector<uint8_t> bytes(static_cast<size_t>(length) * 2);
    if (length > 0 && stream.Read(bytes.data(), length * 2) != length * 2) {
        KLOG(kLogError, "Archive read past the end of the stream");
        return false;
    }
    text.resize(length);
    for (uint32_t i = 0; i < length; ++i)
        text[i] = static_cast<char16_t>(plat::LoadLe16(&bytes[2 * i]));
    return true;
}

bool ReadStringVector(cStream& stream, std::vector<std::string>& list) {
    list.clear();
    uint32_t count;
    // Every string brings at least its 4-byte length.
    if (!ReadCount(stream, 4, count))
        return false;
    list.resize(count);
    for (std::string& text : list) {
        if (!ReadString(stream, text)) {
            list.clear();
            return false;
        }
    }
    return true;
}
