// The core of the engine's textures: empty and render-target textures, stage binding, locking, filling and their
// part in device loss and reset.
#include "graphics/directx/cDirectXTexture.h"

#include "framework/cLog.h"
#include "graphics/directx/DirectXGlobals.h"
#include "graphics/directx/cDirectXGraphics.h"
#include "platform/d3dx9/D3DXTexture.h"

#include <atomic>

namespace {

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
constexpr int32_t kFormatCount = static_cast<int32_t>(sizeof(kFormats) / sizeof(kFormats[0]));

// Read by loaders on the loader thread, set by the device on the main thread.
std::atomic<int32_t> g_alphaImageFormat{cDirectXTexture::kFormatA8R8G8B8};

// Unbinds the texture from every stage that holds it and clears those stages' flags. Stages holding other
// textures are left alone: a texture may die on the loader thread while the main thread draws.
void UnbindFromStages(IDirect3DTexture9* texture) {
    if (!g_device || !texture)
        return;
    for (int stage = 0; stage < kTextureStageCount; ++stage) {
        IDirect3DTexture9* bound = nullptr;
        if (FAILED(g_device->GetTexture(static_cast<DWORD>(stage), &bound)) || !bound)
            continue;
        const bool same = bound == texture;
        bound->Release();
        if (same) {
            g_device->SetTexture(static_cast<DWORD>(stage), nullptr);
            g_stageHasTexture[stage] = false;
        }
    }
}

} // namespace

cDirectXTexture::cDirectXTexture() = default;

cDirectXTexture::~cDirectXTexture() {
    UnbindFromStages(texture_);
    Unregister(this);
    if (texture_)
        texture_->Release();
}

D3DFORMAT cDirectXTexture::ToD3DFormat(int32_t engineFormat) {
    return engineFormat >= 0 && engineFormat < kFormatCount ? kFormats[engineFormat].format : D3DFMT_UNKNOWN;
}

int32_t cDirectXTexture::FromD3DFormat(D3DFORMAT format) {
    for (int32_t i = 0; i < kFormatCount; ++i) {
        if (kFormats[i].format == format)
            return i;
    }
    return kFormatUnknown;
}

int32_t cDirectXTexture::GetBitsPerPixel(int32_t engineFormat) {
    return engineFormat >= 0 && engineFormat < kFormatCount ? kFormats[engineFormat].bits : 32;
}

int32_t cDirectXTexture::GetAlphaImageFormat() {
    return g_alphaImageFormat.load();
}

void cDirectXTexture::SetAlphaImageFormat(int32_t engineFormat) {
    g_alphaImageFormat = engineFormat;
}

bool cDirectXTexture::Create(int32_t width, int32_t height, int32_t engineFormat, D3DPOOL pool, bool renderTarget) {
    ReleaseTexture();
    SetRenderTargetFlag(false);
    pool_ = pool;
    scaleU_ = scaleV_ = scaleW_ = 1.0f;
    HRESULT result = D3DERR_INVALIDCALL;
    IDirect3DTexture9* texture = nullptr;
    if (g_device && width > 0 && height > 0)
        result = D3DXCreateTexture(g_device, static_cast<UINT>(width), static_cast<UINT>(height), 1,
                                   renderTarget ? D3DUSAGE_RENDERTARGET : 0, ToD3DFormat(engineFormat), pool, &texture);
    if (FAILED(result) || !texture) {
        KLOG(kLogError, "Create texture failed ( %x ) w: %i, h: %i\n", static_cast<unsigned>(result), width, height);
        desc_ = D3DSURFACE_DESC{};
        imageRect_ = RECT{0, 0, 0, 0};
        engineFormat_ = kFormatUnknown;
        return false;
    }
    texture_ = texture;
    imageRect_ = RECT{0, 0, width, height};
    ReadDescription();
    engineFormat_ = FromD3DFormat(desc_.Format);
    SetRenderTargetFlag(renderTarget);
    return true;
}

std::unique_ptr<cDirectXTexture> cDirectXTexture::CreateRenderTargetTexture() {
    auto texture = std::make_unique<cDirectXTexture>();
    D3DSURFACE_DESC desc{};
    IDirect3DSurface9* target = nullptr;
    if (g_device && SUCCEEDED(g_device->GetRenderTarget(0, &target)) && target) {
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
    g_stageHasTexture[stage] = true;
    if (g_device)
        g_device->SetTexture(static_cast<DWORD>(stage), texture_);
}

void cDirectXTexture::DisableTextureStage(int stage) {
    if (stage < 0 || stage >= kTextureStageCount)
        return;
    if (stage == 0) {
        g_stageHasTexture[0] = false;
        return;
    }
    if (cDirectXGraphics::Exists()) {
        cDirectXGraphics* graphics = cDirectXGraphics::Instance();
        cTextureStageState state = graphics->GetTextureStage(stage);
        state.colorOp = D3DTOP_DISABLE;
        state.alphaOp = D3DTOP_DISABLE;
        graphics->SetTextureStage(stage, state);
    }
    if (g_stageHasTexture[stage] && g_device)
        g_device->SetTexture(static_cast<DWORD>(stage), nullptr);
    g_stageHasTexture[stage] = false;
}

cDirectXTexture::LockResult cDirectXTexture::Lock() {
    LockResult result;
    D3DLOCKED_RECT locked{};
    if (texture_ && SUCCEEDED(texture_->GetLevelDesc(0, &desc_)) &&
        SUCCEEDED(texture_->LockRect(0, &locked, nullptr, 0)) && locked.pBits) {
        result.bits = static_cast<uint8_t*>(locked.pBits);
        result.pitch = locked.Pitch;
        result.height = static_cast<int32_t>(desc_.Height);
        return result;
    }
    KLOG(kLogError, "texture lock failed");
    return result;
}

void cDirectXTexture::Unlock() {
    if (texture_)
        texture_->UnlockRect(0);
}

void cDirectXTexture::SetImageSize(int32_t width, int32_t height) {
    imageRect_ = RECT{0, 0, width, height};
    ReadDescription();
    engineFormat_ = FromD3DFormat(desc_.Format);
    scaleU_ = desc_.Width ? static_cast<float>(width) / static_cast<float>(desc_.Width) : 1.0f;
    scaleV_ = desc_.Height ? static_cast<float>(height) / static_cast<float>(desc_.Height) : 1.0f;
}

void cDirectXTexture::Fill(uint32_t argb) {
    IDirect3DSurface9* surface = nullptr;
    if (!texture_ || !g_device || FAILED(texture_->GetSurfaceLevel(0, &surface)) || !surface)
        return;
    g_device->ColorFill(surface, nullptr, argb);
    surface->Release();
}

void cDirectXTexture::MakeRenderTarget() {
    IDirect3DSurface9* surface = nullptr;
    if (!texture_ || !g_device || FAILED(texture_->GetSurfaceLevel(0, &surface)) || !surface)
        return;
    g_device->SetRenderTarget(0, surface);
    surface->Release();
}

void cDirectXTexture::Assign(const cDirectXTexture& other) {
    if (&other == this)
        return;
    ReleaseTexture();
    texture_ = other.texture_;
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
    return static_cast<int32_t>(int64_t(desc_.Width) * desc_.Height * (GetBitsPerPixel(engineFormat_) / 8));
}

void cDirectXTexture::OnLostDevice() {
    ReleaseTexture();
}

void cDirectXTexture::OnResetDevice() {
    if (texture_ || !g_device || desc_.Width == 0 || desc_.Height == 0)
        return;
    g_device->CreateTexture(desc_.Width, desc_.Height, 1, desc_.Usage, desc_.Format, static_cast<D3DPOOL>(pool_),
                            &texture_, nullptr);
}

void cDirectXTexture::ReadDescription() {
    if (texture_)
        texture_->GetLevelDesc(0, &desc_);
}

void cDirectXTexture::ReleaseTexture() {
    if (!texture_)
        return;
    UnbindFromStages(texture_);
    texture_->Release();
    texture_ = nullptr;
}

void cDirectXTexture::SetRenderTargetFlag(bool renderTarget) {
    renderTarget_ = renderTarget;
    if (renderTarget)
        Register(this);
    else
        Unregister(this);
}
