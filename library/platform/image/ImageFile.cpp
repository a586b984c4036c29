// Dispatch from the file signature to the reader of each kind.
#include "platform/image/ImageFile.h"

#include "platform/image/ImageCodecs.h"

namespace plat {

using namespace image_detail;

// The first test that matches wins, so a file that satisfies two tests is reported as the earlier
// kind.
std::optional<ImageFileType> DetectImageFile(std::span<const uint8_t> data) {
    // Kinds with a magic number first; TGA has none, so it is tried last with its strict header test.
    if (IsPng(data))
        return ImageFileType::Png;
    if (IsJpeg(data))
        return ImageFileType::Jpg;
    if (IsDds(data))
        return ImageFileType::Dds;
    if (IsBmp(data))
        return ImageFileType::Bmp;
    if (IsTga(data))
        return ImageFileType::Tga;
    return std::nullopt;
}

bool ReadImageInfo(std::span<const uint8_t> data, ImageInfo& info, std::string* error) {
    auto type = DetectImageFile(data);
    if (!type) {
        SetError(error, "unknown image file");
        return false;
    }
    // The reset means any field a reader leaves alone keeps its default.
    info = ImageInfo{};
    info.fileType = *type;
    switch (*type) {
    case ImageFileType::Png:
        return PngInfo(data, info, error);
    case ImageFileType::Jpg:
        return JpegInfo(data, info, error);
    case ImageFileType::Bmp:
        return BmpInfo(data, info, error);
    case ImageFileType::Tga:
        return TgaInfo(data, info, error);
    case ImageFileType::Dds:
        return DdsInfo(data, info, error);
    }
    // This is reached only for an enum value outside the listed kinds.
    return false;
}

bool DecodeImage(std::span<const uint8_t> data, DecodedImage& image, std::string* error) {
    auto type = DetectImageFile(data);
    if (!type) {
        SetError(error, "unknown image file");
        return false;
    }
    // Resetting keeps levels from an earlier call from mixing with this decode.
    image = DecodedImage{};
    image.info.fileType = *type;
    bool ok = false;
    switch (*type) {
    case ImageFileType::Png:
        ok = DecodePng(data, image, error);
        break;
    case ImageFileType::Jpg:
        ok = DecodeJpeg(data, image, error);
        break;
    case ImageFileType::Bmp:
        ok = DecodeBmp(data, image, error);
        break;
    case ImageFileType::Tga:
        ok = DecodeTga(data, image, error);
        break;
    case ImageFileType::Dds:
        ok = DecodeDds(data, image, error);
        break;
    }
    // Readers can fail after pushing levels, so the whole image is cleared. On success the type is
    // set again in case the reader replaced image.info.
    if (!ok)
        image = DecodedImage{};
    else
        image.info.fileType = *type;
    return ok;
}

} // namespace plat
