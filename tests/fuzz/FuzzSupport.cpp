// The fuzz harnesses' shared setup.
#include "FuzzSupport.h"

#include "framework/XmlDocument.h"
#include "graphics/directx/DirectXGlobals.h"
#include "graphics/resource/cResourceTexture.h"
#include "platform/DebugOutput.h"
#include "platform/d3d9/d3d9.h"
#include "resource_man/cResourceManager.h"
#include "sound/cSoundFormatReader.h"
#include "sound/cSoundReadPosition.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace fuzz {

void Init() {
    // The lambda runs once, on the first call, because a function-local static is initialised only
    // once; later calls just touch the flag.
    static const bool done = [] {
        plat::SetDebugOutputHook([](const char*) {});
        cResourceManager::Instance();
        return true;
    }();
    (void)done;
}

namespace {

// The device of every graphics harness, released when the process ends.
struct Device {
    Device() {
        d3d = Direct3DCreate9(D3D_SDK_VERSION);
        D3DPRESENT_PARAMETERS pp{};
        pp.BackBufferWidth = 64;
        pp.BackBufferHeight = 64;
        pp.BackBufferFormat = D3DFMT_A8R8G8B8;
        pp.SwapEffect = D3DSWAPEFFECT_FLIP;
        pp.Windowed = TRUE;
        pp.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
        // If creation or the device fails, g_device is left as it was and the graphics harnesses
        // run without one.
        if (d3d && d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr, 0, &pp, &device) == D3D_OK)
            g_device = device;
    }
    ~Device() {
        // g_device is cleared only while it still points at this device, so a device set elsewhere
        // is left alone.
        if (g_device == device)
            g_device = nullptr;
        if (device)
            device->Release();
        if (d3d)
            d3d->Release();
    }
    IDirect3D9* d3d = nullptr;
    IDirect3DDevice9* device = nullptr;
};

} // namespace

void InitDevice() {
    Init();
    // A function-local static, so the device is made on the first call only and destroyed when the
    // process ends.
    static const Device device;
}

cMemoryStream StreamOf(const uint8_t* data, size_t size) {
    cMemoryStream stream;
    // Zero bytes leave the stream empty rather than calling Write with a null pointer.
    if (size)
        stream.Write(data, uint32_t(size));
    // Write leaves the position at the end, so it is moved back to 0 for the reader.
    stream.Seek(0, cStream::kSeekBegin);
    return stream;
}

cResourceSource SourceOf(const uint8_t* data, size_t size, const std::string& path) {
    // The copy lives on the heap because the source holds its stream through a cSharedPtr.
    auto* stream = new cMemoryStream(StreamOf(data, size));
    return cResourceSource(cSharedPtr<cStream>(stream), path, std::string(), false);
}

void LoadTextureResource(const uint8_t* data, size_t size) {
    InitDevice();
    cResourceTexture texture("fuzz", SourceOf(data, size));
    texture.Load();
    texture.Unload();
}

void ForEachDeclared(const uint8_t* data, size_t size, const std::function<void(const XmlNode&)>& visit) {
    cMemoryStream stream = StreamOf(data, size);
    XmlDocument document;
    // Bytes that fail to load visit nothing.
    if (!document.Load(stream))
        return;
    for (const XmlNode* element = document.GetRoot().firstChild; element; element = element->next)
        visit(*element);
}

namespace {

// Made on first use, removed with everything in it when the process ends.
struct ScratchFolder {
    // The process id in the name keeps harnesses running side by side out of each other's files.
    ScratchFolder() : path(std::filesystem::temp_directory_path() / ("karvel-fuzz-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(path);
    }
    ~ScratchFolder() {
        // The error_code overload of remove_all reports failure instead of throwing from a
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

} // namespace

std::string ScratchFolderPath() {
    static const ScratchFolder folder;
    return folder.path.string();
}

std::string WriteScratchFile(const std::string& name, const uint8_t* data, size_t size) {
    const std::filesystem::path path = std::filesystem::path(ScratchFolderPath()) / name;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    return path.string();
}

void ReadSound(SoundReaderFactory create, const uint8_t* data, size_t size) {
    Init();
    std::unique_ptr<cStream> stream = std::make_unique<cMemoryStream>(StreamOf(data, size));
    std::unique_ptr<cSoundFormatReader> reader = create(stream);
    if (!reader)
        return;
    // The readers accept at most two channels of 16 bits at 192 kHz: one second is under a megabyte.
    uint32_t second = reader->GetFormat().avgBytesPerSec;
    // A stated rate of 192000 Hz × 2 channels × 2 bytes is 768000, which is used as is; 0, or
    // anything above 1 MiB (1048576), falls back to 4096.
    std::vector<uint8_t> buffer(second > 0 && second <= (1u << 20) ? second : 4096);
    for (bool loop : {false, true}) {
        cSoundReadPosition position;
        position.loop = loop;
        // Sixteen buffers bound the looping pass, which may never set endReached; a read of zero
        // bytes also stops.
        for (int i = 0; i < 16 && !position.endReached; ++i)
            if (reader->Read(position, buffer.data(), static_cast<uint32_t>(buffer.size())) == 0)
                break;
    }
}

} // namespace fuzz
