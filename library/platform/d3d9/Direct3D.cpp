// The Direct3D object of the software device: the adapter's configurable capabilities and display modes, and
// device creation.
#include "platform/d3d9/Device.h"
#include "platform/d3d9/DeviceSeams.h"
#include "platform/d3d9/VertexStage.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace plat {

namespace {

// Guards the one adapter configuration shared by GetAdapterConfig and SetAdapterConfig; Config()
// must only be touched while holding it.
std::mutex g_configMutex;

// Built from DefaultAdapterConfig on first use, so the KARVEL_PRESENT_WAIT variable is read then.
// A SetAdapterConfig that comes first builds the default and then overwrites it.
AdapterConfig& Config() {
    static AdapterConfig config = DefaultAdapterConfig();
    return config;
}

} // namespace

// Starts from zeroed caps and sets only the fields below. The mode list is two formats times six
// sizes, all at 60 Hz, so GetAdapterModeCount(0, D3DFMT_R5G6B5) answers 6.
AdapterConfig DefaultAdapterConfig() {
    AdapterConfig c;
    std::memset(&c.caps, 0, sizeof(c.caps));
    c.caps.DeviceType = D3DDEVTYPE_HAL;
    c.caps.TextureFilterCaps = D3DPTFILTERCAPS_MINFPOINT | D3DPTFILTERCAPS_MINFLINEAR |
                               D3DPTFILTERCAPS_MINFANISOTROPIC | D3DPTFILTERCAPS_MIPFPOINT | D3DPTFILTERCAPS_MAGFPOINT |
                               D3DPTFILTERCAPS_MAGFLINEAR | D3DPTFILTERCAPS_MAGFANISOTROPIC;
    c.caps.MaxTextureWidth = 4096;
    c.caps.MaxTextureHeight = 4096;
    c.caps.MaxAnisotropy = 16;
    c.caps.MaxTextureBlendStages = 8;
    c.caps.MaxSimultaneousTextures = 8;
    c.caps.MaxActiveLights = 8;
    c.caps.MaxVertexBlendMatrices = 4;
    c.caps.MaxVertexBlendMatrixIndex = 0;
    c.caps.MaxPrimitiveCount = 0xFFFFF;
    c.caps.MaxVertexIndex = 0xFFFFFF;
    c.caps.MaxStreams = 1;
    c.caps.VertexShaderVersion = D3DVS_VERSION(2, 0);
    c.caps.PixelShaderVersion = D3DPS_VERSION(2, 0);
    const UINT sizes[][2] = {{640, 480}, {800, 600}, {1024, 768}, {1280, 720}, {1280, 1024}, {1920, 1080}};
    for (D3DFORMAT format : {D3DFMT_R5G6B5, D3DFMT_X8R8G8B8})
        for (const auto& size : sizes)
            c.modes.push_back({size[0], size[1], 60, format});
    c.desktop = {1920, 1080, 60, D3DFMT_X8R8G8B8};
    // 512 << 20 = 536870912 bytes.
    c.textureMemory = 512ull << 20;
    c.threads = 0;
    c.fastSpans = true;
    c.sse2Only = false;
    const char* wait = std::getenv("KARVEL_PRESENT_WAIT");
    // Only the exact string "0" turns the wait off; any other value, or no variable, leaves Auto.
    c.presentWait = wait && std::string(wait) == "0" ? PresentWait::Off : PresentWait::Auto;
    return c;
}

AdapterConfig GetAdapterConfig() {
    std::lock_guard lock(g_configMutex);
    return Config();
}

void SetAdapterConfig(const AdapterConfig& config) {
    std::lock_guard lock(g_configMutex);
    Config() = config;
}

namespace d3d9 {

class Direct3D final : public IDirect3D9 {
public:
    // Takes its copy of the configuration here, so a later SetAdapterConfig changes neither this
    // object nor the devices it creates.
    Direct3D() : config_(GetAdapterConfig()) {}

    // The count starts at 1 for the creator's reference, and Release deletes at zero. The
    // destructor is private so that Release is the only way to delete.
    ULONG AddRef() override { return refs_.fetch_add(1) + 1; }
    ULONG Release() override {
        ULONG left = refs_.fetch_sub(1) - 1;
        if (left == 0)
            delete this;
        return left;
    }
    UINT GetAdapterCount() override { return 1; }
    UINT GetAdapterModeCount(UINT adapter, D3DFORMAT format) override {
        if (adapter != 0)
            return 0;
        UINT n = 0;
        for (const auto& mode : config_.modes)
            n += mode.Format == format ? 1 : 0;
        return n;
    }
    HRESULT EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT index, D3DDISPLAYMODE* out) override {
        if (adapter != 0 || !out)
            return D3DERR_INVALIDCALL;
        for (const auto& mode : config_.modes) {
            if (mode.Format != format)
                continue;
            // Counts down only over modes of the asked format. With the default list, X8R8G8B8
            // index 1 is 800x600, and index 6 runs off the end into D3DERR_INVALIDCALL.
            if (index-- == 0) {
                *out = mode;
                return D3D_OK;
            }
        }
        return D3DERR_INVALIDCALL;
    }
    HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) override {
        if (adapter != 0 || !mode)
            return D3DERR_INVALIDCALL;
        *mode = config_.desktop;
        return D3D_OK;
    }
    // The device type is ignored; every type gets the same caps.
    HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE, D3DCAPS9* caps) override {
        if (adapter != 0 || !caps)
            return D3DERR_INVALIDCALL;
        *caps = config_.caps;
        return D3D_OK;
    }
    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE, D3DWINDOW focusWindow, DWORD, D3DPRESENT_PARAMETERS* parameters,
                         IDirect3DDevice9** device) override {
        // The out pointer is cleared before the other checks, so it is null after any later
        // failure.
        if (!device)
            return D3DERR_INVALIDCALL;
        *device = nullptr;
        if (adapter != 0 || !parameters)
            return D3DERR_INVALIDCALL;
        // Each device gets its own core, holding a copy of this object's configuration.
        auto core = std::make_shared<DeviceCore>();
        core->config = config_;
        auto* created = new Device(core, focusWindow);
        HRESULT result = created->Initialise(parameters);
        // A device whose Initialise fails is released instead of returned, and Initialise's result
        // is passed back unchanged.
        if (FAILED(result)) {
            created->Release();
            return result;
        }
        *device = created;
        return D3D_OK;
    }

private:
    ~Direct3D() = default;
    std::atomic<ULONG> refs_{1};
    AdapterConfig config_;
};

} // namespace d3d9
} // namespace plat

// The version argument is ignored; each call makes a new object holding one reference.
IDirect3D9* Direct3DCreate9(UINT) {
    return new plat::d3d9::Direct3D();
}

// Returns 0 when neither path recognises the FVF.
UINT D3DXGetFVFVertexSize(DWORD fvf) {
    plat::d3d9::VertexFormat format;
    if (plat::d3d9::FormatFromFvf(fvf, format))
        return format.size;
    // Pre-transformed positions: four floats.
    if ((fvf & D3DFVF_POSITION_MASK) == D3DFVF_XYZRHW) {
        // The position bits are cleared so that FormatFromFvf sizes only the remaining components.
        // Its result is not checked; the four floats x, y, z and rhw add 16 bytes.
        plat::d3d9::FormatFromFvf(fvf & ~D3DFVF_POSITION_MASK, format);
        return format.size + 16;
    }
    return 0;
}
