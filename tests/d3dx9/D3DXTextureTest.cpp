// D3DX textures from image files in memory: size rules, placement, format conversion (DXT3 included), the image
// information record, DDS saving, and clean failure on data of no known kind.
#include "D3DXDeviceFixture.h"

#include "platform/d3dx9/D3DXTexture.h"
#include "platform/image/Dds.h"
#include "platform/image/ImageFile.h"
#include "platform/image/Jpeg.h"
#include "platform/image/PixelLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace {

using d3dxtest::D3DXDeviceTest;
using Bytes = std::vector<uint8_t>;

// w x h pixels, each different, with alpha falling along y.
std::vector<uint32_t> Picture(uint32_t w, uint32_t h) {
    // Alpha is 255 - y × 255 / h in integer arithmetic, so row 0 is opaque and alpha falls toward
    // the bottom; red holds x, green y and blue 7x + 3y, each kept to its low byte.
    std::vector<uint32_t> px(size_t(w) * h);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            px[size_t(y) * w + x] =
                (uint32_t(255 - y * 255 / h) << 24) | ((x & 0xff) << 16) | ((y & 0xff) << 8) | ((x * 7 + y * 3) & 0xff);
    return px;
}

// A failed encode is recorded but not fatal; the bytes returned may then be empty.
Bytes Png(const std::vector<uint32_t>& px, uint32_t w, uint32_t h) {
    Bytes out;
    EXPECT_TRUE(plat::EncodePng(px.data(), w, h, out));
    return out;
}

class D3DXTextureTest : public D3DXDeviceTest {
protected:
    // Both filters are off, so pixels are copied rather than scaled or filtered, which lets tests
    // compare them exactly; a result other than D3D_OK is recorded, and any texture made is pushed
    // to owned_. The key argument, 0 by default, is passed as the colour key.
    IDirect3DTexture9* Load(const Bytes& file, UINT w, UINT h, D3DFORMAT format, D3DXIMAGE_INFO* info = nullptr,
                            UINT levels = 1, D3DPOOL pool = D3DPOOL_MANAGED, D3DCOLOR key = 0) {
        IDirect3DTexture9* texture = nullptr;
        HRESULT hr = D3DXCreateTextureFromFileInMemoryEx(device_, file.data(), static_cast<UINT>(file.size()), w, h,
                                                         levels, 0, format, pool, D3DX_FILTER_NONE, D3DX_FILTER_NONE,
                                                         key, info, nullptr, &texture);
        EXPECT_EQ(D3D_OK, hr);
        if (texture)
            owned_.push_back(texture);
        return texture;
    }
    static D3DSURFACE_DESC Desc(IDirect3DTexture9* texture) {
        // Zero-initialised so a failed GetLevelDesc leaves zeros.
        D3DSURFACE_DESC desc{};
        texture->GetLevelDesc(0, &desc);
        return desc;
    }
};

TEST_F(D3DXTextureTest, DefaultSizeRoundsUpToPowersOfTwoAndKeepsTheImageAtTheTopLeft) {
    auto px = Picture(300, 200);
    Bytes png = Png(px, 300, 200);
    D3DXIMAGE_INFO info{};
    // D3DX_DEFAULT rounds each side up to a power of two, 300 to 512 and 200 to 256, while the
    // information record keeps the file's own size and format.
    IDirect3DTexture9* texture = Load(png, D3DX_DEFAULT, D3DX_DEFAULT, D3DFMT_A8R8G8B8, &info);
    ASSERT_NE(texture, nullptr);
    D3DSURFACE_DESC desc = Desc(texture);
    EXPECT_EQ(desc.Width, 512u);
    EXPECT_EQ(desc.Height, 256u);
    EXPECT_EQ(info.Width, 300u);
    EXPECT_EQ(info.Height, 200u);
    EXPECT_EQ(info.ImageFileFormat, D3DXIFF_PNG);
    EXPECT_EQ(info.Format, D3DFMT_A8R8G8B8);
    // The texture scales the engine derives from them.
    EXPECT_EQ(float(info.Width) / float(desc.Width), 0.5859375f);
    EXPECT_EQ(float(info.Height) / float(desc.Height), 0.78125f);

    plat::Image image = TextureImage(texture);
    EXPECT_EQ(image.At(0, 0), px[0]);
    EXPECT_EQ(image.At(299, 199), px[199 * 300 + 299]);
    // The image occupies the top-left corner; the rest of the 512 x 256 surface is zero.
    EXPECT_EQ(image.At(300, 0), 0u); // right of the image: transparent black
    EXPECT_EQ(image.At(0, 200), 0u); // below it
    EXPECT_EQ(image.At(511, 255), 0u);

    // The non-power-of-two size keeps the image's own.
    IDirect3DTexture9* exact = Load(png, D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT_NONPOW2, D3DFMT_A8R8G8B8);
    EXPECT_EQ(Desc(exact).Width, 300u);
    EXPECT_EQ(Desc(exact).Height, 200u);
    // With filtering off, the exact-size texture holds the source pixels unchanged.
    EXPECT_EQ(TextureImage(exact).pixels, px);
}

TEST_F(D3DXTextureTest, DxtTargetsRoundUpToWholeBlocks) {
    auto px = Picture(301, 203);
    // DXT3 works in 4 x 4 blocks, so each side rounds up to a multiple of 4: 301 to 304, 203 to
    // 204.
    IDirect3DTexture9* texture = Load(Png(px, 301, 203), D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT_NONPOW2, D3DFMT_DXT3);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(Desc(texture).Format, D3DFMT_DXT3);
    EXPECT_EQ(Desc(texture).Width, 304u);
    EXPECT_EQ(Desc(texture).Height, 204u);
    plat::Image image = TextureImage(texture);
    // (303, 203) is the last padding pixel, outside the 301 x 203 image.
    EXPECT_EQ(image.At(303, 203) >> 24, 0u); // padding stays transparent
}

TEST_F(D3DXTextureTest, AlphaImageDxt3RoundTripThroughAnInMemoryDds) {
    // The low-quality alpha-image path: power-of-two A8R8G8B8 in system memory, saved as DDS, loaded as DXT3.
    auto px = Picture(300, 200);
    D3DXIMAGE_INFO colourInfo{};
    IDirect3DTexture9* colour =
        Load(Png(px, 300, 200), D3DX_DEFAULT, D3DX_DEFAULT, D3DFMT_A8R8G8B8, &colourInfo, 1, D3DPOOL_SYSTEMMEM);
    ASSERT_NE(colour, nullptr);
    ID3DXBuffer* dds = nullptr;
    // The saved DDS keeps the padded 512 x 256 surface and its A8R8G8B8 format, as the information
    // check below shows.
    ASSERT_EQ(D3D_OK, D3DXSaveTextureToFileInMemory(&dds, D3DXIFF_DDS, colour, nullptr));
    ASSERT_NE(dds, nullptr);
    Bytes file(static_cast<uint8_t*>(dds->GetBufferPointer()),
               static_cast<uint8_t*>(dds->GetBufferPointer()) + dds->GetBufferSize());
    // A release count of 0 shows the buffer held only the caller's reference.
    EXPECT_EQ(dds->Release(), 0u);

    D3DXIMAGE_INFO ddsInfo{};
    ASSERT_EQ(D3D_OK, D3DXGetImageInfoFromFileInMemory(file.data(), UINT(file.size()), &ddsInfo));
    EXPECT_EQ(ddsInfo.ImageFileFormat, D3DXIFF_DDS);
    EXPECT_EQ(ddsInfo.Format, D3DFMT_A8R8G8B8);
    EXPECT_EQ(ddsInfo.Width, 512u);

    // A DXT3 target makes the loader compress the uncompressed file contents.
    IDirect3DTexture9* compressed = Load(file, D3DX_DEFAULT, D3DX_DEFAULT, D3DFMT_DXT3);
    ASSERT_NE(compressed, nullptr);
    D3DSURFACE_DESC desc = Desc(compressed);
    EXPECT_EQ(desc.Format, D3DFMT_DXT3);
    EXPECT_EQ(desc.Width, 512u);
    EXPECT_EQ(desc.Height, 256u);
    // Within DXT3's error: colour endpoints in 5-6-5, alpha in 4 bits.
    plat::Image image = TextureImage(compressed);
    int worstColour = 0, worstAlpha = 0;
    for (uint32_t y = 0; y < 200; ++y)
        for (uint32_t x = 0; x < 300; ++x) {
            uint32_t a = px[y * 300 + x], b = image.At(int(x), int(y));
            for (int k = 0; k < 24; k += 8)
                worstColour = std::max(worstColour, std::abs(int((a >> k) & 0xff) - int((b >> k) & 0xff)));
            worstAlpha = std::max(worstAlpha, std::abs(int(a >> 24) - int(b >> 24)));
        }
    // Four-bit alpha has steps of 17, so rounding errs by at most 8 or 9; the colour bound allows
    // for 5-6-5 endpoints and the colours interpolated between them.
    EXPECT_LE(worstAlpha, 9);
    EXPECT_LE(worstColour, 40);
    // (400, 100) lies in the padding right of the 300-pixel-wide image, so it stays transparent.
    EXPECT_EQ(image.At(400, 100) >> 24, 0u);
}

TEST_F(D3DXTextureTest, EveryFileKindLoadsWithItsInformation) {
    const uint32_t px[4] = {0xffff0000u, 0xff00ff00u, 0xff0000ffu, 0xffffffffu}; // 2x2
    Bytes png = Png({px, px + 4}, 2, 2);
    // JPEG shares colour between neighbouring pixels, so its picture is one colour.
    const uint32_t flat[4] = {0xff804020u, 0xff804020u, 0xff804020u, 0xff804020u};
    Bytes jpg;
    // Quality 100; the tolerance of 2 per channel below allows for the lossy coding.
    ASSERT_TRUE(plat::EncodeJpeg(flat, 2, 2, 100, jpg));
    // 24-bit bitmap, bottom-up rows padded to 4 bytes.
    Bytes bmp(54, 0);
    // BMP headers: 'BM', file size 70 (54 header bytes plus two rows of 6 pixel bytes and 2
    // padding bytes), pixel data at offset 54, a 40-byte info header, width 2, positive height 2,
    // one plane, 24 bits per pixel; the rest of the 54 bytes stays zero.
    const uint8_t header[] = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  40,
                              0,   0,   0,  2, 0, 0, 0, 2, 0, 0, 0,  1, 0, 24, 0};
    std::copy(std::begin(header), std::end(header), bmp.begin());
    // Bottom-up rows put pixels 2 and 3 first, then 0 and 1, each as blue, green, red; 2 padding
    // bytes end each 6-byte row.
    for (int i : {2, 3, 0, 1}) {
        bmp.insert(bmp.end(), {uint8_t(px[i]), uint8_t(px[i] >> 8), uint8_t(px[i] >> 16)});
        if (i == 3 || i == 1)
            bmp.insert(bmp.end(), {0, 0});
    }
    // 32-bit top-down Targa.
    Bytes tga = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 32, 0x28};
    // Pixels follow in blue, green, red, alpha order.
    for (uint32_t p : px)
        tga.insert(tga.end(), {uint8_t(p), uint8_t(p >> 8), uint8_t(p >> 16), uint8_t(p >> 24)});
    Bytes dds;
    ASSERT_TRUE(
        plat::EncodeDds(plat::PixelLayout::R5G6B5, 2, 2, {Bytes{0x00, 0xf8, 0xe0, 0x07, 0x1f, 0x00, 0xff, 0xff}}, dds));

    struct Case {
        const char* name;
        const Bytes* file;
        D3DXIMAGE_FILEFORMAT kind;
        D3DFORMAT format;
        const uint32_t* pixels;
        int tolerance;
    } cases[] = {
        {"png", &png, D3DXIFF_PNG, D3DFMT_A8R8G8B8, px, 0}, {"jpg", &jpg, D3DXIFF_JPG, D3DFMT_X8R8G8B8, flat, 2},
        {"bmp", &bmp, D3DXIFF_BMP, D3DFMT_R8G8B8, px, 0},   {"tga", &tga, D3DXIFF_TGA, D3DFMT_A8R8G8B8, px, 0},
        {"dds", &dds, D3DXIFF_DDS, D3DFMT_R5G6B5, px, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        D3DXIMAGE_INFO info{};
        ASSERT_EQ(D3D_OK, D3DXGetImageInfoFromFileInMemory(c.file->data(), UINT(c.file->size()), &info));
        EXPECT_EQ(info.ImageFileFormat, c.kind);
        // The record reports the file's own layout: 24-bit BMP as R8G8B8, JPEG as X8R8G8B8, DDS as
        // R5G6B5.
        EXPECT_EQ(info.Format, c.format);
        EXPECT_EQ(info.Width, 2u);
        EXPECT_EQ(info.Height, 2u);
        IDirect3DTexture9* texture = Load(*c.file, D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT_NONPOW2, D3DFMT_A8R8G8B8);
        ASSERT_NE(texture, nullptr);
        plat::Image image = TextureImage(texture);
        // All four channels are compared, alpha included, so formats without alpha must load as
        // opaque.
        for (int i = 0; i < 4; ++i)
            for (int k = 0; k < 32; k += 8)
                EXPECT_NEAR(int((image.pixels[i] >> k) & 0xff), int((c.pixels[i] >> k) & 0xff), c.tolerance)
                    << "pixel " << i;
    }
}

TEST_F(D3DXTextureTest, UnknownDataFailsWithoutATexture) {
    Bytes pvr(64, 0);
    pvr[0] = 52;
    // Both buffers carry magic bytes of kinds the loader does not read; the loader and the
    // information query must both answer D3DXERR_INVALIDDATA.
    std::memcpy(pvr.data() + 44, "PVR!", 4);
    Bytes gim(64, 0);
    std::memcpy(gim.data(), "MIG.00.1PSP", 11);
    for (const Bytes* data : {&pvr, &gim}) {
        // A non-null sentinel, so the check below shows the call writes null on failure instead of
        // leaving the pointer alone.
        IDirect3DTexture9* texture = reinterpret_cast<IDirect3DTexture9*>(this); // must be overwritten
        D3DXIMAGE_INFO info{};
        EXPECT_EQ(D3DXERR_INVALIDDATA,
                  D3DXCreateTextureFromFileInMemoryEx(device_, data->data(), UINT(data->size()), D3DX_DEFAULT_NONPOW2,
                                                      D3DX_DEFAULT_NONPOW2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                                      D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0, &info, nullptr, &texture));
        EXPECT_EQ(texture, nullptr);
        EXPECT_EQ(D3DXERR_INVALIDDATA, D3DXGetImageInfoFromFileInMemory(data->data(), UINT(data->size()), &info));
    }
}

TEST_F(D3DXTextureTest, DdsLevelsAndBlocksComeFromTheFile) {
    // A DXT5 file with its 8x8 and 4x4 levels: loaded as DXT5 its blocks are copied, not compressed again.
    auto big = Picture(8, 8), small = Picture(4, 4);
    std::vector<uint8_t> b0(plat::LevelBytes(plat::PixelLayout::Dxt5, 8, 8)),
        b1(plat::LevelBytes(plat::PixelLayout::Dxt5, 4, 4));
    plat::PackPixels(plat::PixelLayout::Dxt5, big.data(), 8, 8, b0.data(), plat::RowBytes(plat::PixelLayout::Dxt5, 8));
    plat::PackPixels(plat::PixelLayout::Dxt5, small.data(), 4, 4, b1.data(),
                     plat::RowBytes(plat::PixelLayout::Dxt5, 4));
    Bytes dds;
    ASSERT_TRUE(plat::EncodeDds(plat::PixelLayout::Dxt5, 8, 8, {b0, b1}, dds));
    D3DXIMAGE_INFO info{};
    // D3DX_FROM_FILE takes the level count from the file, here 2.
    IDirect3DTexture9* texture = Load(dds, D3DX_DEFAULT, D3DX_DEFAULT, D3DFMT_DXT5, &info, D3DX_FROM_FILE);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(info.MipLevels, 2u);
    ASSERT_EQ(texture->GetLevelCount(), 2u);
    for (UINT level = 0; level < 2; ++level) {
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(D3D_OK, texture->LockRect(level, &locked, nullptr, D3DLOCK_READONLY));
        const Bytes& expected = level == 0 ? b0 : b1;
        // A byte-for-byte match with the packed blocks shows they were copied, not decompressed
        // and compressed again.
        EXPECT_EQ(0, std::memcmp(locked.pBits, expected.data(), expected.size())) << "level " << level;
        texture->UnlockRect(level);
    }
    // Saved again, the file is the same.
    ID3DXBuffer* saved = nullptr;
    ASSERT_EQ(D3D_OK, D3DXSaveTextureToFileInMemory(&saved, D3DXIFF_DDS, texture, nullptr));
    // Saving the untouched levels must reproduce the input file exactly.
    EXPECT_EQ(Bytes(static_cast<uint8_t*>(saved->GetBufferPointer()),
                    static_cast<uint8_t*>(saved->GetBufferPointer()) + saved->GetBufferSize()),
              dds);
    saved->Release();
}

TEST_F(D3DXTextureTest, ColourKeyAndEmptyTextureSizes) {
    std::vector<uint32_t> px = {0xff00ff00u, 0xff123456u};
    IDirect3DTexture9* keyed = Load(Png(px, 2, 1), D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT_NONPOW2, D3DFMT_A8R8G8B8, nullptr,
                                    1, D3DPOOL_MANAGED, 0xff00ff00u);
    EXPECT_EQ(TextureImage(keyed).pixels, (std::vector<uint32_t>{0u, 0xff123456u}));

    struct Case {
        UINT w, h, levels;
        D3DFORMAT format;
        UINT wantW, wantH, wantLevels;
    } cases[] = {
        {0, 0, 1, D3DFMT_A8R8G8B8, 256, 256, 1},
        {10, 6, 1, D3DFMT_DXT3, 12, 8, 1},
        {16, 4, 0, D3DFMT_A8R8G8B8, 16, 4, 5},
        {300, 200, 1, D3DFMT_UNKNOWN, 300, 200, 1},
    };
    // 0 x 0 defaults to 256 x 256; DXT3 rounds 10 x 6 up to multiples of 4, 12 x 8; levels 0
    // builds the full chain 16x4, 8x2, 4x1, 2x1, 1x1, five levels; D3DFMT_UNKNOWN becomes
    // A8R8G8B8.
    for (const Case& c : cases) {
        IDirect3DTexture9* texture = nullptr;
        ASSERT_EQ(D3D_OK, D3DXCreateTexture(device_, c.w, c.h, c.levels, 0, c.format, D3DPOOL_MANAGED, &texture));
        owned_.push_back(texture);
        D3DSURFACE_DESC desc = Desc(texture);
        EXPECT_EQ(desc.Width, c.wantW);
        EXPECT_EQ(desc.Height, c.wantH);
        EXPECT_EQ(texture->GetLevelCount(), c.wantLevels);
        EXPECT_EQ(desc.Format, c.format == D3DFMT_UNKNOWN ? D3DFMT_A8R8G8B8 : c.format);
    }
}

} // namespace
