// The resources of the software device: surfaces, textures, vertex and index buffers, vertex declarations and
// event queries, with the state they share with their device.
#pragma once

#include "platform/d3d9/DeviceSeams.h"
#include "platform/d3d9/d3d9.h"

#include <atomic>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <vector>

namespace plat::d3d9 {

// What a device and all its resources share; it lives as long as any of them, so resources may outlive the
// device. The mutex is the device-wide lock: creating, locking, releasing and drawing all take it.
struct DeviceCore {
    std::recursive_mutex mutex;
    AdapterConfig config;
    std::atomic<uint64_t> textureBytes{0};
    int defaultPoolObjects = 0; // explicit default-pool resources alive (guarded by the mutex)
    std::deque<HRESULT> queryAnswers;
    // Finishes the device's waiting draws when one of them uses the object (set by the device while it lives);
    // called before anything reads or changes that object's pixels. Draws that do not touch it stay queued, so a
    // thread locking its own new texture does not rasterize another thread's frame.
    std::function<void(const IUnknownLike*)> flush;
    // Adds a call to the device's recording (set by the device while it lives), for the calls its resources take.
    std::function<void(const char*, std::initializer_list<double>)> record;
    void FlushIfUsed(const IUnknownLike* object) {
        if (flush && object)
            flush(object);
    }
    void Record(const char* name, std::initializer_list<double> args) {
        if (record)
            record(name, args);
    }
};
using CorePtr = std::shared_ptr<DeviceCore>;

void LogError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void LogInfo(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Reference counting and pool accounting shared by every resource. The last Release deletes the object under the
// device-wide lock.
template <class Interface> class Resource : public Interface {
public:
    ULONG AddRef() override { return refs_.fetch_add(1, std::memory_order_relaxed) + 1; }
    ULONG Release() override {
        ULONG left = refs_.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (left == 0) {
            CorePtr core = core_;
            std::lock_guard lock(core->mutex);
            delete this;
        }
        return left;
    }
    ULONG RefCount() const { return refs_.load(); }
    const CorePtr& Core() const { return core_; }
    D3DPOOL Pool() const { return pool_; }

protected:
    Resource(CorePtr core, D3DPOOL pool, bool counted) : core_(std::move(core)), pool_(pool), counted_(counted) {
        if (pool_ == D3DPOOL_DEFAULT && counted_)
            ++core_->defaultPoolObjects;
    }
    virtual ~Resource() {
        if (pool_ == D3DPOOL_DEFAULT && counted_)
            --core_->defaultPoolObjects;
    }

private:
    std::atomic<ULONG> refs_{1};
    CorePtr core_;
    D3DPOOL pool_;
    bool counted_;
};

// Pixels of one surface in the layout its format has when locked; depth surfaces keep floats instead.
struct PixelImage {
    UINT width = 0;
    UINT height = 0;
    D3DFORMAT format = D3DFMT_UNKNOWN;
    UINT pitch = 0;
    std::vector<uint8_t> bytes;
    std::vector<float> depth;
    // 32-bit ARGB copy for sampling formats that are not ARGB already; rebuilt after the image changes.
    std::vector<uint32_t> converted;
    bool convertedValid = false;

    void Allocate(D3DFORMAT fmt, UINT w, UINT h);
    size_t ByteSize() const { return bytes.size() + depth.size() * sizeof(float); }
    uint32_t* Argb() { return reinterpret_cast<uint32_t*>(bytes.data()); }
    // Pixels as 0xAARRGGBB for sampling: row pitch in pixels and the bits OR-ed into every texel (alpha of
    // formats without alpha).
    const uint32_t* SampleView(UINT& pitchPixels, uint32_t& alphaOr);
};

class Texture;

class Surface final : public Resource<IDirect3DSurface9> {
public:
    // A surface of its own (back buffer, depth surface) or a level of a texture (container set).
    Surface(CorePtr core, Texture* container, D3DFORMAT format, UINT width, UINT height, DWORD usage, D3DPOOL pool,
            bool counted);
    ~Surface() override;

    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetDesc(D3DSURFACE_DESC* desc) override;
    HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect() override;

    PixelImage& Image() { return image_; }
    DWORD Usage() const { return usage_; }
    Texture* Container() const { return container_; }
    bool IsLocked() const { return locked_; }
    // Marks the contents changed (after rendering into a converted format).
    void Touch() { image_.convertedValid = false; }
    // Finishes the waiting draws that draw into this surface or sample its texture, before its pixels are read or
    // changed.
    void FinishDrawsUsingIt();

private:
    Texture* container_;
    DWORD usage_;
    PixelImage image_;
    bool locked_ = false;
};

class Texture final : public Resource<IDirect3DTexture9> {
public:
    Texture(CorePtr core, UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool);
    ~Texture() override;

    DWORD GetLevelCount() override { return static_cast<DWORD>(levels_.size()); }
    HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
    HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) override;
    HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect(UINT level) override;

    Surface* Level(size_t i) { return levels_[i].get(); }
    size_t LevelCount() const { return levels_.size(); }
    DWORD Usage() const { return usage_; }
    D3DFORMAT Format() const { return format_; }

private:
    DWORD usage_;
    D3DFORMAT format_;
    std::vector<std::unique_ptr<Surface>> levels_;
};

class VertexBuffer final : public Resource<IDirect3DVertexBuffer9> {
public:
    VertexBuffer(CorePtr core, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool);
    HRESULT GetDesc(D3DVERTEXBUFFER_DESC* desc) override;
    HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) override;
    HRESULT Unlock() override;
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    DWORD usage_;
    DWORD fvf_;
    std::vector<uint8_t> bytes_;
    int locks_ = 0;
};

class IndexBuffer final : public Resource<IDirect3DIndexBuffer9> {
public:
    IndexBuffer(CorePtr core, UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool);
    HRESULT GetDesc(D3DINDEXBUFFER_DESC* desc) override;
    HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) override;
    HRESULT Unlock() override;
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    DWORD usage_;
    D3DFORMAT format_;
    std::vector<uint8_t> bytes_;
    int locks_ = 0;
};

class VertexDeclaration final : public Resource<IDirect3DVertexDeclaration9> {
public:
    VertexDeclaration(CorePtr core, std::vector<D3DVERTEXELEMENT9> elements);
    HRESULT GetDeclaration(D3DVERTEXELEMENT9* elements, UINT* count) override;
    // The elements without the closing one.
    const std::vector<D3DVERTEXELEMENT9>& Elements() const { return elements_; }

private:
    std::vector<D3DVERTEXELEMENT9> elements_;
};

class Query final : public Resource<IDirect3DQuery9> {
public:
    explicit Query(CorePtr core);
    D3DQUERYTYPE GetType() override { return D3DQUERYTYPE_EVENT; }
    DWORD GetDataSize() override { return sizeof(BOOL); }
    HRESULT Issue(DWORD flags) override;
    HRESULT GetData(void* data, DWORD size, DWORD flags) override;

private:
    bool issued_ = false;
};

// Vertex element count of a declaration up to its closing element (at most MAXD3DDECLLENGTH).
size_t DeclarationLength(const D3DVERTEXELEMENT9* elements);

} // namespace plat::d3d9
