// Our extras of the software device: read-back, screenshots, loss injection, query answers, recording, programs.
#include "platform/d3d9/Device.h"
#include "platform/d3d9/DeviceSeams.h"
#include "platform/d3d9/Formats.h"
#include "platform/d3d9/Programs.h"

#include <cstdio>
#include <mutex>

namespace plat {

namespace {

// The cast is unchecked, so every function below assumes the interface pointer came from this
// software device.
d3d9::Device* AsDevice(IDirect3DDevice9* device) {
    return static_cast<d3d9::Device*>(device);
}

} // namespace

// Fills out with the surface as tightly packed 0xAARRGGBB pixels and returns true. A null surface
// or a non-colour format, such as a depth surface, returns false and leaves out unchanged.
bool ReadSurface(IDirect3DSurface9* surface, Image& out) {
    if (!surface)
        return false;
    auto* s = static_cast<d3d9::Surface*>(surface);
    std::lock_guard lock(s->Core()->mutex);
    // Runs under the device-wide lock so no draw or lock can slip in between. Without it, queued
    // draws into this surface or its texture would be missing from the pixels read.
    s->FinishDrawsUsingIt();
    d3d9::PixelImage& image = s->Image();
    if (!d3d9::IsColorFormat(image.format))
        return false;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    // The product is taken in size_t, so a large surface cannot wrap the UINT multiplication. Rows
    // in out are exactly width pixels, while source rows are pitch bytes apart.
    out.pixels.resize(static_cast<size_t>(image.width) * image.height);
    d3d9::ConvertToArgb(image.format, image.bytes.data(), image.pitch, image.width, image.height, out.pixels.data());
    return true;
}

bool ReadTexture(IDirect3DTexture9* texture, UINT level, Image& out) {
    // Levels past the last one are refused before a surface is asked for.
    if (!texture || level >= texture->GetLevelCount())
        return false;
    IDirect3DSurface9* surface = nullptr;
    if (FAILED(texture->GetSurfaceLevel(level, &surface)))
        return false;
    bool ok = ReadSurface(surface, out);
    // Released whether or not the read succeeded.
    surface->Release();
    return ok;
}

bool ReadBackBuffer(IDirect3DDevice9* device, Image& out) {
    if (!device)
        return false;
    IDirect3DSurface9* surface = nullptr;
    // Reads back buffer 0 of swap chain 0.
    if (FAILED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &surface)))
        return false;
    bool ok = ReadSurface(surface, out);
    surface->Release();
    return ok;
}

bool SaveScreenshot(IDirect3DDevice9* device, const std::string& path) {
    Image image;
    // The write is skipped when the read fails, so a failed read never produces a file.
    return ReadBackBuffer(device, image) && WritePng(path, image);
}

void SetDeviceLoss(IDirect3DDevice9* device, DeviceLoss state) {
    AsDevice(device)->SetLoss(state);
}

void FailNextReset(IDirect3DDevice9* device, HRESULT result) {
    AsDevice(device)->FailNextReset(result);
}

void SetQueryAnswers(IDirect3DDevice9* device, std::vector<HRESULT> answers) {
    auto& core = AsDevice(device)->Core();
    std::lock_guard lock(core->mutex);
    // Replaces any answers still queued rather than appending to them. It is done under the
    // device-wide lock because the queue lives in the state shared with the resources.
    core->queryAnswers.assign(answers.begin(), answers.end());
}

void FailCreateQuery(IDirect3DDevice9* device, HRESULT result) {
    AsDevice(device)->FailCreateQuery(result);
}

// Prints the name with its arguments comma-separated. For example, name "SetRenderState" with args
// {7, 0.5} gives "SetRenderState(7, 0.5)"; %.9g prints whole numbers without decimals and keeps
// nine significant digits.
std::string RecordedCall::ToString() const {
    std::string text = name + "(";
    for (size_t i = 0; i < args.size(); ++i) {
        char number[32];
        std::snprintf(number, sizeof(number), "%.9g", args[i]);
        if (i)
            text += ", ";
        text += number;
    }
    return text + ")";
}

void StartRecording(IDirect3DDevice9* device) {
    AsDevice(device)->StartRecording();
}

std::vector<RecordedCall> StopRecording(IDirect3DDevice9* device) {
    return AsDevice(device)->StopRecording();
}

DeviceStats GetDeviceStats(IDirect3DDevice9* device) {
    return AsDevice(device)->Stats();
}

void SetDeviceThreads(IDirect3DDevice9* device, unsigned threads) {
    AsDevice(device)->SetThreads(threads);
}

void SetProgrammablePass(IDirect3DDevice9* device, std::shared_ptr<const ProgrammablePass> pass) {
    AsDevice(device)->SetPass(std::move(pass));
}

// --- Programs ---

void ParameterBlock::Set(std::string_view name, const float* values, size_t count) {
    // Names stay unique: setting an existing name replaces its values in place, and a new name is
    // appended, so entries keep first-set order.
    for (Entry& e : entries_) {
        if (e.name == name) {
            e.values.assign(values, values + count);
            return;
        }
    }
    entries_.push_back({std::string(name), std::vector<float>(values, values + count)});
}

// Linear search by name. The returned pointer refers into the stored values and is only good until
// the block changes. An unknown name gives nullptr with *count set to 0.
const float* ParameterBlock::Find(std::string_view name, size_t* count) const {
    for (const Entry& e : entries_) {
        if (e.name == name) {
            if (count)
                *count = e.values.size();
            return e.values.data();
        }
    }
    if (count)
        *count = 0;
    return nullptr;
}

void VertexProgram::Prepare(const ParameterBlock&, std::vector<float>& constants) const {
    // Fills nothing: the caller's constants end up empty and the parameters are not read.
    constants.clear();
}

void PixelProgram::Prepare(const ParameterBlock&, std::vector<float>& constants) const {
    // Same as the vertex program: constants are emptied and no parameter is used.
    constants.clear();
}

} // namespace plat
