// The software Direct3D 9 device: its states and their defaults, resources and targets, draws, presenting and
// the lost-device sequence. Every call takes the device-wide lock.
#include "platform/d3d9/Device.h"
#include "platform/d3d9/Departures.h"

#include "platform/d3d9/Formats.h"
#include "platform/d3d9/Pipeline.h"
#include "platform/d3d9/Presenter.h"
#include "platform/d3d9/VertexStage.h"
#include "platform/d3d9/WorkerPool.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

namespace plat::d3d9 {

namespace {

// Adds the time of the outermost timed call to the device's busy time.
class BusyTime {
public:
    // Only the outermost timer starts the clock, when the shared depth goes from 0 to 1. Nested
    // timed calls, such as the Flush inside Present or inside a draw, only raise the depth, so
    // their time is not counted twice.
    BusyTime(uint64_t& total, int& depth) : total_(total), depth_(depth) {
        if (depth_++ == 0)
            start_ = std::chrono::steady_clock::now();
    }
    // Only the timer that brings the depth back to 0 adds to the total. Example: Present raises
    // the depth to 1 and its inner Flush raises it to 2. The Flush timer's destructor only lowers
    // it to 1, and Present's destructor then adds the whole span once.
    ~BusyTime() {
        if (--depth_ == 0)
            total_ +=
                uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start_)
                             .count());
    }
    // Copying is forbidden because a copy would lower the shared depth a second time on
    // destruction, which would unbalance the count.
    BusyTime(const BusyTime&) = delete;
    BusyTime& operator=(const BusyTime&) = delete;

private:
    // Both references point into the device's statistics and its depth counter, so a timer must
    // not outlive the device that made it.
    uint64_t& total_;
    int& depth_;
    std::chrono::steady_clock::time_point start_;
};

using Lock = std::lock_guard<std::recursive_mutex>;

// The memset zeroes all sixteen elements, and then only the four diagonal elements are set to one.
D3DMATRIX Identity() {
    D3DMATRIX m;
    std::memset(&m, 0, sizeof(m));
    m._11 = m._22 = m._33 = m._44 = 1.0f;
    return m;
}

// The result is the row-major product a·b, written to a separate array. With Direct3D's row
// vectors, Multiply(world, view) gives the matrix that applies world first and view second.
void Multiply(const D3DMATRIX& a, const D3DMATRIX& b, float out[4][4]) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out[r][c] = a.m[r][0] * b.m[0][c] + a.m[r][1] * b.m[1][c] + a.m[r][2] * b.m[2][c] + a.m[r][3] * b.m[3][c];
}

// This copies the raw 4x4 floats into a D3DMATRIX so that a product can be fed back into Multiply,
// which takes D3DMATRIX inputs.
D3DMATRIX ToMatrix(const float m[4][4]) {
    D3DMATRIX out;
    std::memcpy(out.m, m, sizeof(out.m));
    return out;
}

// Inverse transpose of the upper 3x3 part, for normals; a singular matrix gives its own 3x3 part.
void NormalMatrix(const float m[4][4], float out[3][3]) {
    // The upper 3x3 block is named row by row: a b c is the first row, d e f the second and g h i
    // the third.
    float a = m[0][0], b = m[0][1], c = m[0][2], d = m[1][0], e = m[1][1], f = m[1][2], g = m[2][0], h = m[2][1],
          i = m[2][2];
    // A, B and C are the cofactors of the first row, so det is the determinant expanded along that
    // row.
    float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    float det = a * A + b * B + c * C;
    // A near-zero determinant, as from a zero scale along one axis, falls back to copying the 3x3
    // block as it is rather than dividing by almost nothing.
    if (std::fabs(det) < 1e-20f) {
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k)
                out[r][k] = m[r][k];
        return;
    }
    // Each output is cofactor(r,k)/det, which is the inverse transposed. Example: a uniform scale
    // of 2 gives A = 4 and det = 8, so out[0][0] = 0.5; normals are scaled by one half, not by
    // two.
    float inv = 1.0f / det;
    // Transpose of the inverse = cofactor matrix / det.
    out[0][0] = A * inv;
    out[0][1] = B * inv;
    out[0][2] = C * inv;
    out[1][0] = -(b * i - c * h) * inv;
    out[1][1] = (a * i - c * g) * inv;
    out[1][2] = -(a * h - b * g) * inv;
    out[2][0] = (b * f - c * e) * inv;
    out[2][1] = -(a * f - c * d) * inv;
    out[2][2] = (a * e - b * d) * inv;
}

// Float render states are stored as the float's bit pattern in a DWORD, so 1.0f is stored as
// 0x3F800000. memcpy copies the bits without breaking aliasing rules.
DWORD FloatBits(float f) {
    DWORD d;
    std::memcpy(&d, &f, 4);
    return d;
}

// D3DCOLOR is packed as ARGB with blue in the low byte, and the result is ordered r, g, b, a in
// 0..1. Example: 0x80FF0000 gives {1, 0, 0, about 0.502}.
Float4 Unpack(D3DCOLOR c) {
    return {((c >> 16) & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, (c & 0xFF) / 255.0f, (c >> 24) / 255.0f};
}

// The result takes only two values: NONE and POINT become point, and every other filter, including
// anisotropic, becomes linear.
int MapFilter(DWORD f) {
    if (f == D3DTEXF_NONE || f == D3DTEXF_POINT)
        return D3DTEXF_POINT;
    // Anisotropic and the rest sample as linear.
    return D3DTEXF_LINEAR;
}

// The slot owns one reference. Rebinding the object it already holds does nothing, and a null on
// either side is allowed, so Rebind(slot, nullptr) only releases. The new object gets its
// reference before the old one is released.
template <class T> void Rebind(T*& slot, T* object) {
    if (slot == object)
        return;
    if (object)
        object->AddRef();
    if (slot)
        slot->Release();
    slot = object;
}

// The result can be empty or inverted when the inputs do not overlap, so callers test left < right
// and top < bottom. Example: {0,0,100,100} with {50,120,200,150} gives {50,120,100,100}, which is
// empty because top exceeds bottom.
RECT Intersect(const RECT& a, const RECT& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

} // namespace

// world_ holds 256 matrices, one per world-matrix transform number from 256 to 511 (see
// SetTransform). SetDefaultStates runs here before any swap chain exists, so FullViewport finds no
// render target and sets a 0x0 viewport; Initialise replaces it.
Device::Device(CorePtr core, D3DWINDOW focusWindow)
    : core_(std::move(core)), focusWindow_(focusWindow), world_(256, Identity()) {
    pool_ = std::make_unique<WorkerPool>(core_->config.threads);
    presenter_ =
        std::make_unique<Presenter>(core_->config.presentWait, core_->config.presentClock, core_->config.presentSleep);
    SetDefaultStates();
    // Other objects sharing the core call this hook for an object they are about to change.
    // Pending draws are flushed only when the batch uses that object, so unrelated changes do not
    // stall drawing.
    core_->flush = [this](const IUnknownLike* object) {
        if (batch_.Uses(object))
            Flush();
    };
    // This hook lets objects that share the core add entries to this device's call recording. Both
    // hooks capture this, and the destructor clears them.
    core_->record = [this](const char* name, std::initializer_list<double> args) { Record(name, args); };
    // The failure result for CreateQuery starts from the configuration; FailCreateQuery can change
    // it later.
    failCreateQuery_ = core_->config.createQueryResult;
}

// Pending draws are flushed first, while the targets and textures they reference are still bound.
// The hooks are cleared before anything else is torn down, so the core can no longer call into
// this device. The swap chain surfaces hold their own references, apart from the binding slots,
// and are released last.
Device::~Device() {
    Flush();
    core_->flush = nullptr;
    core_->record = nullptr;
    ReleaseBindings();
    if (backBuffer_)
        backBuffer_->Release();
    if (autoDepth_)
        autoDepth_->Release();
}

// The count is atomic, so the decrement needs no lock. On the last release the core pointer is
// copied first: deleting this destroys core_, and the local copy keeps the core and its mutex
// alive until the lock guard has unlocked after the delete.
ULONG Device::Release() {
    ULONG left = refs_.fetch_sub(1) - 1;
    if (left == 0) {
        CorePtr core = core_;
        Lock lock(core->mutex);
        delete this;
    }
    return left;
}

// Creating the swap chain is the only work done here, and it runs under the device-wide lock.
HRESULT Device::Initialise(D3DPRESENT_PARAMETERS* parameters) {
    Lock lock(core_->mutex);
    return CreateSwapChainSurfaces(parameters);
}

// The size, format and count are completed in the caller's structure, then the back buffer and the
// optional depth buffer are made anew. Both target slots are rebound to them and all states return
// to their defaults.
HRESULT Device::CreateSwapChainSurfaces(D3DPRESENT_PARAMETERS* pp) {
    if (!pp)
        return D3DERR_INVALIDCALL;
    UINT width = pp->BackBufferWidth, height = pp->BackBufferHeight;
    // When no device window is given, the focus window from creation is used.
    D3DWINDOW window = pp->hDeviceWindow ? pp->hDeviceWindow : focusWindow_;
    // Only a windowed device with a window takes a missing size from the window. The max with 1
    // keeps a collapsed window from giving zero. Example: width 0 with an 800x0 window gives
    // 800x1.
    if ((width == 0 || height == 0) && pp->Windowed && window) {
        int w = 0, h = 0;
        Presenter::WindowSize(window, w, h);
        width = width ? width : static_cast<UINT>(std::max(w, 1));
        height = height ? height : static_cast<UINT>(std::max(h, 1));
    }
    // A size still zero here, which happens when full screen or without a window, is refused, as
    // is any side above 16384.
    if (width == 0 || height == 0 || width > 16384 || height > 16384) {
        LogError("presentation parameters with a back buffer of %ux%u refused", width, height);
        return D3DERR_INVALIDCALL;
    }
    if (!IsBackBufferFormat(pp->BackBufferFormat)) {
        LogError("back buffer format %u refused", static_cast<unsigned>(pp->BackBufferFormat));
        return D3DERR_INVALIDCALL;
    }
    // Only what was left open is filled in, as Direct3D does: a zero size, the desktop's format, one buffer. A
    // format that was asked for stays; the display shows the frame at its depth.
    pp->BackBufferWidth = width;
    pp->BackBufferHeight = height;
    if (pp->BackBufferFormat == D3DFMT_UNKNOWN)
        pp->BackBufferFormat = core_->config.desktop.Format;
    if (pp->BackBufferCount == 0)
        pp->BackBufferCount = 1;
    // Drawing always goes to 32 bits; an alpha channel only when asked.
    const D3DFORMAT format = pp->BackBufferFormat == D3DFMT_A8R8G8B8 ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    // An automatic depth buffer is checked only when it is asked for; its format is ignored
    // otherwise.
    if (pp->EnableAutoDepthStencil && !IsDepthFormat(pp->AutoDepthStencilFormat)) {
        LogError("automatic depth buffer format %u is not a depth format",
                 static_cast<unsigned>(pp->AutoDepthStencilFormat));
        return D3DERR_INVALIDCALL;
    }
    // The completed parameters are kept. SetDefaultStates reads the auto-depth flag from them, and
    // GetDisplayMode and Present read the size, format and windows.
    parameters_ = *pp;
    // Only the device's own references are dropped here. Reset comes here only after checking that
    // nobody else holds these surfaces.
    if (backBuffer_)
        backBuffer_->Release();
    if (autoDepth_)
        autoDepth_->Release();
    backBuffer_ = new Surface(core_, nullptr, format, width, height, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT, false);
    autoDepth_ = nullptr;
    if (pp->EnableAutoDepthStencil)
        autoDepth_ = new Surface(core_, nullptr, pp->AutoDepthStencilFormat, width, height, D3DUSAGE_DEPTHSTENCIL,
                                 D3DPOOL_DEFAULT, false);
    // Binding takes a second reference, so each new surface is owned by both its swap chain field
    // and its binding slot. The old surfaces leave the slots here.
    Rebind(renderTarget_, backBuffer_);
    Rebind(depthStencil_, autoDepth_);
    // Defaults come after the rebinding so that FullViewport sizes the viewport to the new back
    // buffer and ZENABLE follows the new parameters_.
    SetDefaultStates();
    return D3D_OK;
}

void Device::SetDefaultStates() {
    // Every render state starts at zero, so any state not listed below defaults to 0 or FALSE.
    // Among these are alpha blending, alpha testing, fog, the scissor test and separate alpha
    // blending.
    std::fill(std::begin(renderStates_), std::end(renderStates_), 0u);
    DWORD* rs = renderStates_;
    // Depth testing starts on only when the swap chain has an automatic depth buffer.
    rs[D3DRS_ZENABLE] = parameters_.EnableAutoDepthStencil ? D3DZB_TRUE : D3DZB_FALSE;
    rs[D3DRS_FILLMODE] = D3DFILL_SOLID;
    rs[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
    rs[D3DRS_ZWRITEENABLE] = TRUE;
    rs[D3DRS_LASTPIXEL] = TRUE;
    rs[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    rs[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    rs[D3DRS_CULLMODE] = D3DCULL_CCW;
    rs[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
    rs[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    // Float-valued states hold bit patterns (see FloatBits), not converted integers.
    rs[D3DRS_FOGEND] = FloatBits(1.0f);
    rs[D3DRS_FOGDENSITY] = FloatBits(1.0f);
    rs[D3DRS_STENCILFAIL] = D3DSTENCILOP_KEEP;
    rs[D3DRS_STENCILZFAIL] = D3DSTENCILOP_KEEP;
    rs[D3DRS_STENCILPASS] = D3DSTENCILOP_KEEP;
    rs[D3DRS_STENCILFUNC] = D3DCMP_ALWAYS;
    rs[D3DRS_STENCILMASK] = 0xFFFFFFFFu;
    rs[D3DRS_STENCILWRITEMASK] = 0xFFFFFFFFu;
    rs[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFFu;
    rs[D3DRS_CLIPPING] = TRUE;
    rs[D3DRS_LIGHTING] = TRUE;
    rs[D3DRS_COLORVERTEX] = TRUE;
    rs[D3DRS_LOCALVIEWER] = TRUE;
    rs[D3DRS_DIFFUSEMATERIALSOURCE] = D3DMCS_COLOR1;
    rs[D3DRS_SPECULARMATERIALSOURCE] = D3DMCS_COLOR2;
    rs[D3DRS_AMBIENTMATERIALSOURCE] = D3DMCS_MATERIAL;
    rs[D3DRS_EMISSIVEMATERIALSOURCE] = D3DMCS_MATERIAL;
    rs[D3DRS_MULTISAMPLEANTIALIAS] = TRUE;
    rs[D3DRS_MULTISAMPLEMASK] = 0xFFFFFFFFu;
    rs[D3DRS_COLORWRITEENABLE] = 0xF;
    rs[D3DRS_BLENDOP] = D3DBLENDOP_ADD;
    rs[D3DRS_BLENDFACTOR] = 0xFFFFFFFFu;
    rs[D3DRS_SRCBLENDALPHA] = D3DBLEND_ONE;
    rs[D3DRS_DESTBLENDALPHA] = D3DBLEND_ZERO;
    rs[D3DRS_BLENDOPALPHA] = D3DBLENDOP_ADD;

    // All sampler slots get wrap addressing, point magnification and minification, and no
    // mipmapping.
    for (auto& sampler : samplerStates_) {
        std::fill(std::begin(sampler), std::end(sampler), 0u);
        sampler[D3DSAMP_ADDRESSU] = D3DTADDRESS_WRAP;
        sampler[D3DSAMP_ADDRESSV] = D3DTADDRESS_WRAP;
        sampler[D3DSAMP_ADDRESSW] = D3DTADDRESS_WRAP;
        sampler[D3DSAMP_MAGFILTER] = D3DTEXF_POINT;
        sampler[D3DSAMP_MINFILTER] = D3DTEXF_POINT;
        sampler[D3DSAMP_MIPFILTER] = D3DTEXF_NONE;
        sampler[D3DSAMP_MAXANISOTROPY] = 1;
    }
    // Each stage's array is cleared over 33 entries, indices 0 to 32, which is the type range the
    // stage-state setters accept. Stage 0 modulates texture by current for colour and takes
    // texture alpha. Every later stage is disabled, which ends the stage chain in BuildDrawState
    // after stage 0.
    for (int s = 0; s < 8; ++s) {
        DWORD* st = stageStates_[s];
        std::fill(st, st + 33, 0u);
        st[D3DTSS_COLOROP] = s == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        st[D3DTSS_ALPHAOP] = s == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        st[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        st[D3DTSS_COLORARG2] = D3DTA_CURRENT;
        st[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        st[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        // By default each stage reads the texture coordinate set with its own number.
        st[D3DTSS_TEXCOORDINDEX] = static_cast<DWORD>(s);
        st[D3DTSS_TEXTURETRANSFORMFLAGS] = D3DTTFF_DISABLE;
        st[D3DTSS_COLORARG0] = D3DTA_CURRENT;
        st[D3DTSS_ALPHAARG0] = D3DTA_CURRENT;
        st[D3DTSS_RESULTARG] = D3DTA_CURRENT;
    }
    // View, projection, all texture matrices and all 256 world matrices return to identity.
    view_ = projection_ = Identity();
    for (auto& m : texture_)
        m = Identity();
    std::fill(world_.begin(), world_.end(), Identity());
    // The material is zeroed.
    material_ = D3DMATERIAL9{};
    // Lights are forgotten, so GetLight and GetLightEnable fail for every index until a light is
    // set or enabled again.
    lights_.clear();
    // The FVF is cleared, but a bound declaration is not released here.
    fvf_ = 0;
    // The viewport and scissor rectangle are reset to cover the current render target.
    FullViewport();
}

// Without a render target both rectangles are 0x0.
void Device::FullViewport() {
    UINT w = renderTarget_ ? renderTarget_->Image().width : 0, h = renderTarget_ ? renderTarget_->Image().height : 0;
    viewport_ = {0, 0, w, h, 0.0f, 1.0f};
    scissor_ = {0, 0, static_cast<LONG>(w), static_cast<LONG>(h)};
}

void Device::Flush() {
    // A flush counts as busy time, and nests inside a timed caller without double counting.
    const BusyTime busy(stats_.busyNanoseconds, busyDepth_);
    // The pixel count returned by the batch is added to the statistics; an empty batch is skipped.
    if (!batch_.Empty())
        stats_.pixels += batch_.Flush(pool_.get());
}

// Every texture slot, the stream, the indices, the declaration and both target slots drop their
// references, and the programmable pass is dropped. backBuffer_ and autoDepth_ keep their own
// references and survive this.
void Device::ReleaseBindings() {
    for (auto& t : textures_)
        Rebind<Texture>(t, nullptr);
    Rebind<VertexBuffer>(stream_, nullptr);
    Rebind<IndexBuffer>(indices_, nullptr);
    Rebind<VertexDeclaration>(declaration_, nullptr);
    Rebind<Surface>(renderTarget_, nullptr);
    Rebind<Surface>(depthStencil_, nullptr);
    pass_.reset();
}

// --- Recording ---

void Device::Record(const char* name, std::initializer_list<double> args) {
    // Calls are stored only between StartRecording and StopRecording. Each call keeps the name
    // pointer as given, and its arguments converted to doubles.
    if (recording_)
        calls_.push_back({name, std::vector<double>(args)});
}

// The recorded arguments are first, then the sixteen matrix elements row by row: seventeen values
// in all.
void Device::RecordMatrix(const char* name, double first, const D3DMATRIX& m) {
    if (!recording_)
        return;
    RecordedCall call{name, {first}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            call.args.push_back(m.m[r][c]);
    calls_.push_back(std::move(call));
}

// The result stays in force for every later CreateQuery until it is set back to S_OK, unlike
// FailNextReset, which is used only once.
void Device::FailCreateQuery(HRESULT result) {
    Lock lock(core_->mutex);
    failCreateQuery_ = result;
}

// Starting a recording discards any calls kept from an earlier one.
void Device::StartRecording() {
    Lock lock(core_->mutex);
    recording_ = true;
    calls_.clear();
}

// Moving the calls out leaves calls_ valid but unspecified; StartRecording clears it before it is
// used again.
std::vector<RecordedCall> Device::StopRecording() {
    Lock lock(core_->mutex);
    recording_ = false;
    return std::move(calls_);
}

// The flush makes the pixel count and busy time include draws still waiting in the batch.
DeviceStats Device::Stats() {
    Lock lock(core_->mutex);
    Flush();
    return stats_;
}

// Pending draws are run on the old pool before it is replaced, since a flush runs the batch on
// whichever pool it is given.
void Device::SetThreads(unsigned threads) {
    Lock lock(core_->mutex);
    Flush();
    pool_ = std::make_unique<WorkerPool>(threads);
}

// This simulates device loss. While the state is not None, draws and clears return D3D_OK without
// effect and Present returns D3DERR_DEVICELOST; Lost also makes Reset fail.
void Device::SetLoss(DeviceLoss loss) {
    Lock lock(core_->mutex);
    loss_ = loss;
}

// The given result is used once: the next Reset returns it, clears it and leaves the device in
// NotReset.
void Device::FailNextReset(HRESULT result) {
    Lock lock(core_->mutex);
    failNextReset_ = result;
}

// The pass is shared: draws already batched take pass_ with them, so replacing it here does not
// change their pixels.
void Device::SetPass(std::shared_ptr<const ProgrammablePass> pass) {
    Lock lock(core_->mutex);
    pass_ = std::move(pass);
}

// --- Device and frame ---

HRESULT Device::TestCooperativeLevel() {
    // Lost maps to D3DERR_DEVICELOST, NotReset to D3DERR_DEVICENOTRESET, and None to D3D_OK.
    Lock lock(core_->mutex);
    switch (loss_) {
    case DeviceLoss::Lost:
        return D3DERR_DEVICELOST;
    case DeviceLoss::NotReset:
        return D3DERR_DEVICENOTRESET;
    default:
        return D3D_OK;
    }
}

// No lock is taken: only configuration and an atomic counter are read. The result is clamped to
// zero when usage exceeds the total, and to 0xFFF00000 so that it fits a UINT. Example: a total of
// 8 GiB with nothing used reports 0xFFF00000.
UINT Device::GetAvailableTextureMem() {
    uint64_t total = core_->config.textureMemory, used = core_->textureBytes.load();
    uint64_t left = used >= total ? 0 : total - used;
    return static_cast<UINT>(std::min<uint64_t>(left, 0xFFF00000u));
}

// The capabilities are copied from the configuration without a lock.
HRESULT Device::GetDeviceCaps(D3DCAPS9* caps) {
    if (!caps)
        return D3DERR_INVALIDCALL;
    *caps = core_->config.caps;
    return D3D_OK;
}

// The adapter index is ignored. A windowed device reports the desktop mode; a full-screen one
// reports its back buffer size, refresh rate and format.
HRESULT Device::GetDisplayMode(UINT, D3DDISPLAYMODE* mode) {
    if (!mode)
        return D3DERR_INVALIDCALL;
    Lock lock(core_->mutex);
    if (parameters_.Windowed)
        *mode = core_->config.desktop;
    else
        *mode = {parameters_.BackBufferWidth, parameters_.BackBufferHeight, parameters_.FullScreen_RefreshRateInHz,
                 parameters_.BackBufferFormat};
    return D3D_OK;
}

// Pending draws are flushed first, because they still reference the targets that Reset replaces. A
// Lost device fails without changing anything.
HRESULT Device::Reset(D3DPRESENT_PARAMETERS* parameters) {
    Lock lock(core_->mutex);
    Record("Reset", {});
    Flush();
    if (loss_ == DeviceLoss::Lost)
        return D3DERR_DEVICELOST;
    // A simulated failure is used once and leaves NotReset, so the application must call Reset
    // again.
    if (failNextReset_ != S_OK) {
        HRESULT result = failNextReset_;
        failNextReset_ = S_OK;
        loss_ = DeviceLoss::NotReset;
        return result;
    }
    // Reset forgets every binding; what the application still holds in the default pool makes it fail.
    ReleaseBindings();
    // The default-pool count is read from the core, which is shared with the resource objects.
    int alive = core_->defaultPoolObjects;
    // The device keeps one reference in backBuffer_ and autoDepth_, and the slots' references are
    // gone by now, so a count above one means the application still holds the surface.
    bool swapChainHeld = (backBuffer_ && backBuffer_->RefCount() > 1) || (autoDepth_ && autoDepth_->RefCount() > 1);
    if (alive > 0 || swapChainHeld) {
        LogError("Reset refused: %d default-pool objects alive%s", alive,
                 swapChainHeld ? ", back buffer or depth buffer still referenced" : "");
        // A refused Reset rebinds the old targets so that the device can still draw. The other
        // bindings stay cleared, and the device stays NotReset.
        loss_ = DeviceLoss::NotReset;
        Rebind(renderTarget_, backBuffer_);
        Rebind(depthStencil_, autoDepth_);
        return D3DERR_INVALIDCALL;
    }
    // Every failure return in CreateSwapChainSurfaces comes before it releases the old surfaces,
    // so after a failure backBuffer_ and autoDepth_ are still the old ones and can be rebound.
    HRESULT result = CreateSwapChainSurfaces(parameters);
    if (FAILED(result)) {
        loss_ = DeviceLoss::NotReset;
        Rebind(renderTarget_, backBuffer_);
        Rebind(depthStencil_, autoDepth_);
        return result;
    }
    // Success clears the loss and ends any scene begun before the Reset.
    loss_ = DeviceLoss::None;
    inScene_ = false;
    return D3D_OK;
}

// The source and destination rectangles and the dirty region are ignored.
HRESULT Device::Present(const RECT*, const RECT*, D3DWINDOW destWindowOverride, const void*) {
    {
        // The lock covers only the flush and the hand-off of the frame.
        Lock lock(core_->mutex);
        const BusyTime busy(stats_.busyNanoseconds, busyDepth_);
        Record("Present", {});
        Flush();
        // A lost or not-reset device reports D3DERR_DEVICELOST without showing anything.
        if (loss_ != DeviceLoss::None)
            return D3DERR_DEVICELOST;
        // The override window is tried first, then the device window, then the focus window.
        D3DWINDOW window = destWindowOverride ? destWindowOverride
                                              : (parameters_.hDeviceWindow ? parameters_.hDeviceWindow : focusWindow_);
        // With no window or no back buffer there is nothing to show, and the call still succeeds.
        if (!window || !backBuffer_)
            return D3D_OK;
        // The requested back buffer format is passed along with the 32-bit image, so the frame can
        // be shown at that depth.
        presenter_->Present(window, backBuffer_->Image(), parameters_.BackBufferFormat);
    }
    // The wait for the display holds no lock: the loader thread may create resources meanwhile.
    presenter_->Pace();
    // Presenting succeeds once the frame has been handed over and paced.
    return D3D_OK;
}

// Scenes cannot nest: a second BeginScene fails. The draws in this file do not check inScene_.
HRESULT Device::BeginScene() {
    Lock lock(core_->mutex);
    Record("BeginScene", {});
    if (inScene_)
        return D3DERR_INVALIDCALL;
    inScene_ = true;
    return D3D_OK;
}

// EndScene without a matching BeginScene fails.
HRESULT Device::EndScene() {
    Lock lock(core_->mutex);
    Record("EndScene", {});
    if (!inScene_)
        return D3DERR_INVALIDCALL;
    inScene_ = false;
    return D3D_OK;
}

// Earlier draws are flushed so that they land before the clear overwrites their pixels. A lost
// device clears nothing and returns D3D_OK.
HRESULT Device::Clear(DWORD count, const RECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) {
    Lock lock(core_->mutex);
    Record("Clear", {static_cast<double>(count), static_cast<double>(flags), static_cast<double>(color), z,
                     static_cast<double>(stencil)});
    Flush();
    if (loss_ != DeviceLoss::None)
        return D3D_OK;
    // Asking for depth or stencil without a depth buffer bound fails. No render target also fails.
    if ((flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) && !depthStencil_)
        return D3DERR_INVALIDCALL;
    if (!renderTarget_)
        return D3DERR_INVALIDCALL;
    // Only the viewport is cleared, and only within the scissor rectangle while the scissor test is on.
    RECT bounds{static_cast<LONG>(viewport_.X), static_cast<LONG>(viewport_.Y),
                static_cast<LONG>(viewport_.X + viewport_.Width), static_cast<LONG>(viewport_.Y + viewport_.Height)};
    // The bounds are the viewport, intersected with the scissor rectangle when the test is on,
    // then with the target. Example: a 640x480 viewport with scissor {100,100,200,200} and a rect
    // {150,50,300,150} clears {150,100,200,150}.
    if (renderStates_[D3DRS_SCISSORTESTENABLE])
        bounds = Intersect(bounds, scissor_);
    PixelImage& target = renderTarget_->Image();
    bounds = Intersect(bounds, RECT{0, 0, static_cast<LONG>(target.width), static_cast<LONG>(target.height)});
    std::vector<RECT> areas;
    // No count or no rectangles means the whole bounds; otherwise each rectangle is clipped to the
    // bounds, and empty results are skipped.
    if (count == 0 || !rects)
        areas.push_back(bounds);
    else
        for (DWORD i = 0; i < count; ++i)
            areas.push_back(Intersect(bounds, rects[i]));
    for (const RECT& r : areas) {
        if (r.left >= r.right || r.top >= r.bottom)
            continue;
        // The pitch is in bytes and each pixel takes four, so a row holds pitch/4 pixels.
        if (flags & D3DCLEAR_TARGET) {
            for (LONG y = r.top; y < r.bottom; ++y)
                std::fill_n(target.Argb() + static_cast<size_t>(y) * (target.pitch / 4) + r.left, r.right - r.left,
                            color);
        }
        if (flags & D3DCLEAR_ZBUFFER) {
            // The depth buffer may be smaller than the target, so each area is clipped again to
            // its size. Its rows are packed at width floats.
            PixelImage& depth = depthStencil_->Image();
            RECT d = Intersect(r, RECT{0, 0, static_cast<LONG>(depth.width), static_cast<LONG>(depth.height)});
            for (LONG y = d.top; y < d.bottom; ++y)
                std::fill_n(depth.depth.data() + static_cast<size_t>(y) * depth.width + d.left, d.right - d.left, z);
        }
    }
    return D3D_OK;
}

// --- Resources ---

HRESULT Device::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DTexture9** texture, HANDLE*) {
    // A failed call leaves the output null.
    Lock lock(core_->mutex);
    if (!texture)
        return D3DERR_INVALIDCALL;
    *texture = nullptr;
    const D3DCAPS9& caps = core_->config.caps;
    // A side of zero or beyond the caps' maximum is refused.
    if (width == 0 || height == 0 || width > caps.MaxTextureWidth || height > caps.MaxTextureHeight) {
        LogError("CreateTexture %ux%u outside the device's limits", width, height);
        return D3DERR_INVALIDCALL;
    }
    if (!IsColorFormat(format)) {
        LogError("CreateTexture with unsupported format %u", static_cast<unsigned>(format));
        return D3DERR_INVALIDCALL;
    }
    // Render-target textures must be 32-bit ARGB and in the default pool.
    if ((usage & D3DUSAGE_RENDERTARGET) && (pool != D3DPOOL_DEFAULT || !IsArgb32(format))) {
        LogError("render-target textures must be 32-bit and in the default pool");
        return D3DERR_INVALIDCALL;
    }
    // maxLevels counts a full mip chain, halving each side down to 1. Example: 256x64 gives
    // 256x64, 128x32 and so on down to 1x1, which is nine levels. Zero or too many levels asks for
    // the full chain.
    UINT maxLevels = 1;
    for (UINT w = width, h = height; w > 1 || h > 1; w = std::max(1u, w / 2), h = std::max(1u, h / 2))
        ++maxLevels;
    if (levels == 0 || levels > maxLevels)
        levels = maxLevels;
    // A single-level block-compressed texture larger than one block, whose sides are not multiples
    // of four, is only logged: it is still created. Example: 6x8 with one level is logged; 2x2 is
    // not.
    if (IsBlockCompressed(format) && ((width & 3) || (height & 3)) && levels == 1 && (width > 4 || height > 4))
        LogError("DXT texture %ux%u is not made of whole blocks", width, height);
    *texture = new Texture(core_, width, height, levels, usage, format, pool);
    return D3D_OK;
}

// A zero length or a null output fails; the FVF is passed through without checking.
HRESULT Device::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool, IDirect3DVertexBuffer9** buffer,
                                   HANDLE*) {
    Lock lock(core_->mutex);
    if (!buffer || length == 0)
        return D3DERR_INVALIDCALL;
    *buffer = new VertexBuffer(core_, length, usage, fvf, pool);
    return D3D_OK;
}

// Only 16-bit and 32-bit index formats are accepted.
HRESULT Device::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                  IDirect3DIndexBuffer9** buffer, HANDLE*) {
    Lock lock(core_->mutex);
    if (!buffer || length == 0 || (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32))
        return D3DERR_INVALIDCALL;
    *buffer = new IndexBuffer(core_, length, usage, format, pool);
    return D3D_OK;
}

// The multisample type, quality and discard flag are ignored. The surface is always in the default
// pool.
HRESULT Device::CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE, DWORD, BOOL,
                                          IDirect3DSurface9** surface, HANDLE*) {
    Lock lock(core_->mutex);
    if (!surface || width == 0 || height == 0 || width > 16384 || height > 16384 || !IsDepthFormat(format))
        return D3DERR_INVALIDCALL;
    *surface = new Surface(core_, nullptr, format, width, height, D3DUSAGE_DEPTHSTENCIL, D3DPOOL_DEFAULT, true);
    return D3D_OK;
}

// The elements are copied into the new declaration, so the caller's array need not outlive the
// call.
HRESULT Device::CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements, IDirect3DVertexDeclaration9** declaration) {
    Lock lock(core_->mutex);
    if (!elements || !declaration)
        return D3DERR_INVALIDCALL;
    size_t n = DeclarationLength(elements);
    // A length equal to MAXD3DDECLLENGTH is refused.
    if (n == MAXD3DDECLLENGTH)
        return D3DERR_INVALIDCALL;
    for (size_t i = 0; i < n; ++i) {
        // Each element's type must lie below D3DDECLTYPE_UNUSED.
        if (elements[i].Type >= D3DDECLTYPE_UNUSED) {
            LogError("vertex element %zu has unknown type %u", i, elements[i].Type);
            return D3DERR_INVALIDCALL;
        }
    }
    *declaration = new VertexDeclaration(core_, std::vector<D3DVERTEXELEMENT9>(elements, elements + n));
    return D3D_OK;
}

// The call is recorded even when it is only a probe or fails.
HRESULT Device::CreateQuery(D3DQUERYTYPE type, IDirect3DQuery9** query) {
    Lock lock(core_->mutex);
    Record("CreateQuery", {static_cast<double>(type)});
    // Only event queries exist; every other type is D3DERR_NOTAVAILABLE.
    if (type != D3DQUERYTYPE_EVENT)
        return D3DERR_NOTAVAILABLE;
    if (!query)
        return D3D_OK; // asking whether the type is supported
    // A simulated failure returns its result with a null query.
    if (failCreateQuery_ != S_OK) {
        *query = nullptr;
        return failCreateQuery_;
    }
    *query = new Query(core_);
    return D3D_OK;
}

// --- Targets ---

HRESULT Device::GetBackBuffer(UINT swapChain, UINT index, D3DBACKBUFFER_TYPE, IDirect3DSurface9** surface) {
    // Only swap chain 0, back buffer 0 is reachable, whatever BackBufferCount is. The caller gets
    // its own reference.
    Lock lock(core_->mutex);
    if (!surface || swapChain != 0 || index != 0 || !backBuffer_)
        return D3DERR_INVALIDCALL;
    backBuffer_->AddRef();
    *surface = backBuffer_;
    return D3D_OK;
}

// A null output fails; an empty target slot or a nonzero index gives D3DERR_NOTFOUND with a null
// output.
HRESULT Device::GetRenderTarget(DWORD index, IDirect3DSurface9** surface) {
    Lock lock(core_->mutex);
    if (!surface)
        return D3DERR_INVALIDCALL;
    *surface = nullptr;
    if (index != 0 || !renderTarget_)
        return D3DERR_NOTFOUND;
    renderTarget_->AddRef();
    *surface = renderTarget_;
    return D3D_OK;
}

// Target 0 cannot be unbound: null is refused, as is a surface without render-target usage or not
// 32-bit ARGB. Pending draws are flushed only when the target changes, so that they finish into
// the old one.
HRESULT Device::SetRenderTarget(DWORD index, IDirect3DSurface9* surface) {
    Lock lock(core_->mutex);
    Record("SetRenderTarget", {static_cast<double>(index)});
    auto* s = static_cast<Surface*>(surface);
    if (index != 0 || !s || !(s->Usage() & D3DUSAGE_RENDERTARGET) || !IsArgb32(s->Image().format)) {
        LogError("SetRenderTarget %u refused", static_cast<unsigned>(index));
        return D3DERR_INVALIDCALL;
    }
    if (s != renderTarget_)
        Flush();
    Rebind(renderTarget_, s);
    // A new target brings a viewport and scissor rectangle covering all of it.
    FullViewport();
    return D3D_OK;
}

// The output is written before the check, so no depth buffer gives a null output along with
// D3DERR_NOTFOUND.
HRESULT Device::GetDepthStencilSurface(IDirect3DSurface9** surface) {
    Lock lock(core_->mutex);
    if (!surface)
        return D3DERR_INVALIDCALL;
    *surface = depthStencil_;
    if (!depthStencil_)
        return D3DERR_NOTFOUND;
    depthStencil_->AddRef();
    return D3D_OK;
}

// Null is allowed and unbinds the depth buffer, which turns the depth test off in later draws. A
// non-depth surface is refused.
HRESULT Device::SetDepthStencilSurface(IDirect3DSurface9* surface) {
    Lock lock(core_->mutex);
    Record("SetDepthStencilSurface", {surface ? 1.0 : 0.0});
    auto* s = static_cast<Surface*>(surface);
    if (s && !IsDepthFormat(s->Image().format))
        return D3DERR_INVALIDCALL;
    if (s != depthStencil_)
        Flush();
    Rebind(depthStencil_, s);
    return D3D_OK;
}

// A locked surface or one that is not 32-bit ARGB is refused. The flush runs every pending draw,
// so draws into this surface land before the fill.
HRESULT Device::ColorFill(IDirect3DSurface9* surface, const RECT* rect, D3DCOLOR color) {
    Lock lock(core_->mutex);
    Record("ColorFill", {static_cast<double>(color)});
    auto* s = static_cast<Surface*>(surface);
    if (!s || !IsArgb32(s->Image().format) || s->IsLocked())
        return D3DERR_INVALIDCALL;
    Flush();
    // The fill ignores the viewport and the scissor rectangle.
    PixelImage& image = s->Image();
    RECT r{0, 0, static_cast<LONG>(image.width), static_cast<LONG>(image.height)};
    // A rectangle is clipped to the surface. The max keeps the count non-negative. Example: rect
    // {700,0,800,10} on a 640-wide surface gives left 700 and right 640, and max(0, -60) writes
    // nothing.
    if (rect)
        r = Intersect(r, *rect);
    for (LONG y = r.top; y < r.bottom; ++y)
        std::fill_n(image.Argb() + static_cast<size_t>(y) * (image.pitch / 4) + r.left, std::max(0, r.right - r.left),
                    color);
    return D3D_OK;
}

// The call is recorded before validation, so refused viewports appear in recordings. No flush is
// needed: draws copy the viewport into their own state.
HRESULT Device::SetViewport(const D3DVIEWPORT9* viewport) {
    Lock lock(core_->mutex);
    if (!viewport)
        return D3DERR_INVALIDCALL;
    Record("SetViewport",
           {static_cast<double>(viewport->X), static_cast<double>(viewport->Y), static_cast<double>(viewport->Width),
            static_cast<double>(viewport->Height), viewport->MinZ, viewport->MaxZ});
    UINT w = renderTarget_ ? renderTarget_->Image().width : 0, h = renderTarget_ ? renderTarget_->Image().height : 0;
    // The sums are taken in 64 bits so that a huge X plus Width cannot wrap around and pass.
    // Example: X = 0xFFFFFFF0 with Width 0x20 would be 0x10 in 32 bits. MinZ and MaxZ must also be
    // ordered within 0..1.
    if (static_cast<uint64_t>(viewport->X) + viewport->Width > w ||
        static_cast<uint64_t>(viewport->Y) + viewport->Height > h || viewport->MinZ < 0.0f || viewport->MaxZ > 1.0f ||
        viewport->MinZ > viewport->MaxZ) {
        LogError("viewport (%u, %u, %u, %u) outside the %ux%u target refused", viewport->X, viewport->Y,
                 viewport->Width, viewport->Height, w, h);
        return D3DERR_INVALIDCALL;
    }
    viewport_ = *viewport;
    return D3D_OK;
}

HRESULT Device::GetViewport(D3DVIEWPORT9* viewport) {
    Lock lock(core_->mutex);
    if (!viewport)
        return D3DERR_INVALIDCALL;
    *viewport = viewport_;
    return D3D_OK;
}

// The rectangle is not checked against the target here; draws and clears clip it when they use it.
HRESULT Device::SetScissorRect(const RECT* rect) {
    Lock lock(core_->mutex);
    if (!rect)
        return D3DERR_INVALIDCALL;
    Record("SetScissorRect", {static_cast<double>(rect->left), static_cast<double>(rect->top),
                              static_cast<double>(rect->right), static_cast<double>(rect->bottom)});
    scissor_ = *rect;
    return D3D_OK;
}

HRESULT Device::GetScissorRect(RECT* rect) {
    Lock lock(core_->mutex);
    if (!rect)
        return D3DERR_INVALIDCALL;
    *rect = scissor_;
    return D3D_OK;
}

// --- States ---

HRESULT Device::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
    // Any value is stored for any state number below 256; the call is recorded before the range
    // check.
    Lock lock(core_->mutex);
    Record("SetRenderState", {static_cast<double>(state), static_cast<double>(value)});
    if (static_cast<unsigned>(state) >= 256)
        return D3DERR_INVALIDCALL;
    renderStates_[state] = value;
    return D3D_OK;
}

HRESULT Device::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) {
    Lock lock(core_->mutex);
    if (!value || static_cast<unsigned>(state) >= 256)
        return D3DERR_INVALIDCALL;
    *value = renderStates_[state];
    return D3D_OK;
}

// Sampler numbers run 0 to 15 and types 1 to 13, the range these arrays are checked against.
HRESULT Device::SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) {
    Lock lock(core_->mutex);
    Record("SetSamplerState", {static_cast<double>(sampler), static_cast<double>(type), static_cast<double>(value)});
    if (sampler >= 16 || type < 1 || type > 13)
        return D3DERR_INVALIDCALL;
    samplerStates_[sampler][type] = value;
    return D3D_OK;
}

HRESULT Device::GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value) {
    Lock lock(core_->mutex);
    if (!value || sampler >= 16 || type < 1 || type > 13)
        return D3DERR_INVALIDCALL;
    *value = samplerStates_[sampler][type];
    return D3D_OK;
}

// Stages run 0 to 7 and types 1 to 32; type 0 is never stored.
HRESULT Device::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
    Lock lock(core_->mutex);
    Record("SetTextureStageState", {static_cast<double>(stage), static_cast<double>(type), static_cast<double>(value)});
    if (stage >= 8 || type < 1 || type > 32)
        return D3DERR_INVALIDCALL;
    stageStates_[stage][type] = value;
    return D3D_OK;
}

HRESULT Device::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) {
    Lock lock(core_->mutex);
    if (!value || stage >= 8 || type < 1 || type > 32)
        return D3DERR_INVALIDCALL;
    *value = stageStates_[stage][type];
    return D3D_OK;
}

// View, projection, texture 0 to 7, and world matrices 256 to 511, the D3DTS_WORLDMATRIX range,
// are kept. Other numbers are recorded and then refused.
HRESULT Device::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) {
    Lock lock(core_->mutex);
    if (!matrix)
        return D3DERR_INVALIDCALL;
    RecordMatrix("SetTransform", static_cast<double>(state), *matrix);
    if (state == D3DTS_VIEW)
        view_ = *matrix;
    else if (state == D3DTS_PROJECTION)
        projection_ = *matrix;
    else if (state >= D3DTS_TEXTURE0 && state <= D3DTS_TEXTURE7)
        texture_[state - D3DTS_TEXTURE0] = *matrix;
    else if (state >= 256 && static_cast<int>(state) < 512)
        world_[state - 256] = *matrix;
    else
        return D3DERR_INVALIDCALL;
    return D3D_OK;
}

HRESULT Device::GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) {
    Lock lock(core_->mutex);
    if (!matrix)
        return D3DERR_INVALIDCALL;
    // The same transform numbers as SetTransform are readable; any other fails.
    if (state == D3DTS_VIEW)
        *matrix = view_;
    else if (state == D3DTS_PROJECTION)
        *matrix = projection_;
    else if (state >= D3DTS_TEXTURE0 && state <= D3DTS_TEXTURE7)
        *matrix = texture_[state - D3DTS_TEXTURE0];
    else if (state >= 256 && static_cast<int>(state) < 512)
        *matrix = world_[state - 256];
    else
        return D3DERR_INVALIDCALL;
    return D3D_OK;
}

// The recording lists diffuse, ambient, specular and emissive, each as r g b a, then power:
// seventeen values.
HRESULT Device::SetMaterial(const D3DMATERIAL9* material) {
    Lock lock(core_->mutex);
    if (!material)
        return D3DERR_INVALIDCALL;
    const D3DMATERIAL9& m = *material;
    Record("SetMaterial", {m.Diffuse.r, m.Diffuse.g, m.Diffuse.b, m.Diffuse.a, m.Ambient.r, m.Ambient.g, m.Ambient.b,
                           m.Ambient.a, m.Specular.r, m.Specular.g, m.Specular.b, m.Specular.a, m.Emissive.r,
                           m.Emissive.g, m.Emissive.b, m.Emissive.a, m.Power});
    material_ = m;
    return D3D_OK;
}

HRESULT Device::GetMaterial(D3DMATERIAL9* material) {
    Lock lock(core_->mutex);
    if (!material)
        return D3DERR_INVALIDCALL;
    *material = material_;
    return D3D_OK;
}

// The light is recorded before its type is checked. Only point, spot and directional are stored.
// Setting a light does not enable it, and a light already present keeps its enabled flag.
HRESULT Device::SetLight(DWORD index, const D3DLIGHT9* light) {
    Lock lock(core_->mutex);
    if (!light)
        return D3DERR_INVALIDCALL;
    const D3DLIGHT9& l = *light;
    Record("SetLight", {static_cast<double>(index),
                        static_cast<double>(l.Type),
                        l.Diffuse.r,
                        l.Diffuse.g,
                        l.Diffuse.b,
                        l.Diffuse.a,
                        l.Ambient.r,
                        l.Ambient.g,
                        l.Ambient.b,
                        l.Ambient.a,
                        l.Position.x,
                        l.Position.y,
                        l.Position.z,
                        l.Direction.x,
                        l.Direction.y,
                        l.Direction.z,
                        l.Range,
                        l.Falloff,
                        l.Attenuation0,
                        l.Attenuation1,
                        l.Attenuation2,
                        l.Theta,
                        l.Phi});
    if (l.Type < D3DLIGHT_POINT || l.Type > D3DLIGHT_DIRECTIONAL)
        return D3DERR_INVALIDCALL;
    lights_[index].light = l;
    return D3D_OK;
}

// An index that was never set or enabled fails.
HRESULT Device::GetLight(DWORD index, D3DLIGHT9* light) {
    Lock lock(core_->mutex);
    auto it = lights_.find(index);
    if (!light || it == lights_.end())
        return D3DERR_INVALIDCALL;
    *light = it->second.light;
    return D3D_OK;
}

// Enabling or disabling an index never set creates the default light for it, so a later GetLight
// succeeds.
HRESULT Device::LightEnable(DWORD index, BOOL enable) {
    Lock lock(core_->mutex);
    Record("LightEnable", {static_cast<double>(index), static_cast<double>(enable)});
    auto it = lights_.find(index);
    if (it == lights_.end()) {
        // Enabling a light never set gives the default light: white, directional, along +z.
        LightSlot slot;
        std::memset(&slot.light, 0, sizeof(slot.light));
        slot.light.Type = D3DLIGHT_DIRECTIONAL;
        slot.light.Diffuse = {1.0f, 1.0f, 1.0f, 0.0f};
        slot.light.Direction = {0.0f, 0.0f, 1.0f};
        it = lights_.emplace(index, slot).first;
    }
    it->second.enabled = enable != FALSE;
    return D3D_OK;
}

// The same rule as GetLight: an unknown index fails.
HRESULT Device::GetLightEnable(DWORD index, BOOL* enable) {
    Lock lock(core_->mutex);
    auto it = lights_.find(index);
    if (!enable || it == lights_.end())
        return D3DERR_INVALIDCALL;
    *enable = it->second.enabled ? TRUE : FALSE;
    return D3D_OK;
}

// No flush is needed: pending draws hold their own references to the textures they sample.
HRESULT Device::SetTexture(DWORD stage, IDirect3DTexture9* texture) {
    Lock lock(core_->mutex);
    Record("SetTexture", {static_cast<double>(stage), texture ? 1.0 : 0.0});
    if (stage >= 16)
        return D3DERR_INVALIDCALL;
    Rebind(textures_[stage], static_cast<Texture*>(texture));
    return D3D_OK;
}

// An empty slot gives null with D3D_OK; otherwise the caller gets its own reference.
HRESULT Device::GetTexture(DWORD stage, IDirect3DTexture9** texture) {
    Lock lock(core_->mutex);
    if (!texture || stage >= 16)
        return D3DERR_INVALIDCALL;
    *texture = textures_[stage];
    if (*texture)
        (*texture)->AddRef();
    return D3D_OK;
}

// --- Geometry ---

HRESULT Device::SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride) {
    // Only stream 0 exists. A zero stride is accepted here, but drawing refuses it.
    Lock lock(core_->mutex);
    Record("SetStreamSource",
           {static_cast<double>(stream), buffer ? 1.0 : 0.0, static_cast<double>(offset), static_cast<double>(stride)});
    if (stream != 0)
        return D3DERR_INVALIDCALL;
    Rebind(stream_, static_cast<VertexBuffer*>(buffer));
    streamOffset_ = offset;
    streamStride_ = stride;
    return D3D_OK;
}

// Null is allowed and unbinds the index buffer.
HRESULT Device::SetIndices(IDirect3DIndexBuffer9* buffer) {
    Lock lock(core_->mutex);
    Record("SetIndices", {buffer ? 1.0 : 0.0});
    Rebind(indices_, static_cast<IndexBuffer*>(buffer));
    return D3D_OK;
}

// The FVF is stored unchecked; drawing decodes it and refuses formats it cannot read.
HRESULT Device::SetFVF(DWORD fvf) {
    Lock lock(core_->mutex);
    Record("SetFVF", {static_cast<double>(fvf)});
    fvf_ = fvf;
    // An FVF code replaces the declaration, as Direct3D does.
    Rebind<VertexDeclaration>(declaration_, nullptr);
    return D3D_OK;
}

// After SetVertexDeclaration with a declaration, this reads 0.
HRESULT Device::GetFVF(DWORD* fvf) {
    Lock lock(core_->mutex);
    if (!fvf)
        return D3DERR_INVALIDCALL;
    *fvf = fvf_;
    return D3D_OK;
}

// A non-null declaration clears the FVF, while a null one leaves the FVF as it was. The
// declaration wins whenever one is bound (see UpdateVertexFormat).
HRESULT Device::SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration) {
    Lock lock(core_->mutex);
    Record("SetVertexDeclaration", {declaration ? 1.0 : 0.0});
    Rebind(declaration_, static_cast<VertexDeclaration*>(declaration));
    if (declaration_)
        fvf_ = 0;
    return D3D_OK;
}

// --- Drawing ---

namespace {

// levelCount is zeroed first, so a null texture gives an empty view. Levels beyond kMaxLevels are
// not sampled.
void BuildSampler(Texture* texture, const DWORD* ss, SamplerView& view) {
    view.levelCount = 0;
    if (!texture)
        return;
    int levels = static_cast<int>(std::min<size_t>(texture->LevelCount(), kMaxLevels));
    for (int i = 0; i < levels; ++i) {
        PixelImage& image = texture->Level(static_cast<size_t>(i))->Image();
        UINT pitch = 0;
        uint32_t alphaOr = 0;
        // SampleView gives the level's texels and fills the pitch and the alpha OR value.
        const uint32_t* texels = image.SampleView(pitch, alphaOr);
        view.levels[i] = {
            texels,  static_cast<int>(image.width),   static_cast<int>(image.height),  static_cast<int>(pitch),
            alphaOr, static_cast<float>(image.width), static_cast<float>(image.height)};
    }
    view.levelCount = levels;
    // Only U and V addressing are copied.
    view.addressU = static_cast<int>(ss[D3DSAMP_ADDRESSU]);
    view.addressV = static_cast<int>(ss[D3DSAMP_ADDRESSV]);
    view.minFilter = MapFilter(ss[D3DSAMP_MINFILTER]);
    view.magFilter = MapFilter(ss[D3DSAMP_MAGFILTER]);
    // Any mip filter other than none is sampled as point.
    view.mipFilter = ss[D3DSAMP_MIPFILTER] == D3DTEXF_NONE ? D3DTEXF_NONE : D3DTEXF_POINT;
    // A level of detail is needed when minification and magnification differ, or when several
    // levels exist and mipmapping is on. Example: linear minification with point magnification
    // needs it even with one level; point for both with mip filter none does not.
    view.needsLod = view.minFilter != view.magFilter || (levels > 1 && view.mipFilter != D3DTEXF_NONE);
}

} // namespace

// The caller makes sure a render target is bound. Everything a draw reads is copied here, so later
// state changes do not touch draws already batched.
bool Device::BuildDrawState(DrawState& s) {
    PixelImage& target = renderTarget_->Image();
    s.target = target.Argb();
    s.targetPitch = static_cast<int>(target.pitch / 4);
    s.targetWidth = static_cast<int>(target.width);
    s.targetHeight = static_cast<int>(target.height);
    // The pixel clip is the viewport, then the scissor rectangle when the test is on, then the
    // target, then the depth buffer when it is used.
    RECT clip{static_cast<LONG>(viewport_.X), static_cast<LONG>(viewport_.Y),
              static_cast<LONG>(viewport_.X + viewport_.Width), static_cast<LONG>(viewport_.Y + viewport_.Height)};
    if (renderStates_[D3DRS_SCISSORTESTENABLE])
        clip = Intersect(clip, scissor_);
    clip = Intersect(clip, RECT{0, 0, s.targetWidth, s.targetHeight});
    const DWORD* rs = renderStates_;
    // Any ZENABLE other than FALSE turns on testing, but only while a depth buffer is bound;
    // otherwise the depth fields stay at their defaults.
    if (depthStencil_ && rs[D3DRS_ZENABLE] != D3DZB_FALSE) {
        PixelImage& depth = depthStencil_->Image();
        s.depth = depth.depth.data();
        s.depthPitch = static_cast<int>(depth.width);
        clip = Intersect(clip, RECT{0, 0, static_cast<LONG>(depth.width), static_cast<LONG>(depth.height)});
        s.depthTest = true;
        s.depthWrite = rs[D3DRS_ZWRITEENABLE] != FALSE;
        s.depthFunc = static_cast<int>(rs[D3DRS_ZFUNC]);
    }
    s.clipLeft = clip.left;
    s.clipTop = clip.top;
    s.clipRight = clip.right;
    s.clipBottom = clip.bottom;
    s.vpX = static_cast<float>(viewport_.X);
    s.vpY = static_cast<float>(viewport_.Y);
    s.vpHalfWidth = static_cast<float>(viewport_.Width) * 0.5f;
    s.vpHalfHeight = static_cast<float>(viewport_.Height) * 0.5f;
    s.vpMinZ = viewport_.MinZ;
    s.vpMaxZ = viewport_.MaxZ;
    s.cullMode = static_cast<int>(rs[D3DRS_CULLMODE]);

    s.alphaTest = rs[D3DRS_ALPHATESTENABLE] != FALSE;
    s.alphaFunc = static_cast<int>(rs[D3DRS_ALPHAFUNC]);
    // Only the low byte of the alpha reference is used.
    s.alphaRef = rs[D3DRS_ALPHAREF] & 0xFF;
    s.blend = rs[D3DRS_ALPHABLENDENABLE] != FALSE;
    s.srcBlend = static_cast<int>(rs[D3DRS_SRCBLEND]);
    s.destBlend = static_cast<int>(rs[D3DRS_DESTBLEND]);
    s.blendOp = static_cast<int>(rs[D3DRS_BLENDOP]);
    // Without separate alpha blending the alpha channel blends with the colour factors and
    // operation.
    if (rs[D3DRS_SEPARATEALPHABLENDENABLE]) {
        s.srcBlendAlpha = static_cast<int>(rs[D3DRS_SRCBLENDALPHA]);
        s.destBlendAlpha = static_cast<int>(rs[D3DRS_DESTBLENDALPHA]);
        s.blendOpAlpha = static_cast<int>(rs[D3DRS_BLENDOPALPHA]);
    } else {
        s.srcBlendAlpha = s.srcBlend;
        s.destBlendAlpha = s.destBlend;
        s.blendOpAlpha = s.blendOp;
    }
    // Direct3D's write bits are red 1, green 2, blue 4 and alpha 8, and each maps to its byte of
    // an ARGB pixel. Example: 0x7 gives 0x00FFFFFF, so alpha is kept.
    const DWORD cw = rs[D3DRS_COLORWRITEENABLE];
    s.colorWriteMask = ((cw & 1) ? 0x00FF0000u : 0) | ((cw & 2) ? 0x0000FF00u : 0) | ((cw & 4) ? 0x000000FFu : 0) |
                       ((cw & 8) ? 0xFF000000u : 0);
    s.textureFactor = rs[D3DRS_TEXTUREFACTOR];
    s.fastSpans = core_->config.fastSpans;
    s.sse2Only = core_->config.sse2Only;

    s.stageCount = 0;
    // Stages are read until the first disabled colour operation, so stageCount is the number of
    // leading enabled stages.
    for (int st = 0; st < kMaxStages; ++st) {
        const DWORD* ts = stageStates_[st];
        if (ts[D3DTSS_COLOROP] == D3DTOP_DISABLE)
            break;
        StageState& stage = s.stages[st];
        stage.colorOp = static_cast<int>(ts[D3DTSS_COLOROP]);
        stage.colorArg1 = static_cast<int>(ts[D3DTSS_COLORARG1]);
        stage.colorArg2 = static_cast<int>(ts[D3DTSS_COLORARG2]);
        stage.alphaOp = static_cast<int>(ts[D3DTSS_ALPHAOP]);
        stage.alphaArg1 = static_cast<int>(ts[D3DTSS_ALPHAARG1]);
        stage.alphaArg2 = static_cast<int>(ts[D3DTSS_ALPHAARG2]);
        // A stage uses a texture when either its colour or its alpha operation reads
        // D3DTA_TEXTURE.
        stage.usesTexture = StageReads(ts[D3DTSS_COLOROP], ts[D3DTSS_COLORARG1], ts[D3DTSS_COLORARG2], D3DTA_TEXTURE) ||
                            StageReads(ts[D3DTSS_ALPHAOP], ts[D3DTSS_ALPHAARG1], ts[D3DTSS_ALPHAARG2], D3DTA_TEXTURE);
        stage.hasTexture = textures_[st] != nullptr;
        // A sampler view is built only for a texture both read and bound; a stage reading an empty
        // slot has none.
        if (stage.usesTexture && stage.hasTexture)
            BuildSampler(textures_[st], samplerStates_[st], stage.sampler);
        s.stageCount = st + 1;
    }
    // An empty clip rectangle makes the draw a no-op.
    return s.clipLeft < s.clipRight && s.clipTop < s.clipBottom;
}

// Only world matrix 0 is used. worldViewProj is world·view·projection; worldView and its normal
// matrix are kept for lighting.
void Device::BuildFixedVertexState(const DrawState& draw, FixedVertexState& st, bool pixelProgram) {
    float wv[4][4];
    Multiply(world_[0], view_, wv);
    Multiply(ToMatrix(wv), projection_, st.worldViewProj);
    std::memcpy(st.worldView, wv, sizeof(wv));
    NormalMatrix(wv, st.normalMatrix);
    const DWORD* rs = renderStates_;
    st.lighting = rs[D3DRS_LIGHTING] != FALSE;
    st.normalize = rs[D3DRS_NORMALIZENORMALS] != FALSE;
    st.colorVertex = rs[D3DRS_COLORVERTEX] != FALSE;
    st.diffuseSource = static_cast<int>(rs[D3DRS_DIFFUSEMATERIALSOURCE]);
    st.ambientSource = static_cast<int>(rs[D3DRS_AMBIENTMATERIALSOURCE]);
    st.emissiveSource = static_cast<int>(rs[D3DRS_EMISSIVEMATERIALSOURCE]);
    st.material = material_;
    st.globalAmbient = Unpack(rs[D3DRS_AMBIENT]);
    st.lights.clear();
    // Only enabled lights are copied, and only while lighting is on.
    if (st.lighting) {
        for (const auto& [index, slot] : lights_) {
            if (!slot.enabled)
                continue;
            const D3DLIGHT9& l = slot.light;
            LightState ls;
            ls.type = l.Type;
            ls.diffuse = {l.Diffuse.r, l.Diffuse.g, l.Diffuse.b, l.Diffuse.a};
            ls.ambient = {l.Ambient.r, l.Ambient.g, l.Ambient.b, l.Ambient.a};
            // Lights are taken into view space. Positions use w = 1, so the view translation
            // applies; directions leave it out and are then normalized.
            const float p[4] = {l.Position.x, l.Position.y, l.Position.z, 1.0f};
            const float d[3] = {l.Direction.x, l.Direction.y, l.Direction.z};
            float dir[3];
            for (int c = 0; c < 3; ++c) {
                ls.position[c] = p[0] * view_.m[0][c] + p[1] * view_.m[1][c] + p[2] * view_.m[2][c] + view_.m[3][c];
                dir[c] = d[0] * view_.m[0][c] + d[1] * view_.m[1][c] + d[2] * view_.m[2][c];
            }
            float len = std::sqrt(dir[0] * dir[0] + dir[1] * dir[1] + dir[2] * dir[2]);
            for (int c = 0; c < 3; ++c)
                ls.direction[c] = len > 0.0f ? dir[c] / len : 0.0f;
            ls.range = l.Range;
            ls.falloff = l.Falloff;
            ls.att0 = l.Attenuation0;
            ls.att1 = l.Attenuation1;
            ls.att2 = l.Attenuation2;
            // Theta and Phi are full cone angles, so half of each is taken. Example: Theta = π/2
            // gives cos(π/4), about 0.707.
            ls.cosHalfTheta = std::cos(l.Theta * 0.5f);
            ls.cosHalfPhi = std::cos(l.Phi * 0.5f);
            st.lights.push_back(ls);
        }
    }
    for (int s = 0; s < kMaxStages; ++s) {
        auto& stage = st.stages[s];
        // A stage outputs coordinates when a pixel program runs or when it reads a bound texture.
        stage.output = pixelProgram || (s < draw.stageCount && draw.stages[s].usesTexture && draw.stages[s].hasTexture);
        // Only the low 16 bits choose the coordinate set; the high bits, where Direct3D puts
        // coordinate generation flags, are dropped.
        stage.set = static_cast<int>(stageStates_[s][D3DTSS_TEXCOORDINDEX] & 0xFFFF);
        // Only the low byte counts, so a projected flag alone does not turn the transform on.
        stage.transform = (stageStates_[s][D3DTSS_TEXTURETRANSFORMFLAGS] & 0xFF) != D3DTTFF_DISABLE;
        std::memcpy(stage.matrix, texture_[s].m, sizeof(stage.matrix));
    }
}

// The decoded format is cached. A bound declaration always wins over the FVF, and its cache is
// kept only while the decoded elements match byte for byte.
bool Device::UpdateVertexFormat() {
    if (!format_)
        format_ = std::make_unique<VertexFormat>();
    if (declaration_) {
        const std::vector<D3DVERTEXELEMENT9>& elements = declaration_->Elements();
        const bool same = formatSource_ == FormatSource::Declaration && format_->elements.size() == elements.size() &&
                          (elements.empty() || std::memcmp(format_->elements.data(), elements.data(),
                                                           elements.size() * sizeof(D3DVERTEXELEMENT9)) == 0);
        if (!same) {
            FormatFromDeclaration(elements, *format_);
            formatSource_ = FormatSource::Declaration;
        }
        return true;
    }
    if (formatSource_ == FormatSource::Fvf && formatFvf_ == fvf_)
        return true;
    // The cache is marked empty before decoding, so a failed decode leaves no stale FVF entry that
    // would pass the check above next time.
    formatSource_ = FormatSource::None;
    if (!FormatFromFvf(fvf_, *format_))
        return false;
    formatSource_ = FormatSource::Fvf;
    formatFvf_ = fvf_;
    return true;
}

HRESULT Device::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertexIndex, UINT minVertexIndex, UINT numVertices,
                                     UINT startIndex, UINT primitiveCount) {
    // The draw is timed as busy time, and its arguments are recorded before any check.
    Lock lock(core_->mutex);
    const BusyTime busy(stats_.busyNanoseconds, busyDepth_);
    Record("DrawIndexedPrimitive",
           {static_cast<double>(type), static_cast<double>(baseVertexIndex), static_cast<double>(minVertexIndex),
            static_cast<double>(numVertices), static_cast<double>(startIndex), static_cast<double>(primitiveCount)});
    // A lost or not-reset device accepts the draw and draws nothing.
    if (loss_ != DeviceLoss::None)
        return D3D_OK;
    if (type != D3DPT_TRIANGLELIST) {
        LogError("only indexed triangle lists are drawn (primitive type %d)", static_cast<int>(type));
        return D3DERR_INVALIDCALL;
    }
    // Indices, stream 0, a render target and a nonzero stride are all required.
    if (!indices_ || !stream_ || !renderTarget_ || streamStride_ == 0) {
        LogError("DrawIndexedPrimitive without %s", !indices_ ? "indices" : "a vertex stream");
        return D3DERR_INVALIDCALL;
    }
    D3DINDEXBUFFER_DESC ibDesc;
    indices_->GetDesc(&ibDesc);
    // The index count is the buffer size divided by the index size, with any partial index
    // dropped.
    const UINT indexSize = ibDesc.Format == D3DFMT_INDEX32 ? 4 : 2;
    const uint64_t indexCount = ibDesc.Size / indexSize;
    // The test is in 64 bits so that a large count cannot wrap around. Example: startIndex 10 with
    // 4 triangles needs 22 indices.
    if (static_cast<uint64_t>(startIndex) + static_cast<uint64_t>(primitiveCount) * 3 > indexCount) {
        LogError("DrawIndexedPrimitive reads past the index buffer (%u + 3 x %u > %llu)", startIndex, primitiveCount,
                 static_cast<unsigned long long>(indexCount));
        return D3DERR_INVALIDCALL;
    }
    // Zero triangles succeed after validation, without drawing.
    if (primitiveCount == 0)
        return D3D_OK;

    if (!UpdateVertexFormat()) {
        LogError("vertex format %#x cannot be drawn", static_cast<unsigned>(fvf_));
        return D3DERR_INVALIDCALL;
    }
    const VertexFormat& format = *format_;
    DrawState state;
    // An empty clip rectangle returns success without drawing.
    if (!BuildDrawState(state))
        return D3D_OK;
    const ProgrammablePass* pass = pass_.get();
    std::vector<float> vertexConstants, pixelConstants;
    // With a pixel program, every stage gets a sampler and a texture flag, whether or not the
    // fixed stages would read it; an empty slot gives an empty sampler.
    if (pass && pass->pixel) {
        pass->pixel->Prepare(pass->parameters, pixelConstants);
        state.pixelProgram = pass->pixel.get();
        state.pixelConstants = pixelConstants.data();
        for (int st = 0; st < kMaxStages; ++st) {
            state.programHasTexture[st] = textures_[st] != nullptr;
            BuildSampler(textures_[st], samplerStates_[st], state.programSamplers[st]);
        }
    }
    // The sampler arrays are passed as a list of row pointers, which is the form NoteDepartures
    // takes.
    const DWORD* samplerStates[kMaxStages];
    for (int st = 0; st < kMaxStages; ++st)
        samplerStates[st] = samplerStates_[st];
    // Each departure is logged once per device: the bit set in departuresNoted_ silences it
    // afterwards.
    NoteDepartures(state, samplerStates, renderStates_[D3DRS_FOGENABLE] != FALSE, departuresNoted_);
    const bool vertexProgram = pass && pass->vertex;
    FixedVertexState fixed;
    if (vertexProgram) {
        pass->vertex->Prepare(pass->parameters, vertexConstants);
        // A vertex program passes on every varying in its output mask, as four floats each.
        uint32_t mask = pass->vertex->OutputMask();
        for (int slot = 0; slot < kVaryingSlotCount; ++slot)
            if (mask & VaryingBit(slot))
                state.layout.Add(slot, 4);
    } else {
        BuildFixedVertexState(state, fixed, state.pixelProgram != nullptr);
        // Without lighting and vertex colours the diffuse colour is opaque white everywhere: not interpolated.
        if (state.pixelProgram || fixed.lighting || format.diffuse >= 0)
            state.layout.Add(kVaryingColor0, 4);
        // Each stage that outputs texture coordinates gets two floats.
        for (int s = 0; s < kMaxStages; ++s)
            if (fixed.stages[s].output)
                state.layout.Add(kVaryingTexcoord0 + s, 2);
    }

    // Vertices are processed once each, as the indices first reach them.
    const std::vector<uint8_t>& ib = indices_->Bytes();
    const std::vector<uint8_t>& vb = stream_->Bytes();
    // The indices are read with memcpy, so unaligned buffer data is read correctly.
    auto indexAt = [&](uint64_t i) -> uint32_t {
        if (indexSize == 2) {
            uint16_t v;
            std::memcpy(&v, ib.data() + i * 2, 2);
            return v;
        }
        uint32_t v;
        std::memcpy(&v, ib.data() + i * 4, 4);
        return v;
    };
    // The draw covers count indices starting at first, three per triangle.
    const uint64_t first = startIndex, count = static_cast<uint64_t>(primitiveCount) * 3;
    // Lists kept from draw to draw, so that their room is reused.
    std::vector<uint32_t>& remap = drawRemap_;
    std::vector<ClipVertex>& vertices = drawVertices_;
    std::vector<uint32_t>& triangles = drawTriangles_;
    vertices.clear();
    triangles.clear();
    // Room for every index is reserved; dropped triangles only leave it unused.
    triangles.reserve(count);
    // Vertices the stream holds; an index outside them (after the base) drops its triangle. The look-up table
    // spans only the valid indices used, so stray index values cannot make it large.
    const uint64_t usable = vb.size() > streamOffset_ ? vb.size() - streamOffset_ : 0;
    // The last vertex needs format.size bytes, and the rest are stride steps apart. Example: 100
    // usable bytes, a size of 24 and a stride of 32 give (100-24)/32 + 1 = 3 vertices, at 0, 32
    // and 64.
    const int64_t vertexCount =
        usable >= format.size ? static_cast<int64_t>((usable - format.size) / streamStride_) + 1 : 0;
    auto valid = [&](int64_t v) { return v >= 0 && v < vertexCount; };
    // The first pass finds the range of valid vertex numbers. With none valid, lowest stays above
    // highest and the table is not resized, but it is then never read.
    int64_t lowest = INT64_MAX, highest = INT64_MIN;
    for (uint64_t i = 0; i < count; ++i) {
        int64_t v = static_cast<int64_t>(indexAt(first + i)) + baseVertexIndex;
        if (valid(v)) {
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
    }
    // Entries start at UINT32_MAX, meaning not yet reached. Example: indices 1000, 1001 and 5000
    // give 4001 entries.
    if (lowest <= highest)
        remap.assign(static_cast<size_t>(highest - lowest + 1), UINT32_MAX);
    // First the vertices the triangles use, each once, in the order the indices first reach them; then the vertex
    // stage on each.
    std::vector<uint32_t>& sources = drawSources_;
    sources.clear();
    bool badIndex = false;
    // A triangle with any invalid vertex is dropped whole. Vertices checked before the bad one
    // keep their slots and are still processed.
    for (uint64_t i = 0; i < count; i += 3) {
        uint32_t slots[3];
        bool ok = true;
        for (int k = 0; k < 3; ++k) {
            int64_t v = static_cast<int64_t>(indexAt(first + i + k)) + baseVertexIndex;
            if (!valid(v)) {
                ok = false;
                break;
            }
            uint32_t& slot = remap[static_cast<size_t>(v - lowest)];
            if (slot == UINT32_MAX) {
                slot = static_cast<uint32_t>(sources.size());
                sources.push_back(static_cast<uint32_t>(v));
            }
            slots[k] = slot;
        }
        if (!ok) {
            badIndex = true;
            continue;
        }
        triangles.insert(triangles.end(), slots, slots + 3);
    }
    vertices.resize(sources.size());
    auto vertexData = [&](size_t slot) {
        return vb.data() + streamOffset_ + static_cast<size_t>(sources[slot]) * streamStride_;
    };
    if (vertexProgram) {
        // The program path runs on this thread alone. Varyings are zeroed first, so slots the
        // program does not write read as zero, and only slots in the layout are copied.
        ProgramVertexInput programInput(format);
        for (size_t slot = 0; slot < sources.size(); ++slot) {
            ClipVertex& cv = vertices[slot];
            programInput.SetVertex(vertexData(slot));
            VertexOutput out;
            for (auto& varying : out.varyings)
                varying = {0.0f, 0.0f, 0.0f, 0.0f};
            pass->vertex->Run(vertexConstants.data(), programInput, out);
            cv.x = out.position.x;
            cv.y = out.position.y;
            cv.z = out.position.z;
            cv.w = out.position.w;
            for (int sl = 0; sl < kVaryingSlotCount; ++sl) {
                if (state.layout.offset[sl] < 0)
                    continue;
                float* a = cv.attr + state.layout.offset[sl];
                a[0] = out.varyings[sl].x;
                a[1] = out.varyings[sl].y;
                a[2] = out.varyings[sl].z;
                a[3] = out.varyings[sl].w;
            }
        }
    } else {
        // The fixed-function stage reads only its state and the vertex: many vertices are shared out over the
        // rasterizer's threads (programs run on the drawing thread only).
        constexpr size_t kPartVertices = 1024;
        const unsigned threads = pool_ ? pool_->Threads() : 1;
        const size_t parts = threads > 1 ? std::min<size_t>(4 * threads, sources.size() / kPartVertices) : 1;
        auto run = [&](size_t from, size_t to) {
            for (size_t slot = from; slot < to; ++slot)
                RunFixedVertex(fixed, format, vertexData(slot), state.layout, vertices[slot]);
        };
        if (parts < 2)
            run(0, sources.size());
        else
            pool_->Run(static_cast<unsigned>(parts),
                       [&](unsigned k) { run(sources.size() * k / parts, sources.size() * (k + 1) / parts); });
    }
    // The dropped triangles are logged once per draw.
    if (badIndex)
        LogError("DrawIndexedPrimitive skipped triangles whose vertices lie outside the vertex buffer");
    // The draw keeps what it reads and writes alive until its pixels are done: the target, the depth buffer and a
    // texture per stage at most.
    IUnknownLike* references[2 + kMaxStages];
    size_t referenceCount = 0;
    auto keep = [&](IUnknownLike* object) {
        if (object) {
            object->AddRef();
            references[referenceCount++] = object;
        }
    };
    keep(renderTarget_);
    if (state.depth)
        keep(depthStencil_);
    // A draw may sample the texture it draws into (undefined in Direct3D 9, but data does it).
    const Texture* targetTexture = renderTarget_->Container();
    bool readsTarget = false;
    for (int st = 0; st < kMaxStages; ++st)
        if ((st < state.stageCount && state.stages[st].usesTexture) || state.programHasTexture[st]) {
            keep(textures_[st]);
            readsTarget = readsTarget || (targetTexture && textures_[st] == targetTexture);
        }
    ++stats_.draws;
    // The batch reports the triangle count it added, which goes into the statistics.
    stats_.triangles += batch_.Add(state, vertices, triangles, references, referenceCount, pass_, pixelConstants,
                                   readsTarget, pool_.get());
    constexpr size_t kKept = 1024 * 1024;
    // The vertices of a draw as large as a particle system's (tens of thousands) are kept for the next frame's: made
    // anew each time, their megabytes come as fresh pages.
    ShedRoom(vertices, 16 * kKept);
    ShedRoom(triangles, kKept);
    ShedRoom(remap, kKept);
    ShedRoom(sources, kKept);
    // Waiting draws are bounded, so that their memory stays small.
    if (batch_.Size() >= 512)
        Flush();
    // The draw returns success once its triangles are batched; their pixels are produced at the
    // next flush.
    return D3D_OK;
}

} // namespace plat::d3d9
