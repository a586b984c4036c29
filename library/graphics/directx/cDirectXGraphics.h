// The one Direct3D 9 device of the process: display-mode choice, device creation, the lost-device reset, frame
// bracketing with a throttle, the shared quad index buffer, the render-state caches, transforms and draw calls,
// viewports, scissor and the render-target stack.
#pragma once

#include "framework/cBoundingBox.h"
#include "framework/cColor.h"
#include "framework/cDelegate.h"
#include "framework/cMatrix.h"
#include "framework/cSharedPtr.h"
#include "framework/cSingletonInstance.h"
#include "graphics/directx/DirectXGlobals.h"
#include "graphics/directx/cDirectXDeviceObject.h"
#include "graphics/directx/cDirectXIndexBuffer.h"
#include "graphics/directx/cDirectXTexture.h"
#include "graphics/directx/cDisplayModeSelector.h"
#include "graphics/directx/cRenderStateCache.h"
#include "graphics/directx/cTextureStageState.h"
#include "graphics/directx/cVideoMode.h"
#include "graphics/directx/cViewport.h"

#include <cstdint>
#include <memory>
#include <vector>

class cCamera;

class cDirectXGraphics : public cRenderStateCache,
                         public cDirectXDeviceObject,
                         public cSingletonInstance<cDirectXGraphics>,
                         public cDisplayModeSelector {
public:
    // Indices of the shared quad buffer: 30,000 quads, six per quad.
    static constexpr uint32_t kQuadIndexCount = 180000;
    // A draw through the 16-bit quad indices reaches at most this many quads; longer runs are split.
    static constexpr uint32_t kQuadsPerDraw = 16384;

    struct LogicalScreen {
        int32_t x = 0;
        int32_t y = 0;
        int32_t width = 0;
        int32_t height = 0;
    };

    // Binds the video settings keys, describes the monitor, reads the desktop and listens for activation; no
    // Direct3D object exists until CreateDevice.
    cDirectXGraphics();
    ~cDirectXGraphics() override;

    // --- Creation, modes and the device ---

    // Creates Direct3D and the device (always windowed first), then resets it into the mode. A failure to create
    // either is fatal.
    bool CreateDevice(const cVideoMode& mode);
    // The lost-device sequence into the mode; false after "Reset error" (the device stays lost).
    bool ResetDevice(const cVideoMode& mode);
    // Activation listener: on activation, a device that fails its cooperative-level test is reset.
    void OnActivate(bool active);
    // Whether the device's vertex and pixel shader versions (major in the high byte) reach the arguments; then
    // the shader flag is set.
    bool CheckShaderSupport(int vertexVersion, int pixelVersion);
    void LogVideoStats();
    // Picks A8R8G8B8 or DXT3 for images with alpha; a change reloads the texture resources.
    void SetHighQualityTextures(bool high);
    bool IsLargerThan800x600() const;
    // The device's cooperative-level test succeeds.
    bool IsDeviceReady() const;

    // The mode as the device would use it: windowed modes fitted into the work area and centred, full-screen
    // sizes picked among the adapter's modes.
    cVideoMode FitMode(const cVideoMode& mode);
    // The default selector: narrows the list by width, height, colour depth and refresh rate (each pass falls
    // back to the largest value present) and takes the first entry's size. An empty list keeps the size.
    void SelectFullScreenMode(const std::vector<D3DDISPLAYMODE>& modes, cVideoMode& mode) override;
    void SetModeSelector(cDisplayModeSelector* selector) { modeSelector_ = selector ? selector : this; }

    // The mode the settings keys are bound to, and the one the last reset used.
    cVideoMode& GetRequestedMode() { return requestedMode_; }
    const cVideoMode& GetCurrentMode() const { return currentMode_; }

    // --- Frame ---

    // Throttle, per-frame state, clear to opaque black, BeginScene, default states.
    void BeginFrame();
    // EndScene, Present (to the given window or the device's), and the render-target stack emptied.
    HRESULT EndFrame(D3DWINDOW window = nullptr);
    // Colour, depth 1.0 and stencil 0 of the current render target.
    void ClearTarget(uint32_t argb);

    // --- Transforms and drawing ---

    void SetWorldTransform(const cMatrix& matrix);
    void SetBlendWorldTransform(int index, const cMatrix& matrix);
    void EnableVertexBlend(bool enable);
    void SetTextureTransform(int stage, const cMatrix& matrix);
    void ApplyTextureTransform(int stage);
    // Indexed triangles from the selected buffers, counted for the frame statistics.
    void DrawIndexed(int vertexCount, int primitiveCount);
    // The same tinted by a colour: a material with lighting on, the texture factor without.
    void DrawIndexedWithColour(int vertexCount, int primitiveCount, const cColor& colour);

    // --- Render states ---

    void EnableDepthTest(bool enable);
    bool IsDepthTestEnabled() const { return depthTest_; }
    void EnableLighting(bool enable);
    bool IsLightingEnabled() const { return lighting_; }
    void SetAmbient(const cColor& colour);
    uint32_t GetAmbient() const { return ambient_; }
    void EnableScissorTest(bool enable);
    bool IsScissorTestEnabled() const { return scissorTest_; }
    // Only while the scissor test is on: stored, clamped to the render size and set.
    void SetScissorRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
    const RECT& GetScissorRect() const { return scissorRect_; }
    void SetSeparateAlphaBlend(bool enable, int alphaBlendOp);
    // Makes an interned blend mode current, writing only what differs from the current one.
    void SetBlendMode(const cBlendMode* mode);
    // Makes an interned sampler state the stage's current one.
    void SetSamplerState(int stage, const cSamplerState* state);
    // Writes only what differs from the stage's cached state.
    void SetTextureStage(int stage, const cTextureStageState& state);
    const cTextureStageState& GetTextureStage(int stage) const;
    // Stages with coordinate generation go back to their own coordinate set (before shader effects draw).
    void ResetTexCoordGeneration();

    // --- Viewport and render targets ---

    void SetLogicalScreen(int32_t x, int32_t y, int32_t width, int32_t height);
    const LogicalScreen& GetLogicalScreen() const { return logicalScreen_; }
    void SetViewport(const cViewport& viewport);
    const cViewport& GetViewport() const { return viewport_; }
    // True: the whole back buffer. False: a centred 4:3 area on back buffers of ratio 1.5 or wider.
    void SetFullViewport(bool full);
    bool IsWideAspect() const { return wideAspect_; }
    cBoundingBox GetViewportBounds() const;
    // A render target of the back buffer's size from the stack (made and filled with 0x303030 when the stack has
    // none at that depth) becomes current.
    void PushRenderTarget();
    // The top texture (still owned by the stack), or null when the stack is empty; the target below becomes
    // current.
    cDirectXTexture* PopRenderTarget();
    // A texture, or null for the stack's top (the back buffer when the stack is empty).
    void SetRenderTarget(cDirectXTexture* texture);
    cDirectXTexture* GetCurrentRenderTarget() const { return currentRenderTarget_; }
    int GetRenderTargetDepth() const { return renderTargetTop_ + 1; }
    size_t GetRenderTargetStackSize() const { return renderTargets_.size(); }

    cDirectXIndexBuffer& GetQuadIndexBuffer() { return quadIndices_; }
    D3DPRIMITIVETYPE GetPrimitiveType() const { return primitiveType_; }
    cCamera* GetCurrentCamera() const { return currentCamera_; }
    void SetCurrentCamera(cCamera* camera) { currentCamera_ = camera; }
    IDirect3D9* GetDirect3D() const { return direct3D_; }
    const D3DCAPS9& GetCaps() const { return caps_; }
    IDirect3DSurface9* GetBackBuffer() const { return backBuffer_; }
    const D3DPRESENT_PARAMETERS& GetPresentParameters() const { return presentParameters_; }
    int GetDesktopWidth() const { return desktopWidth_; }
    int GetDesktopHeight() const { return desktopHeight_; }

    // How the throttle waits for the graphics processor; tests count the turns. Null restores the yield.
    static void SetThrottleWait(void (*wait)());

private:
    void BindSettings();
    void RegisterResourceTypes();
    void LogMonitorDescription();
    void ReadDesktop();
    cVideoMode FitWindowed(const cVideoMode& mode) const;
    D3DPRESENT_PARAMETERS BuildPresentParameters(const cVideoMode& mode);
    void FetchSurfaces();
    void ReleaseSurfaces();
    void FillQuadIndices();
    void Throttle();
    void DrawPrimitives(int vertexCount, int primitiveCount);
    void WriteDepthTest(bool enable);
    void RenderSize(int32_t& width, int32_t& height) const;
    D3DWINDOW DeviceWindow() const;

    // Direct3D and the device.
    IDirect3D9* direct3D_ = nullptr;
    IDirect3DDevice9* device_ = nullptr;
    D3DCAPS9 caps_{};
    D3DPRESENT_PARAMETERS presentParameters_{};
    IDirect3DSurface9* backBuffer_ = nullptr;

    // Depth test: the cached value and the master switch that limits it.
    bool depthTest_ = true;
    bool depthMaster_ = true;
    cCamera* currentCamera_ = nullptr;

    // The throttle.
    IDirect3DQuery9* query_ = nullptr;
    int frameCounter_ = 0;

    cVideoMode requestedMode_;
    cVideoMode currentMode_;

    // The desktop as the device found it.
    RECT workArea_{0, 0, 0, 0};
    int desktopWidth_ = 0;
    int desktopHeight_ = 0;

    // The render-target stack: textures are kept between frames, the top index says how many are in use.
    std::vector<std::unique_ptr<cDirectXTexture>> renderTargets_;
    int renderTargetTop_ = -1;
    cDirectXTexture* currentRenderTarget_ = nullptr;

    bool scissorTest_ = false;
    RECT scissorRect_{0, 0, 0, 0};

    bool wideAspect_ = false;
    bool fullViewport_ = false;

    DWORD defaultFilter_ = D3DTEXF_POINT;
    LogicalScreen logicalScreen_;
    UINT textureMemoryAtCreation_ = 0;
    UINT alphaMemoryThreshold_ = 0;

    uint32_t ambient_ = 0xffffffff;
    bool lighting_ = false;
    bool vertexBlend_ = false;

    cDirectXIndexBuffer quadIndices_;
    D3DPRIMITIVETYPE primitiveType_ = D3DPT_TRIANGLELIST;
    cViewport viewport_;
    cTextureStageState stages_[kTextureStageCount];

    cDisplayModeSelector* modeSelector_ = this;
    DWORD anisotropicMinFilter_ = D3DTEXF_LINEAR;
    DWORD anisotropicMagFilter_ = D3DTEXF_LINEAR;

    // The activation listener as registered, to remove it again.
    cSharedPtr<cDelegate> activateListener_;
    // Composition is always off on this system: that is what a windowed reset restores.
    bool compositionAtStart_ = false;
};
