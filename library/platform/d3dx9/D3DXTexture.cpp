// Textures from image files through the image readers of platform/image, converted into the device's formats.
#include "platform/d3dx9/D3DXTexture.h"

#include "platform/image/Dds.h"
#include "platform/image/ImageFile.h"
#include "platform/image/PixelLayout.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <vector>

namespace {

using plat::PixelLayout;

// Reference-counted byte block handed to callers by D3DXCreateBuffer and the DDS saver. It starts
// with one reference, which the caller owns, and the Release that brings the count to zero deletes
// it.
class Buffer final : public ID3DXBuffer {
public:
    explicit Buffer(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    ULONG AddRef() override { return refs_.fetch_add(1, std::memory_order_relaxed) + 1; }
    ULONG Release() override {
        // The release half publishes this holder's writes, and the acquire half lets whichever
        // thread reaches zero see every other holder's writes before the delete.
        ULONG left = refs_.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (left == 0)
            delete this;
        return left;
    }
    void* GetBufferPointer() override { return bytes_.data(); }
    DWORD GetBufferSize() override { return static_cast<DWORD>(bytes_.size()); }

private:
    // A private destructor means only Release can destroy a Buffer; a stack instance or an outside
    // delete does not compile.
    ~Buffer() = default;
    std::atomic<ULONG> refs_{1};
    std::vector<uint8_t> bytes_;
};

// The formats this code can write into a texture: anything else maps to Unknown. Callers use this
// as the test for a usable texture format, so L8, A8L8 and P8 come out Unknown here even though
// FileFormat reports them.
PixelLayout LayoutOf(D3DFORMAT format) {
    switch (format) {
    case D3DFMT_A8R8G8B8:
        return PixelLayout::A8R8G8B8;
    case D3DFMT_X8R8G8B8:
        return PixelLayout::X8R8G8B8;
    case D3DFMT_R8G8B8:
        return PixelLayout::R8G8B8;
    case D3DFMT_R5G6B5:
        return PixelLayout::R5G6B5;
    case D3DFMT_X1R5G5B5:
        return PixelLayout::X1R5G5B5;
    case D3DFMT_A1R5G5B5:
        return PixelLayout::A1R5G5B5;
    case D3DFMT_A4R4G4B4:
        return PixelLayout::A4R4G4B4;
    case D3DFMT_DXT1:
        return PixelLayout::Dxt1;
    case D3DFMT_DXT3:
        return PixelLayout::Dxt3;
    case D3DFMT_DXT5:
        return PixelLayout::Dxt5;
    default:
        return PixelLayout::Unknown;
    }
}

// The Direct3D format a file's pixels have, as the image information reports it.
D3DFORMAT FileFormat(PixelLayout layout) {
    switch (layout) {
    case PixelLayout::A8R8G8B8:
        return D3DFMT_A8R8G8B8;
    case PixelLayout::X8R8G8B8:
        return D3DFMT_X8R8G8B8;
    case PixelLayout::R8G8B8:
        return D3DFMT_R8G8B8;
    case PixelLayout::R5G6B5:
        return D3DFMT_R5G6B5;
    case PixelLayout::X1R5G5B5:
        return D3DFMT_X1R5G5B5;
    case PixelLayout::A1R5G5B5:
        return D3DFMT_A1R5G5B5;
    case PixelLayout::A4R4G4B4:
        return D3DFMT_A4R4G4B4;
    case PixelLayout::L8:
        return D3DFMT_L8;
    case PixelLayout::A8L8:
        return static_cast<D3DFORMAT>(51); // A8L8
    case PixelLayout::P8:
        return static_cast<D3DFORMAT>(41); // P8
    case PixelLayout::Dxt1:
        return D3DFMT_DXT1;
    case PixelLayout::Dxt3:
        return D3DFMT_DXT3;
    case PixelLayout::Dxt5:
        return D3DFMT_DXT5;
    case PixelLayout::Unknown:
        break;
    }
    return D3DFMT_UNKNOWN;
}

// The texture format a file loads into when the caller leaves the choice to the file: its own where the device
// has it, else the nearest 32-bit one.
D3DFORMAT TextureFormatForFile(PixelLayout layout) {
    // The round trip through LayoutOf asks whether the file's format is writable. For example, L8
    // gives D3DFMT_L8, LayoutOf returns Unknown, and the result is X8R8G8B8 because there is no
    // alpha to keep; A8L8 or P8 give A8R8G8B8.
    D3DFORMAT own = FileFormat(layout);
    if (LayoutOf(own) != PixelLayout::Unknown)
        return own;
    return layout == PixelLayout::L8 ? D3DFMT_X8R8G8B8 : D3DFMT_A8R8G8B8;
}

bool IsDxtFormat(D3DFORMAT format) {
    return format == D3DFMT_DXT1 || format == D3DFMT_DXT3 || format == D3DFMT_DXT5;
}

// 0 and 1 give 1, 300 gives 512, and 256 stays 256.
UINT RoundUpPow2(UINT v) {
    return v <= 1 ? 1 : std::bit_ceil(v);
}

// The number of levels needed to halve the larger side down to 1. For 640x480, bit_width(640) is
// 10: 640, 320, 160, 80, 40, 20, 10, 5, 2, 1.
UINT MaxLevels(UINT w, UINT h) {
    return static_cast<UINT>(std::bit_width(std::max(w, h)));
}

// One level as 32-bit ARGB values, row-major, width * height entries with no row padding.
struct Pixels {
    UINT width = 0;
    UINT height = 0;
    std::vector<uint32_t> argb;
};

// Each 8-bit channel is interpolated on its own and rounded to nearest by the +0.5. With t in [0,
// 1] every channel stays within 0..255 and never carries into the next. For example, 0x00 to 0xff
// at t = 0.5 gives 127.5 + 0.5, which is 0x80.
uint32_t Lerp(uint32_t a, uint32_t b, float t) {
    uint32_t out = 0;
    for (int k = 0; k < 32; k += 8) {
        float ca = float((a >> k) & 0xff), cb = float((b >> k) & 0xff);
        out |= uint32_t(ca + (cb - ca) * t + 0.5f) << k;
    }
    return out;
}

// The image into a width x height area: unfiltered, it stays at the top-left unscaled (clipped when larger) and the
// rest is transparent black; filtered, it is scaled to fill the area (point or bilinear).
Pixels Place(const plat::ImageLevel& src, UINT width, UINT height, DWORD filter) {
    // The area starts zeroed, so whatever the copied image does not cover stays transparent black.
    Pixels out{width, height, std::vector<uint32_t>(size_t(width) * height, 0)};
    // Only the low byte picks the filter; flag bits such as D3DX_FILTER_DITHER are ignored.
    DWORD kind = filter & 0xff;
    bool sameSize = src.width == width && src.height == height;
    // A filter of 0 also takes the unscaled copy, even though its low byte is not
    // D3DX_FILTER_NONE.
    if (sameSize || kind == D3DX_FILTER_NONE || filter == 0) {
        // Only the overlap of the image and the area is copied, so a larger image is clipped at
        // the right and bottom.
        UINT w = std::min(width, src.width), h = std::min(height, src.height);
        for (UINT y = 0; y < h; ++y)
            std::memcpy(out.argb.data() + size_t(y) * width, src.pixels.data() + size_t(y) * src.width,
                        w * sizeof(uint32_t));
        return out;
    }
    // Source texels per destination pixel: 512 source to 256 destination gives 2.
    float sx = float(src.width) / float(width), sy = float(src.height) / float(height);
    for (UINT y = 0; y < height; ++y)
        for (UINT x = 0; x < width; ++x) {
            // Destination pixel centres are mapped to source coordinates. With x = 0 and sx = 2,
            // fx = 0.5, halfway between texels 0 and 1.
            float fx = (float(x) + 0.5f) * sx - 0.5f, fy = (float(y) + 0.5f) * sy - 0.5f;
            uint32_t v;
            if (kind == D3DX_FILTER_POINT) {
                // Point sampling truncates the scaled centre: with x = 0 and sx = 2 this gives
                // 1.0, so texel 1. The min keeps float rounding from passing the last texel.
                UINT px = std::min(src.width - 1, UINT((float(x) + 0.5f) * sx));
                UINT py = std::min(src.height - 1, UINT((float(y) + 0.5f) * sy));
                v = src.pixels[size_t(py) * src.width + px];
            } else {
                // When enlarging, fx can be negative; with sx = 0.5, x = 0 gives -0.25. The clamp
                // repeats the edge texels.
                fx = std::clamp(fx, 0.0f, float(src.width - 1));
                fy = std::clamp(fy, 0.0f, float(src.height - 1));
                UINT x0 = UINT(fx), y0 = UINT(fy);
                UINT x1 = std::min(x0 + 1, src.width - 1), y1 = std::min(y0 + 1, src.height - 1);
                auto at = [&](UINT px, UINT py) { return src.pixels[size_t(py) * src.width + px]; };
                v = Lerp(Lerp(at(x0, y0), at(x1, y0), fx - float(x0)), Lerp(at(x0, y1), at(x1, y1), fx - float(x0)),
                         fy - float(y0));
            }
            out.argb[size_t(y) * width + x] = v;
        }
    return out;
}

// Place of a level no longer needed: a level of the size asked is taken as it is, without a copy (a full-screen
// image is megabytes).
Pixels Place(plat::ImageLevel&& src, UINT width, UINT height, DWORD filter) {
    // The buffer size is checked as well, so only a level whose pixels exactly fill the area is
    // moved; any other level takes the copying overload. After a move, the source level's pixels
    // are empty, but its blocks are untouched.
    if (src.width == width && src.height == height && src.pixels.size() == size_t(width) * height)
        return Pixels{width, height, std::move(src.pixels)};
    return Place(static_cast<const plat::ImageLevel&>(src), width, height, filter);
}

// The next smaller mip level: the mean of each 2x2 block (edges repeat).
Pixels HalfSize(const Pixels& src) {
    // Sizes halve rounding down, with a minimum of 1: 5x1 gives 2x1. The min clamps below repeat
    // an edge only when that source side is 1.
    Pixels out{std::max(1u, src.width / 2), std::max(1u, src.height / 2), {}};
    out.argb.resize(size_t(out.width) * out.height);
    for (UINT y = 0; y < out.height; ++y)
        for (UINT x = 0; x < out.width; ++x) {
            UINT x0 = std::min(x * 2, src.width - 1), x1 = std::min(x * 2 + 1, src.width - 1);
            UINT y0 = std::min(y * 2, src.height - 1), y1 = std::min(y * 2 + 1, src.height - 1);
            uint32_t p[4] = {src.argb[size_t(y0) * src.width + x0], src.argb[size_t(y0) * src.width + x1],
                             src.argb[size_t(y1) * src.width + x0], src.argb[size_t(y1) * src.width + x1]};
            uint32_t v = 0;
            for (int k = 0; k < 32; k += 8) {
                uint32_t sum = 0;
                for (uint32_t q : p)
                    sum += (q >> k) & 0xff;
                // The +2 rounds the mean of four to nearest: a sum of 5 gives 7 / 4 = 1.
                v |= ((sum + 2) / 4) << k;
            }
            out.argb[size_t(y) * out.width + x] = v;
        }
    return out;
}

void FillInfo(const plat::ImageInfo& image, D3DXIMAGE_INFO* info) {
    // The info record is optional for callers, so a null pointer is skipped.
    if (!info)
        return;
    info->Width = image.width;
    info->Height = image.height;
    info->Depth = 1;
    info->MipLevels = image.mipLevels;
    info->Format = FileFormat(image.layout);
    info->ResourceType = D3DRTYPE_TEXTURE;
    // The reader's file type number is cast straight to the enum, so the two numberings must
    // agree.
    info->ImageFileFormat = static_cast<D3DXIMAGE_FILEFORMAT>(image.fileType);
}

// Writes one whole level. It either copies the file's ready-made blocks or packs the ARGB values
// into the layout. The locked pitch may be wider than a row, so blocks go row by row, over as many
// rows as plat::RowCount gives for the layout.
HRESULT WriteLevel(IDirect3DTexture9* texture, UINT level, PixelLayout layout, const Pixels& pixels,
                   const std::vector<uint8_t>* blocks) {
    D3DLOCKED_RECT locked{};
    HRESULT hr = texture->LockRect(level, &locked, nullptr, 0);
    if (FAILED(hr))
        return hr;
    auto* dst = static_cast<uint8_t*>(locked.pBits);
    if (blocks) {
        size_t rowBytes = plat::RowBytes(layout, pixels.width);
        for (uint32_t row = 0; row < plat::RowCount(layout, pixels.height); ++row)
            std::memcpy(dst + size_t(row) * locked.Pitch, blocks->data() + row * rowBytes, rowBytes);
    } else {
        plat::PackPixels(layout, pixels.argb.data(), pixels.width, pixels.height, dst, size_t(locked.Pitch));
    }
    // The unlock's result becomes the level's result.
    return texture->UnlockRect(level);
}

} // namespace

HRESULT D3DXCreateBuffer(DWORD size, ID3DXBuffer** buffer) {
    if (!buffer)
        return D3DERR_INVALIDCALL;
    *buffer = new Buffer(std::vector<uint8_t>(size));
    return D3D_OK;
}

HRESULT D3DXCreateTexture(IDirect3DDevice9* device, UINT width, UINT height, UINT mipLevels, DWORD usage,
                          D3DFORMAT format, D3DPOOL pool, IDirect3DTexture9** texture) {
    if (!device || !texture)
        return D3DERR_INVALIDCALL;
    *texture = nullptr;
    if (width == 0 || width == D3DX_DEFAULT)
        width = 256;
    if (height == 0 || height == D3DX_DEFAULT)
        height = 256;
    if (format == D3DFMT_UNKNOWN)
        format = D3DFMT_A8R8G8B8;
    // DXT blocks cover 4x4 pixels, so a width of 10 becomes 12.
    if (IsDxtFormat(format)) {
        width = (width + 3) & ~3u;
        height = (height + 3) & ~3u;
    }
    UINT maxLevels = MaxLevels(width, height);
    // A count above the full chain is capped: 256x256 with 20 asked gives 9 levels.
    UINT levels = (mipLevels == 0 || mipLevels == D3DX_DEFAULT) ? maxLevels : std::min(mipLevels, maxLevels);
    return device->CreateTexture(width, height, levels, usage, format, pool, texture, nullptr);
}

HRESULT D3DXGetImageInfoFromFileInMemory(const void* data, UINT dataSize, D3DXIMAGE_INFO* info) {
    if (!data || dataSize == 0 || !info)
        return D3DERR_INVALIDCALL;
    plat::ImageInfo image;
    // Only the header information is read; no pixels are decoded.
    if (!plat::ReadImageInfo({static_cast<const uint8_t*>(data), dataSize}, image))
        return D3DXERR_INVALIDDATA;
    FillInfo(image, info);
    return D3D_OK;
}

HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9* device, const void* data, UINT dataSize, UINT width,
                                            UINT height, UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                            DWORD filter, DWORD mipFilter, D3DCOLOR colorKey, D3DXIMAGE_INFO* info,
                                            PALETTEENTRY* /*palette*/, IDirect3DTexture9** texture) {
    if (!device || !data || dataSize == 0 || !texture)
        return D3DERR_INVALIDCALL;
    *texture = nullptr;
    plat::DecodedImage image;
    if (!plat::DecodeImage({static_cast<const uint8_t*>(data), dataSize}, image))
        return D3DXERR_INVALIDDATA;
    // The info is filled before any size or format choice, so it reports the file's own values
    // even if a later step fails.
    FillInfo(image.info, info);

    // For an image 300 wide: D3DX_DEFAULT gives 512, D3DX_DEFAULT_NONPOW2 gives 300, and 128 gives
    // 128. Place then scales or clips according to the filter.
    auto size = [](UINT asked, UINT own) {
        if (asked == 0 || asked == D3DX_DEFAULT)
            return RoundUpPow2(own);
        if (asked == D3DX_DEFAULT_NONPOW2 || asked == D3DX_FROM_FILE)
            return own;
        return asked;
    };
    UINT w = size(width, image.info.width), h = size(height, image.info.height);
    if (format == D3DFMT_UNKNOWN || format == D3DFMT_FROM_FILE)
        format = TextureFormatForFile(image.info.layout);
    PixelLayout layout = LayoutOf(format);
    // Formats with no layout fail here, before the device creates anything.
    if (layout == PixelLayout::Unknown)
        return D3DERR_NOTAVAILABLE;
    if (IsDxtFormat(format)) {
        // Blocks cover 4x4 pixels: the level grows, the image stays at the top-left.
        w = (w + 3) & ~3u;
        h = (h + 3) & ~3u;
    }
    UINT maxLevels = MaxLevels(w, h);
    // D3DX_FROM_FILE takes the file's own level count, capped by the chain, so a file with one
    // level gives a one-level texture.
    UINT levels = (mipLevels == 0 || mipLevels == D3DX_DEFAULT) ? maxLevels
                  : mipLevels == D3DX_FROM_FILE                 ? std::min(image.info.mipLevels, maxLevels)
                                                                : std::min(mipLevels, maxLevels);
    (void)mipFilter; // further levels are always the 2x2 mean of the level above, unless the file has them

    IDirect3DTexture9* created = nullptr;
    HRESULT hr = device->CreateTexture(w, h, levels, usage, format, pool, &created, nullptr);
    if (FAILED(hr))
        return hr;

    Pixels current;
    // The loop stops at the first failed write, and hr carries that failure out.
    for (UINT level = 0; level < levels && SUCCEEDED(hr); ++level) {
        // Level sizes halve from the top with a minimum of 1: 12x4 at level 3 gives 1x1.
        UINT lw = std::max(1u, w >> level), lh = std::max(1u, h >> level);
        const plat::ImageLevel* fileLevel = level < image.levels.size() ? &image.levels[level] : nullptr;
        // Level 0 always comes from the file's first level through the caller's filter. A later
        // level uses the file's level when its size matches exactly, without filtering; otherwise
        // it is the 2x2 mean of the level above.
        if (level == 0)
            current = Place(std::move(image.levels[0]), lw, lh, filter);
        else if (fileLevel && fileLevel->width == lw && fileLevel->height == lh)
            current = Place(*fileLevel, lw, lh, D3DX_FILTER_NONE);
        else
            current = HalfSize(current);
        // The file's own blocks go in unchanged when nothing about them has to change.
        const std::vector<uint8_t>* blocks = nullptr;
        // Blocks are passed through only with no colour key, the file's own format, an exact size
        // and a byte count that fits the layout. Even then, current is still computed, because the
        // next level may be halved from it.
        if (fileLevel && colorKey == 0 && FileFormat(image.info.layout) == format && fileLevel->width == lw &&
            fileLevel->height == lh && fileLevel->blocks.size() == plat::LevelBytes(layout, lw, lh))
            blocks = &fileLevel->blocks;
        // The key is applied to current in place, so lower levels halved from it average keyed
        // texels as transparent black.
        if (colorKey != 0 && !blocks)
            for (uint32_t& p : current.argb)
                if (p == colorKey)
                    p = 0;
        hr = WriteLevel(created, level, layout, current, blocks);
    }
    if (FAILED(hr)) {
        // Releases the partly written texture, so the failure leaves nothing held and the caller's
        // pointer stays null.
        created->Release();
        return hr;
    }
    *texture = created;
    return D3D_OK;
}

HRESULT D3DXSaveTextureToFileInMemory(ID3DXBuffer** buffer, D3DXIMAGE_FILEFORMAT fileFormat, IDirect3DTexture9* texture,
                                      const PALETTEENTRY* /*palette*/) {
    if (!buffer || !texture)
        return D3DERR_INVALIDCALL;
    *buffer = nullptr;
    // Any file format other than DDS returns E_NOTIMPL with a null buffer.
    if (fileFormat != D3DXIFF_DDS)
        return E_NOTIMPL;
    D3DSURFACE_DESC desc{};
    HRESULT hr = texture->GetLevelDesc(0, &desc);
    if (FAILED(hr))
        return hr;
    // Level 0's format is used for every level and for the file.
    PixelLayout layout = LayoutOf(desc.Format);
    if (layout == PixelLayout::Unknown)
        return D3DERR_INVALIDCALL;
    std::vector<std::vector<uint8_t>> levels;
    for (UINT level = 0; level < texture->GetLevelCount(); ++level) {
        D3DSURFACE_DESC ld{};
        texture->GetLevelDesc(level, &ld);
        D3DLOCKED_RECT locked{};
        hr = texture->LockRect(level, &locked, nullptr, D3DLOCK_READONLY);
        if (FAILED(hr))
            return hr;
        // Each level's own size gives its row bytes and row count.
        size_t rowBytes = plat::RowBytes(layout, ld.Width);
        uint32_t rows = plat::RowCount(layout, ld.Height);
        // The copy drops the device pitch, so each level's bytes are tightly packed rows, as
        // EncodeDds receives them.
        std::vector<uint8_t> bytes(rowBytes * rows);
        for (uint32_t row = 0; row < rows; ++row)
            std::memcpy(bytes.data() + row * rowBytes,
                        static_cast<const uint8_t*>(locked.pBits) + row * size_t(locked.Pitch), rowBytes);
        texture->UnlockRect(level);
        levels.push_back(std::move(bytes));
    }
    std::vector<uint8_t> file;
    // A failed encoding returns D3DERR_INVALIDCALL and leaves the buffer null.
    if (!plat::EncodeDds(layout, desc.Width, desc.Height, levels, file))
        return D3DERR_INVALIDCALL;
    *buffer = new Buffer(std::move(file));
    return D3D_OK;
}
