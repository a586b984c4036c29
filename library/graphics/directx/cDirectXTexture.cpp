// The core of the engine's textures: empty and render-target textures, stage binding, locking, filling and their
// part in device loss and reset.
#include "graphics/directx/cDirectXTexture.h"

#include "framework/cLog.h"
#include "framework/cMemoryStream.h"
#include "graphics/directx/DirectXGlobals.h"
#include "graphics/directx/cDirectXGraphics.h"
#include "graphics/image/ImageContainers.h"
#include "graphics/image/cGimPicture.h"
#include "graphics/image/cJpegImageReader.h"
#include "graphics/image/cPvrImage.h"
#include "platform/d3dx9/D3DXTexture.h"

#include <algorithm>
#include <atomic>

namespace {

// Pairs each Direct3D format with the bits per pixel that GetMemorySize uses; the row's position
// in kFormats is the engine format number, so row 2 is A8R8G8B8 with 32 bits.
struct FormatEntry {
    D3DFORMAT format;
    int32_t bits;
};

// Indexed by engine format.
constexpr FormatEntry kFormats[] = {
    {D3DFMT_UNKNOWN, 32}, {D3DFMT_R8G8B8, 24},   {D3DFMT_A8R8G8B8, 32}, {D3DFMT_X8R8G8B8, 32},
    {D3DFMT_R5G6B5, 16},  {D3DFMT_A1R5G5B5, 16}, {D3DFMT_A4R4G4B4, 16}, {D3DFMT_V8U8, 32},
    {D3DFMT_YUY2, 32},    {D3DFMT_DXT5, 32},     {D3DFMT_DXT3, 32},     {D3DFMT_DXT1, 32},
};
// The table has 12 rows. ToD3DFormat, FromD3DFormat and GetBitsPerPixel all bound their lookups by
// this count, so an engine number with no row maps to unknown.
constexpr int32_t kFormatCount = static_cast<int32_t>(sizeof(kFormats) / sizeof(kFormats[0]));

// Read by loaders on the loader thread, set by the device on the main thread.
std::atomic<int32_t> g_alphaImageFormat{cDirectXTexture::kFormatA8R8G8B8};

// Unbinds the texture from every stage that holds it and clears those stages' flags. Stages holding other
// textures are left alone: a texture may die on the loader thread while the main thread draws.
void UnbindFromStages(IDirect3DTexture9* texture) {
    // With no device, or with a null texture, no stage can hold the texture, so there is nothing
    // to unbind.
    if (!g_device || !texture)
        return;
    for (int stage = 0; stage < kTextureStageCount; ++stage) {
        IDirect3DTexture9* bound = nullptr;
        // GetTexture adds a reference to the stage's texture. Empty stages and failed queries are
        // skipped.
        if (FAILED(g_device->GetTexture(static_cast<DWORD>(stage), &bound)) || !bound)
            continue;
        // The comparison is taken before the Release below, so the pointer is not used after this
        // function gives up its reference.
        const bool same = bound == texture;
        bound->Release();
        if (same) {
            g_device->SetTexture(static_cast<DWORD>(stage), nullptr);
            // Clearing the flag keeps DisableTextureStage from sending another SetTexture(null) to
            // a stage that is already empty.
            g_stageHasTexture[stage] = false;
        }
    }
}

// The stream's bytes from its position to its end.
std::span<const uint8_t> RemainingBytes(cMemoryStream& stream) {
    const uint32_t size = stream.GetSize();
    const uint32_t position = stream.GetPosition();
    // A stream with no data, or read to its end, gives an empty span. Every loader then fails on
    // it.
    if (!stream.GetData() || position >= size)
        return {};
    // For example, size 100 and position 40 give 60 bytes starting at offset 40.
    return {stream.GetData() + position, size - position};
}

// An image file through D3DX in A8R8G8B8 with its size rounded up to powers of two, unfiltered.
HRESULT LoadPowerOfTwoImage(std::span<const uint8_t> data, D3DPOOL pool, D3DXIMAGE_INFO& info,
                            IDirect3DTexture9** texture) {
    *texture = nullptr;
    // Missing data returns D3DERR_INVALIDCALL with the texture left null, so callers handle it
    // like a D3DX failure.
    if (!g_device || data.empty())
        return D3DERR_INVALIDCALL;
    // D3DX_DEFAULT for width and height rounds the texture up to powers of two, with one level and
    // no usage. info still receives the file's own size, so a 300x200 file gives a 512x256 texture
    // and info says 300x200.
    return D3DXCreateTextureFromFileInMemoryEx(g_device, data.data(), static_cast<UINT>(data.size()), D3DX_DEFAULT,
                                               D3DX_DEFAULT, 1, 0, D3DFMT_A8R8G8B8, pool, D3DX_FILTER_NONE,
                                               D3DX_FILTER_NONE, 0, &info, nullptr, texture);
}

// Writes the alpha image's grey level (the integer mean of its red, green and blue) into the alpha byte of the
// colour image's pixels, over the rows and columns both have. Both must be A8R8G8B8: other colour formats have
// no alpha byte at that place.
bool MergeAlphaImage(IDirect3DTexture9* colour, UINT colourHeight, IDirect3DTexture9* alpha, UINT alphaHeight) {
    D3DSURFACE_DESC colourDesc{};
    D3DSURFACE_DESC alphaDesc{};
    // Both formats are checked first because in A8R8G8B8 each pixel is stored as blue, green, red,
    // alpha. Byte 3 of each pixel is alpha only for that layout.
    if (FAILED(colour->GetLevelDesc(0, &colourDesc)) || FAILED(alpha->GetLevelDesc(0, &alphaDesc)) ||
        colourDesc.Format != D3DFMT_A8R8G8B8 || alphaDesc.Format != D3DFMT_A8R8G8B8)
        return false;
    D3DLOCKED_RECT colourBits{};
    D3DLOCKED_RECT alphaBits{};
    if (FAILED(colour->LockRect(0, &colourBits, nullptr, 0)))
        return false;
    // If the second lock fails, the first is undone so the colour texture is not left locked.
    if (FAILED(alpha->LockRect(0, &alphaBits, nullptr, 0))) {
        colour->UnlockRect(0);
        return false;
    }
    // Columns come from the pitches, not the widths: both rows stay in bounds. For example,
    // pitches of 1024 and 2048 bytes give 256 columns.
    const UINT columns = std::min(static_cast<UINT>(alphaBits.Pitch) / 4, static_cast<UINT>(colourBits.Pitch) / 4);
    // The smallest of the two image heights and the two texture heights. A colour image of 200
    // rows in a 256-row texture with a 180-row alpha image gives 180 rows.
    const UINT rows = std::min({colourHeight, alphaHeight, colourDesc.Height, alphaDesc.Height});
    for (UINT y = 0; y < rows; ++y) {
        // Each row starts at its pitch, because rows may carry padding past the pixels.
        uint8_t* target = static_cast<uint8_t*>(colourBits.pBits) + size_t(y) * colourBits.Pitch;
        const uint8_t* source = static_cast<const uint8_t*>(alphaBits.pBits) + size_t(y) * alphaBits.Pitch;
        for (UINT x = 0; x < columns; ++x)
            target[x * 4 + 3] = uint8_t((source[x * 4] + source[x * 4 + 1] + source[x * 4 + 2]) / 3);
    }
    // The locks are released in the reverse of the order they were taken.
    alpha->UnlockRect(0);
    colour->UnlockRect(0);
    return true;
}

} // namespace

cDirectXTexture::cDirectXTexture() = default;

cDirectXTexture::~cDirectXTexture() {
    // The texture is taken off every stage before its reference is dropped, so no stage keeps a
    // pointer this object no longer counts. Unregister runs even when the object was never
    // registered.
    UnbindFromStages(texture_);
    Unregister(this);
    if (texture_)
        texture_->Release();
}

D3DFORMAT cDirectXTexture::ToD3DFormat(int32_t engineFormat) {
    // For example, 9 gives D3DFMT_DXT5, while 12 or -1 give D3DFMT_UNKNOWN.
    return engineFormat >= 0 && engineFormat < kFormatCount ? kFormats[engineFormat].format : D3DFMT_UNKNOWN;
}

int32_t cDirectXTexture::FromD3DFormat(D3DFORMAT format) {
    // A linear search where the first matching row wins. D3DFMT_UNKNOWN, and any format not in the
    // table, give kFormatUnknown.
    for (int32_t i = 0; i < kFormatCount; ++i) {
        if (kFormats[i].format == format)
            return i;
    }
    return kFormatUnknown;
}

int32_t cDirectXTexture::GetBitsPerPixel(int32_t engineFormat) {
    // Numbers outside the table count as 32 bits, the same as row 0.
    return engineFormat >= 0 && engineFormat < kFormatCount ? kFormats[engineFormat].bits : 32;
}

int32_t cDirectXTexture::GetAlphaImageFormat() {
    // The atomic lets the loader thread read the whole value while the main thread sets it. Both
    // sides use the default sequentially consistent operations.
    return g_alphaImageFormat.load();
}

void cDirectXTexture::SetAlphaImageFormat(int32_t engineFormat) {
    g_alphaImageFormat = engineFormat;
}

bool cDirectXTexture::Create(int32_t width, int32_t height, int32_t engineFormat, D3DPOOL pool, bool renderTarget) {
    // The old texture goes first, so a failure below leaves no texture behind. The flag stays
    // cleared until creation succeeds.
    ReleaseTexture();
    SetRenderTargetFlag(false);
    pool_ = pool;
    scaleU_ = scaleV_ = scaleW_ = 1.0f;
    HRESULT result = D3DERR_INVALIDCALL;
    IDirect3DTexture9* texture = nullptr;
    // A width or height of 0 or less skips D3DX and reaches the failure branch, which logs
    // D3DERR_INVALIDCALL.
    if (g_device && width > 0 && height > 0)
        result = D3DXCreateTexture(g_device, static_cast<UINT>(width), static_cast<UINT>(height), 1,
                                   renderTarget ? D3DUSAGE_RENDERTARGET : 0, ToD3DFormat(engineFormat), pool, &texture);
    if (FAILED(result) || !texture) {
        KLOG(kLogError, "Create texture failed ( %x ) w: %i, h: %i\n", static_cast<unsigned>(result), width, height);
        // A zeroed description makes OnResetDevice skip this object. GetMemorySize then reports 0.
        desc_ = D3DSURFACE_DESC{};
        imageRect_ = RECT{0, 0, 0, 0};
        engineFormat_ = kFormatUnknown;
        return false;
    }
    texture_ = texture;
    imageRect_ = RECT{0, 0, width, height};
    // The description is read back from the created texture rather than copied from the request.
    // The engine format comes from the format the texture really has.
    ReadDescription();
    engineFormat_ = FromD3DFormat(desc_.Format);
    // The object joins the reset list only once a texture exists. Create(renderTarget=false)
    // leaves it unregistered.
    SetRenderTargetFlag(renderTarget);
    return true;
}

std::unique_ptr<cDirectXTexture> cDirectXTexture::CreateRenderTargetTexture() {
    auto texture = std::make_unique<cDirectXTexture>();
    D3DSURFACE_DESC desc{};
    IDirect3DSurface9* target = nullptr;
    // With no device, or when GetRenderTarget fails, the description stays zero. Create then fails
    // on 0x0 and an empty object comes back, not null.
    if (g_device && SUCCEEDED(g_device->GetRenderTarget(0, &target)) && target) {
        // GetRenderTarget added a reference to the surface; it is released once the size is read.
        target->GetDesc(&desc);
        target->Release();
    }
    texture->Create(static_cast<int32_t>(desc.Width), static_cast<int32_t>(desc.Height), kFormatA8R8G8B8,
                    D3DPOOL_DEFAULT, true);
    return texture;
}

void cDirectXTexture::Select(int stage) const {
    if (stage < 0 || stage >= kTextureStageCount)
        return;
    // The flag is set even without a device, so a later DisableTextureStage still tries to clear
    // the stage.
    g_stageHasTexture[stage] = true;
    if (g_device)
        g_device->SetTexture(static_cast<DWORD>(stage), texture_);
}

void cDirectXTexture::DisableTextureStage(int stage) {
    if (stage < 0 || stage >= kTextureStageCount)
        return;
    // Only stages above 0 have their colour and alpha operations switched off, and only when the
    // graphics singleton exists.
    if (stage != 0 && cDirectXGraphics::Exists()) {
        cDirectXGraphics* graphics = cDirectXGraphics::Instance();
        cTextureStageState state = graphics->GetTextureStage(stage);
        state.colorOp = D3DTOP_DISABLE;
        state.alphaOp = D3DTOP_DISABLE;
        graphics->SetTextureStage(stage, state);
    }
    // SetTexture(null) is sent only to stages flagged as holding a texture. The flag is cleared
    // either way.
    if (g_stageHasTexture[stage] && g_device)
        g_device->SetTexture(static_cast<DWORD>(stage), nullptr);
    g_stageHasTexture[stage] = false;
}

cDirectXTexture::LockResult cDirectXTexture::Lock() {
    LockResult result;
    D3DLOCKED_RECT locked{};
    // desc_ is refreshed from level 0 first, so the returned height matches the texture actually
    // locked.
    if (texture_ && SUCCEEDED(texture_->GetLevelDesc(0, &desc_)) &&
        SUCCEEDED(texture_->LockRect(0, &locked, nullptr, 0)) && locked.pBits) {
        // The pitch may exceed width times bytes per pixel, so callers must step rows by pitch.
        // Unlock must follow only a lock that succeeded.
        result.bits = static_cast<uint8_t*>(locked.pBits);
        result.pitch = locked.Pitch;
        result.height = static_cast<int32_t>(desc_.Height);
        return result;
    }
    KLOG(kLogError, "texture lock failed");
    return result;
}

void cDirectXTexture::Unlock() {
    // Nothing records whether a lock is held; this simply unlocks level 0.
    if (texture_)
        texture_->UnlockRect(0);
}

void cDirectXTexture::SetImageSize(int32_t width, int32_t height) {
    imageRect_ = RECT{0, 0, width, height};
    // The description is reread so the scales use the real texture size. scaleW_ is left
    // unchanged.
    ReadDescription();
    engineFormat_ = FromD3DFormat(desc_.Format);
    // Scale is the image size divided by the texture size. A 300x200 image in a 512x256 texture
    // gives 0.5859375 and 0.78125. A zero texture size (no texture) gives 1.
    scaleU_ = desc_.Width ? static_cast<float>(width) / static_cast<float>(desc_.Width) : 1.0f;
    scaleV_ = desc_.Height ? static_cast<float>(height) / static_cast<float>(desc_.Height) : 1.0f;
}

void cDirectXTexture::Fill(uint32_t argb) {
    IDirect3DSurface9* surface = nullptr;
    if (!texture_ || !g_device || FAILED(texture_->GetSurfaceLevel(0, &surface)) || !surface)
        return;
    // The local surface reference from GetSurfaceLevel is released after the fill.
    g_device->ColorFill(surface, nullptr, argb);
    surface->Release();
}

void cDirectXTexture::MakeRenderTarget() {
    IDirect3DSurface9* surface = nullptr;
    if (!texture_ || !g_device || FAILED(texture_->GetSurfaceLevel(0, &surface)) || !surface)
        return;
    // The device keeps its own reference to its render target, so the local reference from
    // GetSurfaceLevel can be released right away.
    g_device->SetRenderTarget(0, surface);
    surface->Release();
}

void cDirectXTexture::Assign(const cDirectXTexture& other) {
    // Self-assignment would release the shared texture before taking it, so it returns early.
    if (&other == this)
        return;
    ReleaseTexture();
    texture_ = other.texture_;
    // Each object now owns one reference, and each releases its own.
    if (texture_)
        texture_->AddRef();
    desc_ = other.desc_;
    imageRect_ = other.imageRect_;
    engineFormat_ = other.engineFormat_;
    scaleU_ = other.scaleU_;
    scaleV_ = other.scaleV_;
    scaleW_ = other.scaleW_;
    pool_ = other.pool_;
    // A shared render target must be let go of before a reset like the original.
    SetRenderTargetFlag(other.renderTarget_);
}

int32_t cDirectXTexture::GetMemorySize() const {
    // The product is taken in 64 bits and then narrowed. For example, 1024x1024 at 32 bits is 1024
    // * 1024 * 4 = 4194304 bytes, and R8G8B8 counts 3 bytes per pixel.
    return static_cast<int32_t>(int64_t(desc_.Width) * desc_.Height * (GetBitsPerPixel(engineFormat_) / 8));
}

void cDirectXTexture::OnLostDevice() {
    // Only the texture goes. desc_, pool_ and the image rectangle stay so that OnResetDevice can
    // rebuild it.
    ReleaseTexture();
}

void cDirectXTexture::OnResetDevice() {
    // A new texture is built only when none is held and a nonzero size is known. It keeps the old
    // usage, format and pool, with undefined contents.
    if (texture_ || !g_device || desc_.Width == 0 || desc_.Height == 0)
        return;
    g_device->CreateTexture(desc_.Width, desc_.Height, 1, desc_.Usage, desc_.Format, static_cast<D3DPOOL>(pool_),
                            &texture_, nullptr);
}

void cDirectXTexture::ReadDescription() {
    // Without a texture, desc_ keeps its previous value.
    if (texture_)
        texture_->GetLevelDesc(0, &desc_);
}

void cDirectXTexture::ReleaseTexture() {
    if (!texture_)
        return;
    // Stages are cleared before the reference is dropped, for the same reason as in the
    // destructor.
    UnbindFromStages(texture_);
    texture_->Release();
    texture_ = nullptr;
}

void cDirectXTexture::SetRenderTargetFlag(bool renderTarget) {
    // Register and Unregister follow the flag on every call, so list membership always matches
    // renderTarget_.
    renderTarget_ = renderTarget;
    if (renderTarget)
        Register(this);
    else
        Unregister(this);
}

void cDirectXTexture::MakeEmpty() {
    // The constructor's state again. The loaders call this first so that any failure leaves the
    // object empty.
    ReleaseTexture();
    SetRenderTargetFlag(false);
    desc_ = D3DSURFACE_DESC{};
    imageRect_ = RECT{0, 0, 0, 0};
    engineFormat_ = kFormatUnknown;
    scaleU_ = scaleV_ = scaleW_ = 1.0f;
    pool_ = kNoPool;
}

void cDirectXTexture::Adopt(IDirect3DTexture9* texture, D3DPOOL pool, UINT imageWidth, UINT imageHeight) {
    // Takes over the caller's reference without releasing an earlier texture_; callers run
    // MakeEmpty first. SetImageSize then reads the description and sets the scales.
    texture_ = texture;
    pool_ = pool;
    SetImageSize(static_cast<int32_t>(imageWidth), static_cast<int32_t>(imageHeight));
}

bool cDirectXTexture::LoadFromMemory(cMemoryStream& stream, int32_t engineFormat, bool managed) {
    // Unmanaged loads go to system memory, not the default pool.
    return LoadImageBytes(RemainingBytes(stream), engineFormat, managed ? D3DPOOL_MANAGED : D3DPOOL_SYSTEMMEM);
}

bool cDirectXTexture::LoadImageBytes(std::span<const uint8_t> data, int32_t engineFormat, D3DPOOL pool) {
    MakeEmpty();
    // For example, when the device picked DXT3, an image with no explicit format loads as DXT3.
    if (engineFormat == kFormatUnknown)
        engineFormat = GetAlphaImageFormat();
    HRESULT result = D3DERR_INVALIDCALL;
    IDirect3DTexture9* texture = nullptr;
    D3DXIMAGE_INFO info{};
    // D3DX_DEFAULT_NONPOW2 keeps the file's own size, and info receives that size for Adopt.
    if (g_device && !data.empty())
        result = D3DXCreateTextureFromFileInMemoryEx(
            g_device, data.data(), static_cast<UINT>(data.size()), D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT_NONPOW2, 1, 0,
            ToD3DFormat(engineFormat), pool, D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0, &info, nullptr, &texture);
    if (SUCCEEDED(result) && texture) {
        Adopt(texture, pool, info.Width, info.Height);
        return true;
    }

    // Console formats D3DX does not know.
    cPvrImage pvr;
    pvr.data = data;
    // The PVR path runs only when D3DX rejected the data and the bytes parse as a PVR image.
    if (g_device && ReadPvrImage(pvr)) {
        if (FAILED(D3DXCreateTexture(g_device, pvr.width, pvr.height, 1, 0, ToD3DFormat(pvr.engineFormat), pool,
                                     &texture)) ||
            !texture) {
            KLOG(kLogError, "Create texture failed\n");
            return false;
        }
        D3DLOCKED_RECT locked{};
        // Pixels are copied under the lock, stepping rows by the texture's pitch.
        const bool copied = SUCCEEDED(texture->LockRect(0, &locked, nullptr, 0)) && locked.pBits &&
                            CopyPvrPixels(pvr, static_cast<uint8_t*>(locked.pBits), static_cast<size_t>(locked.Pitch));
        // It unlocks only when the lock produced bits.
        if (locked.pBits)
            texture->UnlockRect(0);
        if (!copied) {
            // The new texture is released on a failed copy, so the object stays empty and nothing
            // is leaked.
            texture->Release();
            KLOG(kLogError, "Loading image failed: %x\n", static_cast<unsigned>(result));
            return false;
        }
        Adopt(texture, pool, pvr.width, pvr.height);
        return true;
    }

    cGimLoadRecord gim;
    gim.data = data;
    if (g_device && OpenGimImage(gim) && CreateGimTexture(*gim.picture, g_device, &texture)) {
        // The GIM path records the managed pool whatever pool was asked for.
        Adopt(texture, D3DPOOL_MANAGED, gim.width, gim.height);
        return true;
    }
    // All three decoders failed; the logged code is the D3DX result.
    KLOG(kLogError, "Loading image failed: %x\n", static_cast<unsigned>(result));
    return false;
}

std::unique_ptr<cDirectXTexture> cDirectXTexture::LoadAlphaImage(cMemoryStream& stream) {
    cImageContainerParts parts;
    // SplitAimg separates the container into its colour and alpha byte ranges.
    if (!SplitAimg(RemainingBytes(stream), parts)) {
        KLOG(kLogError, "Loading image failed: %x\n", static_cast<unsigned>(D3DXERR_INVALIDDATA));
        return nullptr;
    }
    // The alpha image is optional: without it the colour image keeps its own alpha.
    IDirect3DTexture9* alpha = nullptr;
    D3DXIMAGE_INFO alphaInfo{};
    // The result is ignored: a failed alpha load leaves alpha null, which skips the merge below.
    LoadPowerOfTwoImage(parts.alpha, D3DPOOL_SYSTEMMEM, alphaInfo, &alpha);

    auto result = std::make_unique<cDirectXTexture>();
    bool loaded = false;
    // With DXT3 the colour image goes up to powers of two and is compressed. Otherwise it loads at
    // its own size as managed A8R8G8B8 and the alpha is merged in place.
    if (GetAlphaImageFormat() == kFormatDXT3)
        loaded = result->LoadDxt3AlphaImage(parts.colour, alpha, alphaInfo.Height);
    else
        loaded = result->LoadImageBytes(parts.colour, kFormatA8R8G8B8, D3DPOOL_MANAGED) &&
                 (!alpha || MergeAlphaImage(result->texture_, static_cast<UINT>(result->GetImageHeight()), alpha,
                                            alphaInfo.Height));
    // The alpha texture is released on both paths; the merge has already written its levels into
    // the colour pixels.
    if (alpha)
        alpha->Release();
    if (!loaded)
        return nullptr;
    return result;
}

bool cDirectXTexture::LoadDxt3AlphaImage(std::span<const uint8_t> colourData, IDirect3DTexture9* alpha,
                                         UINT alphaHeight) {
    MakeEmpty();
    IDirect3DTexture9* colour = nullptr;
    D3DXIMAGE_INFO colourInfo{};
    // The colour image is loaded into system memory as A8R8G8B8 so it can be locked for the merge
    // and then saved.
    HRESULT result = LoadPowerOfTwoImage(colourData, D3DPOOL_SYSTEMMEM, colourInfo, &colour);
    if (FAILED(result) || !colour) {
        KLOG(kLogError, "Loading image failed: %x\n", static_cast<unsigned>(result));
        return false;
    }
    // Compressed once through a DDS file in memory, so that images with alpha take a quarter of the memory.
    ID3DXBuffer* dds = nullptr;
    IDirect3DTexture9* compressed = nullptr;
    // The alpha is merged before saving, so it goes into the DXT3 blocks.
    const bool merged = !alpha || MergeAlphaImage(colour, colourInfo.Height, alpha, alphaHeight);
    if (merged)
        result = D3DXSaveTextureToFileInMemory(&dds, D3DXIFF_DDS, colour, nullptr);
    // The uncompressed texture is released whatever happened, once the save is done or skipped.
    colour->Release();
    if (merged && SUCCEEDED(result) && dds)
        result = D3DXCreateTextureFromFileInMemoryEx(
            g_device, dds->GetBufferPointer(), dds->GetBufferSize(), D3DX_DEFAULT, D3DX_DEFAULT, 1, 0, D3DFMT_DXT3,
            D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0, nullptr, nullptr, &compressed);
    if (dds)
        dds->Release();
    if (!merged || FAILED(result) || !compressed) {
        KLOG(kLogError, "Loading image failed: %x\n", static_cast<unsigned>(result));
        return false;
    }
    // The image size is the file's, so a 300x200 file in a 512x256 texture gets scales below 1.
    Adopt(compressed, D3DPOOL_MANAGED, colourInfo.Width, colourInfo.Height);
    return true;
}

std::unique_ptr<cDirectXTexture> cDirectXTexture::LoadJimgTexture(cMemoryStream& stream, bool managed) {
    return LoadJpeg(stream, managed, true);
}

std::unique_ptr<cDirectXTexture> cDirectXTexture::LoadJpgTexture(cMemoryStream& stream, bool managed) {
    return LoadJpeg(stream, managed, false);
}

std::unique_ptr<cDirectXTexture> cDirectXTexture::LoadJpeg(cMemoryStream& stream, bool managed, bool withAlpha) {
    cJpegImageReader reader(withAlpha ? cJpegImageReader::Kind::JpegWithAlpha : cJpegImageReader::Kind::Jpeg,
                            RemainingBytes(stream));
    // A header that fails to read returns null without a log line.
    if (!reader.ReadHeader())
        return nullptr;
    auto texture = std::make_unique<cDirectXTexture>();
    const plat::JpegHeader& header = reader.GetHeader();
    // Create logs its own failure.
    if (!texture->Create(static_cast<int32_t>(header.width), static_cast<int32_t>(header.height), kFormatA8R8G8B8,
                         managed ? D3DPOOL_MANAGED : D3DPOOL_SYSTEMMEM, false))
        return nullptr;
    // Lock logs its own failure; this returns before any decode.
    const LockResult locked = texture->Lock();
    if (!locked.bits)
        return nullptr;
    const bool decoded = reader.Decode(locked.bits, static_cast<size_t>(locked.pitch));
    // The texture is unlocked before the decode result is checked, so no path leaves it locked.
    texture->Unlock();
    if (!decoded) {
        KLOG(kLogError, "Loading image failed: %x\n", static_cast<unsigned>(D3DXERR_INVALIDDATA));
        return nullptr;
    }
    return texture;
}
