// Splitting and writing "aimg" and "jimg" containers (little-endian lengths).
#include "graphics/image/ImageContainers.h"

#include "platform/BinaryWriter.h"

bool SplitAimg(std::span<const uint8_t> data, cImageContainerParts& parts) {
    parts = {};
    if (data.size() < 4)
        return false;
    const uint64_t colourLength = plat::LoadLe32(data.data());
    // The length is compared with the bytes after the length field rather than added to anything,
    // so a huge length cannot wrap; the 64-bit type keeps 8 + colourLength exact below.
    if (colourLength > data.size() - 4)
        return false;
    parts.colour = data.subspan(4, size_t(colourLength));
    // Example: 12 bytes with L1 = 3 give colour bytes 4-6, skip bytes 7-10 and leave alpha as byte
    // 11; with 10 bytes only 3 remain, so alpha stays empty.
    if (data.size() - 4 - colourLength >= 4)
        parts.alpha = data.subspan(size_t(8 + colourLength));
    return true;
}

void WriteAimg(std::span<const uint8_t> colour, std::span<const uint8_t> alpha, std::vector<uint8_t>& out) {
    plat::BinaryWriter writer;
    writer.U32(uint32_t(colour.size()));
    writer.Bytes(colour);
    writer.U32(uint32_t(alpha.size()));
    writer.Bytes(alpha);
    out = writer.Take();
}

bool SplitJimg(std::span<const uint8_t> data, cImageContainerParts& parts) {
    parts = {};
    if (data.size() < 4)
        return false;
    const uint64_t colourLength = plat::LoadLe32(data.data());
    // The second length field must fit after the colour image before it is read.
    if (colourLength > data.size() - 4 || data.size() - 4 - colourLength < 4)
        return false;
    const uint64_t alphaLength = plat::LoadLe32(data.data() + 4 + colourLength);
    if (alphaLength > data.size() - 8 - colourLength)
        return false;
    parts.colour = data.subspan(4, size_t(colourLength));
    parts.alpha = data.subspan(size_t(8 + colourLength), size_t(alphaLength));
    return true;
}

void WriteJimg(std::span<const uint8_t> colour, std::span<const uint8_t> alpha, std::vector<uint8_t>& out) {
    // The jimg layout matches aimg: the length WriteAimg puts in the skipped bytes is the one
    // SplitJimg reads.
    WriteAimg(colour, alpha, out);
}
