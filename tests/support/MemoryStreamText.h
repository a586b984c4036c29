// A memory stream filled from text and read back as text, for tests that compare what a writer wrote.
#pragma once

#include "framework/cMemoryStream.h"

#include <cstdint>
#include <string>

namespace testsupport {

// A stream holding the bytes, read from its start.
inline cMemoryStream StreamOf(const std::string& bytes) {
    cMemoryStream stream;
    stream.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    stream.Seek(0, cStream::kSeekBegin);
    return stream;
}

// Everything the stream holds.
inline std::string Bytes(cMemoryStream& stream) {
    return std::string(reinterpret_cast<const char*>(stream.GetData()), stream.GetSize());
}

} // namespace testsupport
