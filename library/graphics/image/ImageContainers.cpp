// Splitting and writing "aimg" and "jimg" containers (little-endian lengths).
#include "graphics/image/ImageContainers.h"

namespace {

uint32_t ReadU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void AppendU32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

void Append(std::vector<uint8_t>& out, std::span<const uint8_t> bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

} // namespace

bool SplitAimg(std::span<const uint8_t> data, cImageContainerParts& parts) {
    parts = {};
    if (data.size() < 4)
        return false;
    const uint64_t colourLength = ReadU32(data.data());
    if (colourLength > data.size() - 4)
        return false;
    parts.colour = data.subspan(4, size_t(colourLength));
    if (data.size() - 4 - colourLength >= 4)
        parts.alpha = data.subspan(size_t(8 + colourLength));
    return true;
}

void WriteAimg(std::span<const uint8_t> colour, std::span<const uint8_t> alpha, std::vector<uint8_t>& out) {
    out.clear();
    AppendU32(out, uint32_t(colour.size()));
    Append(out, colour);
    AppendU32(out, uint32_t(alpha.size()));
    Append(out, alpha);
}

bool SplitJimg(std::span<const uint8_t> data, cImageContainerParts& parts) {
    parts = {};
    if (data.size() < 4)
        return false;
    const uint64_t colourLength = ReadU32(data.data());
    if (colourLength > data.size() - 4 || data.size() - 4 - colourLength < 4)
        return false;
    const uint64_t alphaLength = ReadU32(data.data() + 4 + colourLength);
    if (alphaLength > data.size() - 8 - colourLength)
        return false;
    parts.colour = data.subspan(4, size_t(colourLength));
    parts.alpha = data.subspan(size_t(8 + colourLength), size_t(alphaLength));
    return true;
}

void WriteJimg(std::span<const uint8_t> colour, std::span<const uint8_t> alpha, std::vector<uint8_t>& out) {
    WriteAimg(colour, alpha, out);
}
