// The graphics device: modes, creation, reset, frames, the state caches, transforms, draws, viewports and the
// render-target stack.
#include "graphics/directx/cDirectXGraphics.h"

#include "framework/cLog.h"
#include "framework/cMemberDelegate.h"
#include "framework/cNameRegistry.h"
#include "framework/cSettings.h"
#include "framework/cTextProperty.h"
#include "framework/win32/cWin32Application.h"
#include "graphics/resource/TextureResources.h"
#include "graphics/resource/cResourceAlphaTexture.h"
#include "graphics/resource/cResourceFx.h"
#include "graphics/resource/cResourceFxPlaceholder.h"
#include "graphics/resource/cResourceGScene.h"
#include "graphics/resource/cResourceGlsl.h"
#include "graphics/resource/cResourceJIMGTexture.h"
#include "graphics/resource/cResourceJpgTexture.h"
#include "graphics/resource/cResourcePs3Shader.h"
#include "graphics/resource/cResourceTexture.h"
#include "graphics/text/cResourceFont.h"
#include "particles/cResourceEmitter.h"
#include "particles/cResourceParticle.h"
#include "platform/Clock.h"
#include "platform/Monitor.h"
#include "platform/Thread.h"
#include "platform/window/Window.h"

#include <algorithm>
#include <atomic>
#include <ctime>
#include <functional>
#include <limits>

namespace {

// The order matches requestedMode_'s fields. BindSettings binds these keys and the destructor
// unbinds them.
const char* const kVideoKeys[] = {"video.x", "video.y", "video.width", "video.height", "video.bpp", "video.window"};

void YieldWait() {
    plat::YieldThread();
}

// Called while Throttle waits for the graphics processor; SetThrottleWait replaces it.
void (*g_throttleWait)() = YieldWait;

// Formats not listed give 0, e.g. D3DFMT_X8R8G8B8 gives 32. A mode of an unlisted format only
// survives the bpp narrowing when no mode matches and 0 is the largest depth.
int BitsOfFormat(D3DFORMAT format) {
    switch (format) {
    case D3DFMT_R8G8B8:
        return 24;
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
        return 32;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_X4R4G4B4:
        return 16;
    default:
        return 0;
    }
}

// Any other depth, e.g. 15, gives D3DFMT_UNKNOWN.
D3DFORMAT BackBufferFormat(int bpp) {
    switch (bpp) {
    case 16:
        return D3DFMT_R5G6B5;
    case 24:
        return D3DFMT_R8G8B8;
    case 32:
        return D3DFMT_A8R8G8B8;
    default:
        return D3DFMT_UNKNOWN;
    }
}

// Keeps the entries whose key equals the target; when none does, the target becomes the largest key present.
void Narrow(std::vector<D3DDISPLAYMODE>& modes, const std::function<int64_t(const D3DDISPLAYMODE&)>& key,
            int64_t target) {
    if (modes.empty())
        return;
    auto matches = [&](const D3DDISPLAYMODE& mode) { return key(mode) == target; };
    // Example: widths {800, 1024, 1280} and target 1920. None matches, so the target becomes 1280
    // and only the 1280-wide modes stay. A non-empty list is never emptied.
    if (std::none_of(modes.begin(), modes.end(), matches)) {
        target =
            key(*std::max_element(modes.begin(), modes.end(),
                                  [&](const D3DDISPLAYMODE& a, const D3DDISPLAYMODE& b) { return key(a) < key(b); }));
    }
    std::erase_if(modes, [&](const D3DDISPLAYMODE& mode) { return !matches(mode); });
}

} // namespace

// --- Construction ---

cDirectXGraphics::cDirectXGraphics() {
    // Defaults that BindSettings then ties to the saved video.* keys.
    requestedMode_ = cVideoMode{0, 0, 1024, 768, 32, false};
    currentMode_ = requestedMode_;
    // An identity view-projection makes SetWorldTransform's combined matrix follow the world
    // matrix until a camera sets one.
    g_worldMatrix.InitIdentity();
    g_viewProjectionMatrix.InitIdentity();
    g_worldViewProjectionMatrix.InitIdentity();
    // The JPEG decoder of this system needs no processor set-up before the first load.
    RegisterResourceTypes();
    BindSettings();
    // Kept in a member so the destructor can remove the same listener.
    activateListener_ = MakeDelegate(this, &cDirectXGraphics::OnActivate);
    cWin32Application::Instance()->AddListener(activateListener_);
    LogMonitorDescription();
    // Read before any mode is fitted: FitWindowed centres in workArea_ and IsLargerThan800x600
    // checks the desktop size.
    ReadDesktop();
}

cDirectXGraphics::~cDirectXGraphics() {
    // The render-target textures go first, while device_ is still alive.
    currentRenderTarget_ = nullptr;
    renderTargets_.clear();
    if (cWin32Application::Exists())
        cWin32Application::Instance()->RemoveListener(activateListener_);
    // Releases the device's depth surface, the back buffer and the query.
    ReleaseSurfaces();
    // The shared quad indices go while the device they were made on is still there.
    quadIndices_.SetCapacity(0);
    g_boundVertexBuffer = nullptr;
    g_boundIndexBuffer = nullptr;
    if (device_)
        device_->Release();
    device_ = nullptr;
    // With g_device null, objects destroyed later, such as lights and depth surfaces, skip their
    // device calls.
    g_device = nullptr;
    if (direct3D_)
        direct3D_->Release();
    direct3D_ = nullptr;
    // The settings keep the video values as text: their properties must not point into this object any more.
    if (cSettings::Exists() && cNameRegistry::Exists()) {
        cPropertyMap& properties = cSettings::Instance()->GetPropertyMap();
        // Each bound video property is replaced by a plain text property, so later writes no
        // longer reach requestedMode_.
        for (const char* key : kVideoKeys)
            properties.InstallProperty(cNameRegistry::Instance()->GetId(key), std::make_unique<cTextProperty>());
    }
}

void cDirectXGraphics::RegisterResourceTypes() {
    // The renderer's resource types, in this order: "texture", "alpha_texture", "jimg_texture" and "jpg_texture";
    // "font"; "gscene" with its extension; the placeholder "fx", "glsl" and "ps3shader"; then "particle" and
    // "emitter". A file is typed when its source is scanned, so all of them come before the first source.
    RegisterTextureResources();
    RegisterAlphaTextureResources();
    RegisterJimgTextureResources();
    RegisterJpgTextureResources();
    RegisterFontResources();
    RegisterGSceneResources();
    RegisterFxPlaceholderResources();
    RegisterGlslResources();
    RegisterPs3ShaderResources();
    RegisterParticleResources();
    RegisterEmitterResources();
}

void cDirectXGraphics::BindSettings() {
    cSettings* settings = cSettings::Instance();
    for (const char* key : kVideoKeys)
        settings->AddSavedKey(key);
    cPropertyMap& properties = settings->GetPropertyMap();
    // These store pointers into requestedMode_, which is why the destructor replaces them.
    properties.BindInt("video.x", &requestedMode_.x);
    properties.BindInt("video.y", &requestedMode_.y);
    properties.BindInt("video.width", &requestedMode_.width);
    properties.BindInt("video.height", &requestedMode_.height);
    properties.BindInt("video.bpp", &requestedMode_.bpp);
    properties.AddBool("video.window", &requestedMode_.windowed);
}

void cDirectXGraphics::LogMonitorDescription() {
    plat::MonitorDescription monitor;
    // Without a monitor description nothing is logged.
    if (!plat::DescribeMonitor(monitor))
        return;
    KLOG(kLogInfo, "Monitor: %s", monitor.hardwareId.c_str());
    KLOG(kLogInfo, "Driver: %s", monitor.driver.c_str());
    KLOG(kLogInfo, "Size: %d x %d", monitor.widthCm, monitor.heightCm);
}

void cDirectXGraphics::ReadDesktop() {
    const plat::DesktopMetrics desktop = plat::GetDesktopMetrics();
    desktopWidth_ = desktop.width;
    desktopHeight_ = desktop.height;
    workArea_ = RECT{desktop.workLeft, desktop.workTop, desktop.workRight, desktop.workBottom};
}

D3DWINDOW cDirectXGraphics::DeviceWindow() const {
    // The device window is the platform window of the application's window.
    return plat::GetSdlWindow(cWin32Application::Instance()->GetWindow());
}

// --- Modes ---

cVideoMode cDirectXGraphics::FitMode(const cVideoMode& mode) {
    // Windowed modes only need fitting to the work area; display modes are enumerated just for
    // full screen.
    if (mode.windowed)
        return FitWindowed(mode);
    cVideoMode fitted = mode;
    std::vector<D3DDISPLAYMODE> modes;
    if (direct3D_) {
        // The modes of all four formats go into one list. BitsOfFormat counts X1R5G5B5 and R5G6B5
        // as 16, R8G8B8 as 24 and X8R8G8B8 as 32.
        for (D3DFORMAT format : {D3DFMT_X1R5G5B5, D3DFMT_R5G6B5, D3DFMT_R8G8B8, D3DFMT_X8R8G8B8}) {
            // Without direct3D_ the list stays empty, which leaves the requested size in place.
            const UINT count = direct3D_->GetAdapterModeCount(D3DADAPTER_DEFAULT, format);
            for (UINT i = 0; i < count; ++i) {
                D3DDISPLAYMODE displayMode{};
                if (SUCCEEDED(direct3D_->EnumAdapterModes(D3DADAPTER_DEFAULT, format, i, &displayMode)))
                    modes.push_back(displayMode);
            }
        }
    }
    modeSelector_->SelectFullScreenMode(modes, fitted);
    return fitted;
}

cVideoMode cDirectXGraphics::FitWindowed(const cVideoMode& mode) const {
    cVideoMode fitted = mode;
    // Each logical size has 1 added so a 0x0 logical screen cannot divide by zero. For 1024x768
    // this gives 1025 and 769.
    const int64_t logicalWidth = int64_t(logicalScreen_.width) + 1, logicalHeight = int64_t(logicalScreen_.height) + 1;
    // A size from a damaged settings file must still give a window.
    if (fitted.width < 1 || fitted.height < 1) {
        fitted.width = std::max(logicalScreen_.width, 1);
        fitted.height = std::max(logicalScreen_.height, 1);
    }
    const int32_t workWidth = workArea_.right - workArea_.left, workHeight = workArea_.bottom - workArea_.top;
    // Example: a work area 1280 wide and a requested width of 1280. The width becomes 1216 (1280 *
    // 0.95), and with logical 1024x768 the height becomes 1216 * 769 / 1025 = 912.
    if (workWidth <= fitted.width) {
        fitted.width = static_cast<int32_t>(static_cast<float>(workWidth) * 0.95f);
        fitted.height = static_cast<int32_t>(fitted.width * logicalHeight / logicalWidth);
    }
    // Checked after the width, so a window still too tall is shrunk again by height. Example: a
    // work height of 720 and a height of 912 give 684, and then a width of 684 * 1025 / 769 = 911.
    if (workHeight <= fitted.height) {
        fitted.height = static_cast<int32_t>(static_cast<float>(workHeight) * 0.95f);
        fitted.width = static_cast<int32_t>(fitted.height * logicalWidth / logicalHeight);
    }
    // Centred in the work area, offset by its left and top so the window stays clear of the
    // taskbar side.
    fitted.x = (workWidth - fitted.width) / 2 + workArea_.left;
    fitted.y = (workHeight - fitted.height) / 2 + workArea_.top;
    return fitted;
}

void cDirectXGraphics::SelectFullScreenMode(const std::vector<D3DDISPLAYMODE>& modes, cVideoMode& mode) {
    // Works on a copy; the caller's list is untouched.
    std::vector<D3DDISPLAYMODE> left = modes;
    // Narrowed by width, then height, then colour depth, then refresh rate. Each step falls back
    // to the largest value left.
    Narrow(
        left, [](const D3DDISPLAYMODE& m) { return int64_t(m.Width); }, mode.width);
    Narrow(
        left, [](const D3DDISPLAYMODE& m) { return int64_t(m.Height); }, mode.height);
    Narrow(
        left, [](const D3DDISPLAYMODE& m) { return int64_t(BitsOfFormat(m.Format)); }, mode.bpp);
    // A target of 0 matches no reported rate, so the highest refresh rate is kept. Example:
    // 1920x1080 at 60 and 75 Hz keeps 75.
    Narrow(
        left, [](const D3DDISPLAYMODE& m) { return int64_t(m.RefreshRate); }, 0);
    // With no display mode at all the requested size is kept.
    if (left.empty())
        return;
    // Only the size is written back; the requested bpp stays as asked even when the depth was
    // narrowed to another one.
    mode.width = static_cast<int32_t>(left.front().Width);
    mode.height = static_cast<int32_t>(left.front().Height);
}

D3DPRESENT_PARAMETERS cDirectXGraphics::BuildPresentParameters(const cVideoMode& mode) {
    // The fitted mode gives the size and window placement; the windowed flag and the back-buffer
    // format come from the request.
    const cVideoMode fitted = FitMode(mode);
    D3DPRESENT_PARAMETERS parameters{};
    parameters.BackBufferWidth = static_cast<UINT>(std::max(fitted.width, 0));
    parameters.BackBufferHeight = static_cast<UINT>(std::max(fitted.height, 0));
    // Direct3D treats 0 back buffers as 1.
    parameters.BackBufferCount = 0;
    parameters.MultiSampleType = D3DMULTISAMPLE_NONE;
    parameters.MultiSampleQuality = 0;
    parameters.SwapEffect = D3DSWAPEFFECT_FLIP;
    parameters.hDeviceWindow = DeviceWindow();
    parameters.EnableAutoDepthStencil = TRUE;
    // This automatic depth-stencil becomes g_deviceDepthSurface, which render-target depth
    // surfaces copy.
    parameters.AutoDepthStencilFormat = D3DFMT_D24S8;
    parameters.Flags = 0;
    parameters.FullScreen_RefreshRateInHz = 0;
    // No wait for the vertical retrace; Throttle is what keeps the processor from running ahead.
    parameters.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    cWin32Application* application = cWin32Application::Instance();
    if (mode.windowed) {
        parameters.Windowed = TRUE;
        // UNKNOWN uses the desktop's format, as Direct3D requires for windowed devices.
        parameters.BackBufferFormat = D3DFMT_UNKNOWN;
        application->SetWindowMode(fitted.x, fitted.y, fitted.width, fitted.height, false);
    } else {
        parameters.Windowed = FALSE;
        parameters.BackBufferFormat = BackBufferFormat(mode.bpp);
        application->SetWindowMode(0, 0, fitted.width, fitted.height, true);
        // Re-read after the window switched to full screen, since the desktop metrics may have
        // changed.
        const plat::DesktopMetrics desktop = plat::GetDesktopMetrics();
        workArea_ = RECT{desktop.workLeft, desktop.workTop, desktop.workRight, desktop.workBottom};
    }
    return parameters;
}

// --- Device ---

bool cDirectXGraphics::CreateDevice(const cVideoMode& mode) {
    // A device that already exists is only reset to the new mode.
    if (device_)
        return ResetDevice(mode);
    requestedMode_ = mode;
    direct3D_ = Direct3DCreate9(D3D_SDK_VERSION);
    if (!direct3D_) {
        KLOG(kLogFatal, "Direct3D creation failed");
        return false;
    }
    // Always created windowed; the reset below switches to the mode asked for.
    cVideoMode windowed = requestedMode_;
    windowed.windowed = true;
    presentParameters_ = BuildPresentParameters(windowed);
    const D3DWINDOW focus = DeviceWindow();
    HRESULT result = direct3D_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, focus,
                                             D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED,
                                             &presentParameters_, &device_);
    // Retried with software vertex processing when hardware vertex processing fails.
    if (FAILED(result))
        result = direct3D_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, focus,
                                         D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED,
                                         &presentParameters_, &device_);
    // On failure device_ is nulled and g_device stays null, so every method that tests them does
    // nothing.
    if (FAILED(result) || !device_) {
        device_ = nullptr;
        KLOG(kLogFatal, "Unable create 3d device. Error: %x", static_cast<unsigned>(result));
        return false;
    }
    g_device = device_;

    // Not fatal: Throttle simply skips its wait while query_ is null.
    if (FAILED(device_->CreateQuery(D3DQUERYTYPE_EVENT, &query_)) || !query_) {
        query_ = nullptr;
        KLOG(kLogInfo, "querry creation failed");
    }
    FetchSurfaces();
    device_->GetDeviceCaps(&caps_);
    // Skinning always runs on the processor.
    caps_.MaxVertexBlendMatrices = 0;
    caps_.MaxVertexBlendMatrixIndex = 0;
    // This baseline is what LogVideoStats subtracts from and what SetHighQualityTextures compares
    // with alphaMemoryThreshold_.
    textureMemoryAtCreation_ = device_->GetAvailableTextureMem();
    // May switch the alpha image format and reload the textures.
    SetHighQualityTextures(true);
    cWin32Application::Instance()->AddListener(activateListener_);

    // A logical screen never set takes the requested size, e.g. 1024x768.
    if (logicalScreen_.x == 0 && logicalScreen_.y == 0 && logicalScreen_.width == 0 && logicalScreen_.height == 0) {
        logicalScreen_.width = mode.width;
        logicalScreen_.height = mode.height;
    }
    // The quad indices are filled once the device exists, before the first draw.
    FillQuadIndices();

    D3DCAPS9 caps{};
    device_->GetDeviceCaps(&caps);
    // Anisotropic filtering is used only when the device has it; otherwise linear.
    anisotropicMinFilter_ =
        (caps.TextureFilterCaps & D3DPTFILTERCAPS_MINFANISOTROPIC) ? D3DTEXF_ANISOTROPIC : D3DTEXF_LINEAR;
    anisotropicMagFilter_ =
        (caps.TextureFilterCaps & D3DPTFILTERCAPS_MAGFANISOTROPIC) ? D3DTEXF_ANISOTROPIC : D3DTEXF_LINEAR;
    // The final reset applies the real mode, windowed or full screen.
    return ResetDevice(mode);
}

void cDirectXGraphics::FillQuadIndices() {
    std::vector<uint16_t> indices(kQuadIndexCount);
    // Quad k uses vertices 4k to 4k+3 as triangles (0,1,2) and (2,3,0). Quad 1, for example, gives
    // 4, 5, 6, 6, 7, 4. The i + 6 bound never writes a partial quad.
    for (uint32_t i = 0, v = 0; i + 6 <= kQuadIndexCount; i += 6, v += 4) {
        // Stored as 16-bit values: beyond 16,384 quads they repeat, which is why long draws are split.
        const uint16_t base = static_cast<uint16_t>(v);
        indices[i + 0] = base;
        indices[i + 1] = static_cast<uint16_t>(base + 1);
        indices[i + 2] = static_cast<uint16_t>(base + 2);
        indices[i + 3] = static_cast<uint16_t>(base + 2);
        indices[i + 4] = static_cast<uint16_t>(base + 3);
        indices[i + 5] = base;
    }
    quadIndices_.SetData(indices.data(), kQuadIndexCount);
}

void cDirectXGraphics::FetchSurfaces() {
    if (!device_)
        return;
    // Fetched only when null, so ReleaseSurfaces must come first for a reset to pick up the new
    // surfaces.
    if (!g_deviceDepthSurface)
        device_->GetDepthStencilSurface(&g_deviceDepthSurface);
    if (!backBuffer_)
        device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer_);
}

void cDirectXGraphics::ReleaseSurfaces() {
    if (g_deviceDepthSurface)
        g_deviceDepthSurface->Release();
    g_deviceDepthSurface = nullptr;
    if (backBuffer_)
        backBuffer_->Release();
    backBuffer_ = nullptr;
    // The query goes too, which is why ResetDevice creates it again.
    if (query_)
        query_->Release();
    query_ = nullptr;
}

bool cDirectXGraphics::ResetDevice(const cVideoMode& mode) {
    // Recorded even without a device, so a later CreateDevice or OnActivate uses it.
    currentMode_ = mode;
    // A desktop of 800x600 or less always runs full screen. At exactly 800x600 the test fails, so
    // windowed is cleared.
    if (!IsLargerThan800x600())
        currentMode_.windowed = false;
    if (!device_)
        return false;

    // The render-target stack is emptied; its textures are replaced further down.
    renderTargetTop_ = -1;
    for (int stage = 0; stage < kTextureStageCount; ++stage)
        cDirectXTexture::DisableTextureStage(stage);
    // Every registered object releases its default-pool resources before the Reset.
    cDirectXDeviceObject::LoseAll();
    ReleaseSurfaces();

    presentParameters_ = BuildPresentParameters(currentMode_);
    cWin32Application* application = cWin32Application::Instance();
    // Desktop composition is turned off only for a full-screen reset; a windowed reset restores
    // the setting found at start.
    if (!currentMode_.windowed)
        application->SetDesktopComposition(false);
    const HRESULT result = device_->Reset(&presentParameters_);
    if (currentMode_.windowed)
        application->SetDesktopComposition(compositionAtStart_);
    // After a failed reset the objects stay released and no ResetAll runs.
    if (FAILED(result)) {
        KLOG(kLogError, "Reset error: %x\n", static_cast<unsigned>(result));
        return false;
    }

    if (FAILED(device_->CreateQuery(D3DQUERYTYPE_EVENT, &query_)))
        query_ = nullptr;
    // Reset returns render states to their defaults, so the depth test is written again from
    // depthMaster_ without the cache check.
    WriteDepthTest(depthMaster_);
    // The viewport is measured on the new back buffer.
    FetchSurfaces();
    // Re-measures the new back buffer and recomputes wideAspect_ and g_deviceViewport.
    SetFullViewport(fullViewport_);
    // The device forgot its bindings; nothing is selected any more.
    g_boundVertexBuffer = nullptr;
    g_boundIndexBuffer = nullptr;

    // Runs after the device's own surfaces were fetched again.
    cDirectXDeviceObject::ResetAll();

    // Textures of the old size must not be reused; pointers to them die here.
    currentRenderTarget_ = nullptr;
    for (auto& texture : renderTargets_)
        texture = cDirectXTexture::CreateRenderTargetTexture();

    for (cTextureStageState& stage : stages_) {
        // These markers differ from the values BeginFrame sets, so the next SetTextureStage writes
        // each of those fields.
        stage.colorOp = stage.alphaOp = 0xffffff;
        stage.colorArg1 = stage.colorArg2 = 0xffffff;
        stage.alphaArg1 = stage.alphaArg2 = 0xffffff;
    }

    // Lighting and the ambient colour are sent again after the reset cleared them.
    EnableLighting(lighting_);
    device_->SetRenderState(D3DRS_AMBIENT, ambient_);
    // The stack top is -1 here, so this selects the back buffer.
    SetRenderTarget(nullptr);

    for (DWORD sampler = 0; sampler < kTextureStageCount; ++sampler) {
        device_->SetSamplerState(sampler, D3DSAMP_MINFILTER, defaultFilter_);
        device_->SetSamplerState(sampler, D3DSAMP_MAGFILTER, defaultFilter_);
        device_->SetSamplerState(sampler, D3DSAMP_MAXANISOTROPY, 4);
    }
    // Clearing the cache makes the next SetSamplerState reach the device.
    for (auto& sampler : currentSamplers_)
        sampler = nullptr;
    // Only stage 0 counts as textured after a reset.
    for (int stage = 0; stage < kTextureStageCount; ++stage)
        g_stageHasTexture[stage] = stage == 0;

    EnableVertexBlend(false);
    device_->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    return true;
}

void cDirectXGraphics::OnActivate(bool active) {
    // On activation, a device that fails TestCooperativeLevel is reset with the current mode.
    if (active && device_ && FAILED(device_->TestCooperativeLevel()))
        ResetDevice(currentMode_);
}

bool cDirectXGraphics::IsDeviceReady() const {
    return device_ && SUCCEEDED(device_->TestCooperativeLevel());
}

bool cDirectXGraphics::CheckShaderSupport(int vertexVersion, int pixelVersion) {
    // The low 16 bits hold the major version in the high byte and the minor version in the low
    // byte. Version 2.0, for example, compares as 0x0200.
    const int vertex = static_cast<int>(caps_.VertexShaderVersion & 0xFFFF);
    const int pixel = static_cast<int>(caps_.PixelShaderVersion & 0xFFFF);
    // caps_ is filled only by CreateDevice, so without a device this always fails.
    if (!device_ || vertex < vertexVersion || pixel < pixelVersion) {
        KLOG(kLogError, "Could not initialize shaders. Vertex shader = %x, Pixel shader = %x\n",
             static_cast<unsigned>(caps_.VertexShaderVersion), static_cast<unsigned>(caps_.PixelShaderVersion));
        return false;
    }
    // With shaders available, "fx" files load as real effects instead of the placeholder.
    RegisterFxResources();
    // cLight reads this flag to fill the shader light arrays.
    g_shadersEnabled = true;
    return true;
}

void cDirectXGraphics::LogVideoStats() {
    KLOG(kLogInfo, "Vertex shader = %x, Pixel shader = %x\n", static_cast<unsigned>(caps_.VertexShaderVersion & 0xFFFF),
         static_cast<unsigned>(caps_.PixelShaderVersion & 0xFFFF));
    // Without a device the baseline is used, so the log shows 0 bytes.
    const UINT now = device_ ? device_->GetAvailableTextureMem() : textureMemoryAtCreation_;
    KLOG(kLogInfo, "Tex memory used: %i bytes\n", static_cast<int>(int64_t(textureMemoryAtCreation_) - int64_t(now)));
}

void cDirectXGraphics::SetHighQualityTextures(bool high) {
    // Even when high quality is asked for, a device with no more than alphaMemoryThreshold_ of
    // texture memory at creation gets DXT3.
    const int32_t format = high && textureMemoryAtCreation_ > alphaMemoryThreshold_ ? cDirectXTexture::kFormatA8R8G8B8
                                                                                    : cDirectXTexture::kFormatDXT3;
    // No reload when the format is already in use.
    if (format == cDirectXTexture::GetAlphaImageFormat())
        return;
    cDirectXTexture::SetAlphaImageFormat(format);
    ReloadTextures();
}

bool cDirectXGraphics::IsLargerThan800x600() const {
    return desktopWidth_ > 800 && desktopHeight_ > 600;
}

void cDirectXGraphics::SetThrottleWait(void (*wait)()) {
    // A null wait restores the default yield.
    g_throttleWait = wait ? wait : YieldWait;
}

// --- Frame ---

void cDirectXGraphics::Throttle() {
    // Frames 1 and 2 return at once. Frame 3 waits for the query, issues it again and resets the
    // counter, so the wait happens every third frame.
    ++frameCounter_;
    if (!query_ || frameCounter_ < 3)
        return;
    // Waits until the graphics processor has done the work up to the query issued three frames ago.
    query_->GetData(nullptr, 0, D3DGETDATA_FLUSH);
    frameCounter_ = 0;
    // Only S_FALSE keeps waiting; any other result, including an error, ends the loop.
    while (query_->GetData(nullptr, 0, D3DGETDATA_FLUSH) == S_FALSE)
        g_throttleWait();
    query_->Issue(D3DISSUE_END);
}

void cDirectXGraphics::BeginFrame() {
    if (!device_)
        return;
    Throttle();
    currentCamera_ = nullptr;
    g_triangleCount = 0;
    g_drawCallCount = 0;
    scissorTest_ = false;
    device_->SetRenderState(D3DRS_SCISSORTESTENABLE, FALSE);
    // The bound buffers are forgotten each frame, so the first Select reaches the device.
    g_boundVertexBuffer = nullptr;
    g_boundIndexBuffer = nullptr;

    // A clear only reaches the viewport: the bars beside a 4:3 area are cleared too.
    if (wideAspect_ && backBuffer_) {
        D3DSURFACE_DESC desc{};
        backBuffer_->GetDesc(&desc);
        const D3DVIEWPORT9 whole{0, 0, desc.Width, desc.Height, 0.0f, 1.0f};
        device_->SetViewport(&whole);
    }
    // The clear is opaque black, with depth 1 and stencil 0.
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xff000000, 1.0f, 0);
    if (wideAspect_)
        device_->SetViewport(&g_deviceViewport);
    device_->BeginScene();

    // Alpha blending is written in full every frame.
    currentBlendMode_ = GetBlendMode(cBlendMode{false, 0, 0, 0});
    SetBlendMode(GetBlendMode(cBlendMode{true, D3DBLENDOP_ADD, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA}));

    device_->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
    device_->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
    EnableDepthTest(true);
    for (auto& flag : g_stageHasTexture)
        flag = false;
    for (auto& sampler : currentSamplers_)
        sampler = nullptr;

    // Texture times texture factor, unless lighting brings the diffuse colour in.
    SetTextureStage(0, cTextureStageState{D3DTOP_MODULATE, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_TFACTOR, D3DTA_TEXTURE,
                                          D3DTA_TFACTOR, 0, -1});
    // Stages 1 and above are disabled; like stage 0, their coordinate index is 0 and generation
    // -1.
    for (int stage = 1; stage < kTextureStageCount; ++stage)
        SetTextureStage(stage, cTextureStageState{D3DTOP_DISABLE, D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_TFACTOR,
                                                  D3DTA_TEXTURE, D3DTA_TFACTOR, 0, -1});
}

HRESULT cDirectXGraphics::EndFrame(D3DWINDOW window) {
    if (!device_)
        return D3DERR_INVALIDCALL;
    device_->EndScene();
    // Present's result goes back to the caller.
    const HRESULT result = device_->Present(nullptr, nullptr, window, nullptr);
    // How long the start took, once per process: the time from exec to the first frame shown.
    static std::atomic<bool> firstPresent{true};
    if (SUCCEEDED(result) && firstPresent.exchange(false))
        KLOG(kLogInfo, "First frame presented %.3f s after the process started (%.3f s of processor time)",
             plat::SecondsSinceProcessStart(), static_cast<double>(std::clock()) / CLOCKS_PER_SEC);
    // A render target still pushed at the end of the frame is dropped, and drawing returns to the
    // back buffer.
    if (renderTargetTop_ >= 0) {
        renderTargetTop_ = -1;
        SetRenderTarget(nullptr);
    }
    return result;
}

void cDirectXGraphics::ClearTarget(uint32_t argb) {
    if (device_)
        device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, argb, 1.0f, 0);
}

// --- Transforms and drawing ---

void cDirectXGraphics::SetWorldTransform(const cMatrix& matrix) {
    g_worldMatrix = matrix;
    // The combined matrix is recomputed from the stored view-projection, so later camera changes
    // need another call here.
    matrix.Multiply(g_worldViewProjectionMatrix, g_viewProjectionMatrix);
    if (device_) {
        const D3DMATRIX world = ToD3DMatrix(matrix);
        device_->SetTransform(D3DTS_WORLD, &world);
    }
}

void cDirectXGraphics::SetBlendWorldTransform(int index, const cMatrix& matrix) {
    // Indices outside 0 to 255 are ignored.
    if (!device_ || index < 0 || index > 255)
        return;
    const D3DMATRIX world = ToD3DMatrix(matrix);
    device_->SetTransform(D3DTS_WORLDMATRIX(index), &world);
}

void cDirectXGraphics::EnableVertexBlend(bool enable) {
    vertexBlend_ = enable;
    if (!device_)
        return;
    device_->SetRenderState(D3DRS_INDEXEDVERTEXBLENDENABLE, enable ? TRUE : FALSE);
    // Blending uses three weights when enabled.
    device_->SetRenderState(D3DRS_VERTEXBLEND, enable ? D3DVBF_3WEIGHTS : D3DVBF_DISABLE);
}

void cDirectXGraphics::SetTextureTransform(int stage, const cMatrix& matrix) {
    if (stage < 0 || stage >= kTextureStageCount)
        return;
    g_textureMatrices[stage] = matrix;
    ApplyTextureTransform(stage);
}

void cDirectXGraphics::ApplyTextureTransform(int stage) {
    if (stage < 0 || stage >= kTextureStageCount || !device_)
        return;
    cMatrix matrix = g_textureMatrices[stage];
    // Two-component coordinates are transformed as (u, v, 1, 0): their translation sits in the third row.
    if (stages_[stage].texCoordIndex == 0) {
        matrix.m[2][0] = matrix.m[3][0];
        matrix.m[2][1] = matrix.m[3][1];
    }
    const D3DMATRIX texture = ToD3DMatrix(matrix);
    device_->SetTransform(static_cast<D3DTRANSFORMSTATETYPE>(D3DTS_TEXTURE0 + stage), &texture);
    device_->SetTextureStageState(static_cast<DWORD>(stage), D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
}

void cDirectXGraphics::DrawIndexed(int vertexCount, int primitiveCount) {
    if (!device_)
        return;
    // The vertices' first colour is the diffuse source.
    device_->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1);
    DrawPrimitives(vertexCount, primitiveCount);
}

void cDirectXGraphics::DrawIndexedWithColour(int vertexCount, int primitiveCount, const cColor& colour) {
    if (!device_)
        return;
    // When lit, the colour reaches the pixels through the material. When unlit, it goes through
    // the texture factor that stage 0 multiplies in.
    if (lighting_) {
        D3DMATERIAL9 material{};
        material.Diffuse = D3DCOLORVALUE{colour.r, colour.g, colour.b, colour.a};
        material.Ambient = material.Diffuse;
        device_->SetMaterial(&material);
        device_->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_MATERIAL);
    } else {
        device_->SetRenderState(D3DRS_TEXTUREFACTOR, PackColorArgb(colour.a, colour.r, colour.g, colour.b));
    }
    DrawPrimitives(vertexCount, primitiveCount);
}

void cDirectXGraphics::DrawPrimitives(int vertexCount, int primitiveCount) {
    // Draws with no vertices or no primitives are dropped before they are counted.
    if (vertexCount <= 0 || primitiveCount <= 0)
        return;
    g_triangleCount += primitiveCount;
    const uint32_t triangles = static_cast<uint32_t>(primitiveCount), vertices = static_cast<uint32_t>(vertexCount);
    // Drawn in one call unless the quad indices are bound and there are more than 2 *
    // kQuadsPerDraw triangles.
    if (g_boundIndexBuffer != &quadIndices_ || triangles <= 2 * kQuadsPerDraw) {
        ++g_drawCallCount;
        device_->DrawIndexedPrimitive(primitiveType_, 0, 0, vertices, 0, triangles);
        return;
    }
    // The 16-bit quad indices address 65,536 vertices: each further run of quads starts at the next base vertex.
    uint32_t done = 0, baseVertex = 0;
    // With Q = kQuadsPerDraw, 2.5Q quads are 5Q triangles on 10Q vertices. They are drawn as
    // chunks of 2Q, 2Q and Q triangles at base vertices 0, 4Q and 8Q, using 4Q, 4Q and 2Q
    // vertices.
    while (done < triangles && baseVertex < vertices) {
        const uint32_t chunk = std::min(triangles - done, 2 * kQuadsPerDraw);
        const uint32_t used = std::min(vertices - baseVertex, 4 * kQuadsPerDraw);
        ++g_drawCallCount;
        device_->DrawIndexedPrimitive(primitiveType_, static_cast<INT>(baseVertex), 0, used, 0, chunk);
        done += chunk;
        baseVertex += 4 * kQuadsPerDraw;
    }
}

// --- Render states ---

void cDirectXGraphics::EnableDepthTest(bool enable) {
    // depthMaster_ off keeps the depth test off whatever is asked.
    enable = enable && depthMaster_;
    // A request equal to the cache is skipped; WriteDepthTest alone always writes.
    if (enable == depthTest_)
        return;
    WriteDepthTest(enable);
}

void cDirectXGraphics::WriteDepthTest(bool enable) {
    depthTest_ = enable;
    if (!device_)
        return;
    device_->SetRenderState(D3DRS_ZENABLE, enable ? D3DZB_TRUE : D3DZB_FALSE);
    device_->SetRenderState(D3DRS_ZWRITEENABLE, enable ? TRUE : FALSE);
}

void cDirectXGraphics::EnableLighting(bool enable) {
    lighting_ = enable;
    if (device_)
        device_->SetRenderState(D3DRS_LIGHTING, enable ? TRUE : FALSE);
}

void cDirectXGraphics::SetAmbient(const cColor& colour) {
    ambient_ = PackColorArgb(colour.a, colour.r, colour.g, colour.b);
    if (device_)
        device_->SetRenderState(D3DRS_AMBIENT, ambient_);
}

void cDirectXGraphics::EnableScissorTest(bool enable) {
    scissorTest_ = enable;
    if (device_)
        device_->SetRenderState(D3DRS_SCISSORTESTENABLE, enable ? TRUE : FALSE);
}

void cDirectXGraphics::RenderSize(int32_t& width, int32_t& height) const {
    // A render target's size wins over the back buffer's.
    if (currentRenderTarget_) {
        width = currentRenderTarget_->GetImageWidth();
        height = currentRenderTarget_->GetImageHeight();
        return;
    }
    // The back buffer: a windowed mode's back buffer is the fitted size, which may be smaller than the mode's.
    width = static_cast<int32_t>(presentParameters_.BackBufferWidth);
    height = static_cast<int32_t>(presentParameters_.BackBufferHeight);
    if (width <= 0 || height <= 0) {
        width = currentMode_.width;
        height = currentMode_.height;
    }
}

void cDirectXGraphics::SetScissorRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    // With the test off, the rectangle is ignored and not even stored.
    if (!scissorTest_)
        return;
    scissorRect_ = RECT{left, top, right, bottom};
    int32_t width = 0, height = 0;
    RenderSize(width, height);
    // Example: a render size of 800x600 and a rectangle (-10, 20, 900, 700) give (0, 20, 800,
    // 600).
    const RECT clamped{std::clamp(left, 0, std::max(width, 0)), std::clamp(top, 0, std::max(height, 0)),
                       std::clamp(right, 0, std::max(width, 0)), std::clamp(bottom, 0, std::max(height, 0))};
    if (device_)
        device_->SetScissorRect(&clamped);
}

void cDirectXGraphics::SetSeparateAlphaBlend(bool enable, int alphaBlendOp) {
    if (!device_)
        return;
    device_->SetRenderState(D3DRS_SEPARATEALPHABLENDENABLE, enable ? TRUE : FALSE);
    device_->SetRenderState(D3DRS_BLENDOPALPHA, static_cast<DWORD>(alphaBlendOp));
}

void cDirectXGraphics::SetBlendMode(const cBlendMode* mode) {
    // Compares pointers, so only interned modes from GetBlendMode skip the device. Two equal modes
    // at different addresses are both written.
    if (!mode || mode == currentBlendMode_)
        return;
    const cBlendMode* current = currentBlendMode_;
    currentBlendMode_ = mode;
    if (!device_)
        return;
    // With no cached mode every state is written.
    if (!current || current->enable != mode->enable)
        device_->SetRenderState(D3DRS_ALPHABLENDENABLE, mode->enable ? TRUE : FALSE);
    // A disabled mode writes no factors; the next enabled mode compares its own against this
    // mode's fields.
    if (!mode->enable)
        return;
    if (!current || current->blendOp != mode->blendOp)
        device_->SetRenderState(D3DRS_BLENDOP, static_cast<DWORD>(mode->blendOp));
    if (!current || current->srcBlend != mode->srcBlend)
        device_->SetRenderState(D3DRS_SRCBLEND, static_cast<DWORD>(mode->srcBlend));
    if (!current || current->destBlend != mode->destBlend)
        device_->SetRenderState(D3DRS_DESTBLEND, static_cast<DWORD>(mode->destBlend));
}

void cDirectXGraphics::SetSamplerState(int stage, const cSamplerState* state) {
    // Samplers go up to kSamplerCount (16), beyond the 8 texture stages.
    if (!state || stage < 0 || stage >= kSamplerCount || currentSamplers_[stage] == state)
        return;
    currentSamplers_[stage] = state;
    if (!device_)
        return;
    const DWORD sampler = static_cast<DWORD>(stage);
    device_->SetSamplerState(sampler, D3DSAMP_ADDRESSU, static_cast<DWORD>(state->addressU));
    device_->SetSamplerState(sampler, D3DSAMP_ADDRESSV, static_cast<DWORD>(state->addressV));
    DWORD minFilter, magFilter;
    switch (state->filter) {
    case cSamplerState::kFilterPoint:
        minFilter = magFilter = D3DTEXF_POINT;
        break;
    case cSamplerState::kFilterLinear:
        minFilter = magFilter = D3DTEXF_LINEAR;
        break;
    case cSamplerState::kFilterAnisotropic:
        minFilter = anisotropicMinFilter_;
        magFilter = anisotropicMagFilter_;
        break;
    // An unknown filter leaves the filters untouched, though the addresses were written and the
    // state is cached.
    default:
        return;
    }
    device_->SetSamplerState(sampler, D3DSAMP_MINFILTER, minFilter);
    device_->SetSamplerState(sampler, D3DSAMP_MAGFILTER, magFilter);
    // Mipmaps are always picked by point sampling.
    device_->SetSamplerState(sampler, D3DSAMP_MIPFILTER, D3DTEXF_POINT);
}

const cTextureStageState& cDirectXGraphics::GetTextureStage(int stage) const {
    static const cTextureStageState none;
    // Out-of-range stages get a default-constructed state.
    return stage >= 0 && stage < kTextureStageCount ? stages_[stage] : none;
}

void cDirectXGraphics::SetTextureStage(int stage, const cTextureStageState& state) {
    if (stage < 0 || stage >= kTextureStageCount)
        return;
    cTextureStageState& cached = stages_[stage];
    const DWORD s = static_cast<DWORD>(stage);
    auto write = [&](D3DTEXTURESTAGESTATETYPE type, int32_t value) {
        if (device_)
            device_->SetTextureStageState(s, type, static_cast<DWORD>(value));
    };
    // Only fields that differ from the cache are written.
    if (state.colorOp != cached.colorOp)
        write(D3DTSS_COLOROP, state.colorOp);
    if (state.colorArg1 != cached.colorArg1)
        write(D3DTSS_COLORARG1, state.colorArg1);
    if (state.alphaOp != cached.alphaOp)
        write(D3DTSS_ALPHAOP, state.alphaOp);
    if (state.alphaArg1 != cached.alphaArg1)
        write(D3DTSS_ALPHAARG1, state.alphaArg1);
    const bool coordinatesChanged =
        state.texCoordIndex != cached.texCoordIndex || state.texCoordGeneration != cached.texCoordGeneration;
    if (coordinatesChanged)
        write(D3DTSS_TEXCOORDINDEX, state.texCoordGeneration != -1 ? (state.texCoordGeneration | state.texCoordIndex)
                                                                   : (state.texCoordIndex | stage));
    cTextureStageState next = state;
    // With lighting on, stage 0's second arguments are always written as the diffuse colour,
    // without checking the cache.
    if (lighting_ && stage == 0) {
        // The lit vertex colour takes the texture factor's place.
        write(D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        write(D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        next.colorArg2 = D3DTA_DIFFUSE;
        next.alphaArg2 = D3DTA_DIFFUSE;
    } else {
        if (state.colorArg2 != cached.colorArg2)
            write(D3DTSS_COLORARG2, state.colorArg2);
        if (state.alphaArg2 != cached.alphaArg2)
            write(D3DTSS_ALPHAARG2, state.alphaArg2);
    }
    cached = next;
    // The texture transform depends on texCoordIndex, so it is written again when the coordinates
    // change.
    if (coordinatesChanged)
        ApplyTextureTransform(stage);
}

// Only the cache changes; the device is not written here.
void cDirectXGraphics::ResetTexCoordGeneration() {
    for (int stage = 0; stage < kTextureStageCount; ++stage) {
        if (stages_[stage].texCoordGeneration != -1) {
            stages_[stage].texCoordGeneration = -1;
            stages_[stage].texCoordIndex = stage;
        }
    }
}

// --- Viewport and render targets ---

void cDirectXGraphics::SetLogicalScreen(int32_t x, int32_t y, int32_t width, int32_t height) {
    // FitWindowed keeps this aspect, and CreateDevice fills it in when it was never set.
    logicalScreen_ = LogicalScreen{x, y, width, height};
}

void cDirectXGraphics::SetViewport(const cViewport& viewport) {
    viewport_ = viewport;
    if (!device_)
        return;
    // Negative values are clamped to 0.
    const D3DVIEWPORT9 area{static_cast<DWORD>(std::max(viewport.x, 0)),
                            static_cast<DWORD>(std::max(viewport.y, 0)),
                            static_cast<DWORD>(std::max(viewport.width, 0)),
                            static_cast<DWORD>(std::max(viewport.height, 0)),
                            0.0f,
                            1.0f};
    device_->SetViewport(&area);
}

void cDirectXGraphics::SetFullViewport(bool full) {
    fullViewport_ = full;
    if (!device_ || !backBuffer_)
        return;
    D3DSURFACE_DESC desc{};
    backBuffer_->GetDesc(&desc);
    const int32_t width = static_cast<int32_t>(desc.Width), height = static_cast<int32_t>(desc.Height);
    cViewport area{0, 0, width, height, 0.0f, 1.0f};
    wideAspect_ = false;
    // A back buffer of aspect 1.5 or wider gets a centred 4:3 area. For 1920x1080 (1.78) that is
    // 1440 wide at x 240.
    if (!full && height > 0 && static_cast<float>(width) / static_cast<float>(height) >= 1.5f) {
        area.width = 4 * height / 3;
        area.x = (width - area.width) / 2;
        wideAspect_ = true;
    }
    // BeginFrame restores this area after clearing the bars, and GetViewportBounds reports it.
    g_deviceViewport = D3DVIEWPORT9{static_cast<DWORD>(area.x),
                                    static_cast<DWORD>(area.y),
                                    static_cast<DWORD>(area.width),
                                    static_cast<DWORD>(area.height),
                                    0.0f,
                                    1.0f};
    SetViewport(area);
}

cBoundingBox cDirectXGraphics::GetViewportBounds() const {
    cBoundingBox box;
    box.min =
        cVector3{static_cast<float>(g_deviceViewport.X), static_cast<float>(g_deviceViewport.Y), g_deviceViewport.MinZ};
    box.max = cVector3{static_cast<float>(g_deviceViewport.X + g_deviceViewport.Width),
                       static_cast<float>(g_deviceViewport.Y + g_deviceViewport.Height), g_deviceViewport.MaxZ};
    return box;
}

void cDirectXGraphics::PushRenderTarget() {
    ++renderTargetTop_;
    // The stack grows on demand. A new texture has the back buffer's size, or 0x0 without one, and
    // is filled with 0x303030.
    if (static_cast<size_t>(renderTargetTop_) >= renderTargets_.size()) {
        D3DSURFACE_DESC desc{};
        if (backBuffer_)
            backBuffer_->GetDesc(&desc);
        auto texture = std::make_unique<cDirectXTexture>();
        texture->Create(static_cast<int32_t>(desc.Width), static_cast<int32_t>(desc.Height),
                        cDirectXTexture::kFormatA8R8G8B8, D3DPOOL_DEFAULT, true);
        texture->Fill(0x303030);
        renderTargets_.push_back(std::move(texture));
    }
    SetRenderTarget(renderTargets_[static_cast<size_t>(renderTargetTop_)].get());
}

cDirectXTexture* cDirectXGraphics::PopRenderTarget() {
    if (renderTargetTop_ < 0)
        return nullptr;
    // The returned texture stays owned by renderTargets_; ResetDevice replaces it.
    cDirectXTexture* top = renderTargets_[static_cast<size_t>(renderTargetTop_)].get();
    --renderTargetTop_;
    // With a null argument, SetRenderTarget selects the entry now on top, or the back buffer when
    // the stack is empty.
    SetRenderTarget(nullptr);
    return top;
}

void cDirectXGraphics::SetRenderTarget(cDirectXTexture* texture) {
    // Null means the top of the stack, or the back buffer when the stack is empty.
    if (!texture && renderTargetTop_ >= 0)
        texture = renderTargets_[static_cast<size_t>(renderTargetTop_)].get();
    if (texture) {
        texture->MakeRenderTarget();
        currentRenderTarget_ = texture;
        return;
    }
    if (device_ && backBuffer_)
        device_->SetRenderTarget(0, backBuffer_);
    currentRenderTarget_ = nullptr;
}
