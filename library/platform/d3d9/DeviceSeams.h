// Our own extras of the software Direct3D 9 device: configuration of the adapter, read-back of targets and textures,
// screenshots, device-loss injection and a recording of the calls, for tests and for looking at frames.
#pragma once

#include "platform/d3d9/d3d9.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace plat {

// Whether Present waits for the display's next refresh after showing a frame in a window (60 Hz where the display
// reports no rate), which paces a loop that draws as fast as it can. Auto: it waits, except in a video driver
// without a screen (the tests' offscreen and dummy ones) and when the environment sets KARVEL_PRESENT_WAIT=0 (for
// benchmarks).
enum class PresentWait { Auto, On, Off };

// What the adapter reports. Direct3D objects created afterwards take a copy.
struct AdapterConfig {
    D3DCAPS9 caps;
    // Display modes per format (GetAdapterModeCount / EnumAdapterModes).
    std::vector<D3DDISPLAYMODE> modes;
    D3DDISPLAYMODE desktop;
    // Texture memory the device starts with; live textures are subtracted.
    uint64_t textureMemory;
    // Worker threads of the rasterizer: 0 = one per core, 1 = draw on the calling thread only.
    unsigned threads;
    // The specialised span loops; off, every pixel takes the general loop (the same result, slower).
    bool fastSpans;
    // The specialised loops in their SSE2 form even where the processor has AVX2, so that both forms can be tested
    // on any machine.
    bool sse2Only = false;
    // What CreateQuery answers from the start, as FailCreateQuery sets it (S_OK: queries are made).
    HRESULT createQueryResult = S_OK;
    PresentWait presentWait = PresentWait::Auto;
    // The clock the wait reads, in nanoseconds, and how it sleeps; empty: the steady clock and a real sleep.
    std::function<int64_t()> presentClock;
    std::function<void(int64_t)> presentSleep;
};
AdapterConfig DefaultAdapterConfig();
AdapterConfig GetAdapterConfig();
void SetAdapterConfig(const AdapterConfig& config);

// A 32-bit image, 0xAARRGGBB per pixel, rows top to bottom.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Reads any level of any surface in its ARGB meaning (formats without alpha read as opaque).
bool ReadSurface(IDirect3DSurface9* surface, Image& out);
bool ReadTexture(IDirect3DTexture9* texture, UINT level, Image& out);
bool ReadBackBuffer(IDirect3DDevice9* device, Image& out);

// PNG files of images (libpng); false with a debugger-output line on failure.
bool WritePng(const std::string& path, const Image& image);
bool ReadPng(const std::string& path, Image& out);
// The back buffer as a PNG file.
bool SaveScreenshot(IDirect3DDevice9* device, const std::string& path);

// Device loss, as the window system would cause it.
enum class DeviceLoss {
    None,     // working
    Lost,     // TestCooperativeLevel answers D3DERR_DEVICELOST; Reset fails
    NotReset, // TestCooperativeLevel answers D3DERR_DEVICENOTRESET; Reset may bring it back
};
void SetDeviceLoss(IDirect3DDevice9* device, DeviceLoss state);
// The next Reset fails with the given result (the device then stays lost and not reset).
void FailNextReset(IDirect3DDevice9* device, HRESULT result);

// Answers of event queries' GetData, taken in order (S_FALSE for "still drawing"); when none are left, S_OK.
void SetQueryAnswers(IDirect3DDevice9* device, std::vector<HRESULT> answers);
// Every later CreateQuery that would make a query fails with the given result instead; S_OK ends that.
void FailCreateQuery(IDirect3DDevice9* device, HRESULT result);

// Recording of state writes, transforms, materials, lights, streams, indices and draws, and of query calls
// ("CreateQuery" with the type, "Issue" with the flags, "GetData" with the size and the flags).
struct RecordedCall {
    std::string name;         // the method name, e.g. "SetRenderState"
    std::vector<double> args; // numeric arguments in call order (matrices and records flattened)
    std::string ToString() const;
};
void StartRecording(IDirect3DDevice9* device);
std::vector<RecordedCall> StopRecording(IDirect3DDevice9* device);

// Rasterizer counters since the device was created.
struct DeviceStats {
    uint64_t draws = 0;
    uint64_t triangles = 0;
    uint64_t pixels = 0; // pixels covered by the drawn triangles, before the depth and alpha tests
    // The caller's time in draws, in finishing the waiting draws and in presenting (the device's share of a frame).
    uint64_t busyNanoseconds = 0;
};
DeviceStats GetDeviceStats(IDirect3DDevice9* device);

// Threads of the device's rasterizer from now on (0 = one per core, 1 = the calling thread only), as
// AdapterConfig::threads gives them at creation; waiting draws are finished first.
void SetDeviceThreads(IDirect3DDevice9* device, unsigned threads);

} // namespace plat
