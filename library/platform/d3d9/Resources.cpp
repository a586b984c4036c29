// Surfaces, textures, buffers, declarations and queries of the software device.
#include "platform/d3d9/Resources.h"

#include "platform/DebugOutput.h"
#include "platform/d3d9/Formats.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace plat::d3d9 {

namespace {

// Formats into a 512-byte buffer, so longer messages are cut short by vsnprintf, then hands the
// text to the platform log with a "d3d9: " prefix.
void LogLine(plat::LogLevel level, const char* format, va_list args) {
    char text[512];
    std::vsnprintf(text, sizeof(text), format, args);
    plat::PlatformLog(level, (std::string("d3d9: ") + text).c_str());
}

} // namespace

// Each wrapper opens its own va_list, passes it to LogLine and closes it, so the list is read only
// once.
void LogError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    LogLine(plat::LogLevel::Error, format, args);
    va_end(args);
}

void LogInfo(const char* format, ...) {
    va_list args;
    va_start(args, format);
    LogLine(plat::LogLevel::Information, format, args);
    va_end(args);
}

// Any reallocation drops the converted ARGB cache. Depth formats keep one float per pixel,
// starting at 1.0, with no byte storage and a pitch of 0. Every other format gets zero-filled
// bytes of RowPitch times RowCount.
void PixelImage::Allocate(D3DFORMAT fmt, UINT w, UINT h) {
    format = fmt;
    width = w;
    height = h;
    convertedValid = false;
    converted.clear();
    if (IsDepthFormat(fmt)) {
        pitch = 0;
        bytes.clear();
        depth.assign(static_cast<size_t>(w) * h, 1.0f);
        return;
    }
    pitch = RowPitch(fmt, w);
    bytes.assign(static_cast<size_t>(pitch) * RowCount(fmt, h), 0);
}

// 32-bit ARGB formats are read in place, with the pitch turned into pixels (pitch 1024 gives 256).
// alphaOr is 0xFF000000 only for X8R8G8B8, whose top byte holds no alpha. Other formats are
// converted once into a tightly packed cache whose pitch is the width. The cache is reused until
// Allocate or UnlockRect clears convertedValid.
const uint32_t* PixelImage::SampleView(UINT& pitchPixels, uint32_t& alphaOr) {
    if (IsArgb32(format)) {
        pitchPixels = pitch / 4;
        alphaOr = format == D3DFMT_X8R8G8B8 ? 0xFF000000u : 0;
        return reinterpret_cast<const uint32_t*>(bytes.data());
    }
    if (!convertedValid) {
        converted.resize(static_cast<size_t>(width) * height);
        ConvertToArgb(format, bytes.data(), pitch, width, height, converted.data());
        convertedValid = true;
    }
    pitchPixels = width;
    alphaOr = 0;
    return converted.data();
}

// --- Surface ---

Surface::Surface(CorePtr core, Texture* container, D3DFORMAT format, UINT width, UINT height, DWORD usage, D3DPOOL pool,
                 bool counted)
    : Resource(std::move(core), pool, counted && container == nullptr), container_(container), usage_(usage) {
    image_.Allocate(format, width, height);
    // Adds to the core's textureBytes tally. The destructor subtracts ByteSize again, so the two
    // match only if the image is not reallocated in between.
    Core()->textureBytes += image_.ByteSize();
}

Surface::~Surface() {
    Core()->textureBytes -= image_.ByteSize();
}

// A level surface shares its texture's count instead of its own, which the constructor disables
// with counted && container == nullptr. Holding a level therefore keeps the whole texture alive.
ULONG Surface::AddRef() {
    return container_ ? container_->AddRef() : Resource::AddRef();
}
ULONG Surface::Release() {
    return container_ ? container_->Release() : Resource::Release();
}

HRESULT Surface::GetDesc(D3DSURFACE_DESC* desc) {
    if (!desc)
        return D3DERR_INVALIDCALL;
    desc->Format = image_.format;
    desc->Type = D3DRTYPE_SURFACE;
    desc->Usage = usage_;
    desc->Pool = Pool();
    desc->MultiSampleType = D3DMULTISAMPLE_NONE;
    desc->MultiSampleQuality = 0;
    desc->Width = image_.width;
    desc->Height = image_.height;
    return D3D_OK;
}

// Pending draws that use this surface or its texture are flushed before the CPU gets a pointer
// into the pixels.
void Surface::FinishDrawsUsingIt() {
    Core()->FlushIfUsed(this);
    if (container_)
        Core()->FlushIfUsed(container_);
}

// The lock is refused when it is already held, when the surface is depth, or when locked is null.
// The flush still happens first.
HRESULT Surface::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD) {
    std::lock_guard lock(Core()->mutex);
    FinishDrawsUsingIt();
    if (!locked || locked_ || IsDepthFormat(image_.format)) {
        LogError("LockRect on a %s surface refused", locked_ ? "locked" : "depth or null");
        return D3DERR_INVALIDCALL;
    }
    size_t offset = 0;
    // The rectangle's right and bottom are exclusive and must lie inside the surface. The pitch
    // handed back is always the full image pitch.
    if (rect) {
        if (rect->left < 0 || rect->top < 0 || rect->left >= rect->right || rect->top >= rect->bottom ||
            static_cast<UINT>(rect->right) > image_.width || static_cast<UINT>(rect->bottom) > image_.height) {
            LogError("LockRect with a rectangle outside the surface");
            return D3DERR_INVALIDCALL;
        }
        // Block formats need left and top on multiples of 4. Rows advance a block row at a time:
        // top 8 with pitch 512 gives 2 * 512 bytes, plus RowPitch(format, left) for the columns.
        if (IsBlockCompressed(image_.format)) {
            if ((rect->left | rect->top) & 3)
                return D3DERR_INVALIDCALL;
            offset = static_cast<size_t>(rect->top / 4) * image_.pitch + RowPitch(image_.format, rect->left);
        } else {
            offset = static_cast<size_t>(rect->top) * image_.pitch + RowPitch(image_.format, rect->left);
        }
    }
    locked_ = true;
    locked->Pitch = static_cast<INT>(image_.pitch);
    locked->pBits = image_.bytes.data() + offset;
    return D3D_OK;
}

HRESULT Surface::UnlockRect() {
    std::lock_guard lock(Core()->mutex);
    if (!locked_)
        return D3DERR_INVALIDCALL;
    locked_ = false;
    // The caller may have written pixels, so the next SampleView has to convert again.
    image_.convertedValid = false;
    return D3D_OK;
}

// --- Texture ---

Texture::Texture(CorePtr core, UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool)
    : Resource(core, pool, true), usage_(usage), format_(format) {
    // Each level halves both sides, clamped at 1: 8x2 with 4 levels gives 8x2, 4x1, 2x1 and 1x1. A
    // levels value of 0 leaves the texture with no surfaces.
    UINT w = width, h = height;
    for (UINT i = 0; i < levels; ++i) {
        levels_.push_back(std::make_unique<Surface>(core, this, format, w, h, usage, pool, false));
        w = w > 1 ? w / 2 : 1;
        h = h > 1 ? h / 2 : 1;
    }
}

Texture::~Texture() = default;

HRESULT Texture::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
    if (level >= levels_.size())
        return D3DERR_INVALIDCALL;
    return levels_[level]->GetDesc(desc);
}

HRESULT Texture::GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) {
    if (!surface || level >= levels_.size())
        return D3DERR_INVALIDCALL;
    // The reference goes on the texture, so when the caller later releases the surface, that
    // release reaches the texture.
    AddRef();
    *surface = levels_[level].get();
    return D3D_OK;
}

HRESULT Texture::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
    if (level >= levels_.size())
        return D3DERR_INVALIDCALL;
    return levels_[level]->LockRect(locked, rect, flags);
}

HRESULT Texture::UnlockRect(UINT level) {
    if (level >= levels_.size())
        return D3DERR_INVALIDCALL;
    return levels_[level]->UnlockRect();
}

// --- Buffers ---

namespace {

// locks counts outstanding locks, and each successful lock must be matched by one Unlock.
HRESULT LockBytes(std::vector<uint8_t>& bytes, int& locks, UINT offset, UINT size, void** data) {
    if (!data)
        return D3DERR_INVALIDCALL;
    // Size 0 locks from the offset to the end, as Direct3D does.
    if (offset > bytes.size() || (size != 0 && size > bytes.size() - offset)) {
        LogError("buffer lock of %u bytes at %u outside a buffer of %zu bytes", size, offset, bytes.size());
        *data = nullptr;
        return D3DERR_INVALIDCALL;
    }
    ++locks;
    *data = bytes.data() + offset;
    return D3D_OK;
}

} // namespace

VertexBuffer::VertexBuffer(CorePtr core, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool)
    : Resource(std::move(core), pool, true), usage_(usage), fvf_(fvf), bytes_(length, 0) {
}

HRESULT VertexBuffer::GetDesc(D3DVERTEXBUFFER_DESC* desc) {
    if (!desc)
        return D3DERR_INVALIDCALL;
    *desc = {D3DFMT_UNKNOWN, D3DRTYPE_VERTEXBUFFER, usage_, Pool(), static_cast<UINT>(bytes_.size()), fvf_};
    return D3D_OK;
}

// Lock flags are ignored, and every lock returns a pointer straight into bytes_.
HRESULT VertexBuffer::Lock(UINT offset, UINT size, void** data, DWORD) {
    std::lock_guard lock(Core()->mutex);
    return LockBytes(bytes_, locks_, offset, size, data);
}

HRESULT VertexBuffer::Unlock() {
    std::lock_guard lock(Core()->mutex);
    // An Unlock with no outstanding lock fails and leaves the count at zero.
    if (locks_ == 0)
        return D3DERR_INVALIDCALL;
    --locks_;
    return D3D_OK;
}

IndexBuffer::IndexBuffer(CorePtr core, UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool)
    : Resource(std::move(core), pool, true), usage_(usage), format_(format), bytes_(length, 0) {
}

HRESULT IndexBuffer::GetDesc(D3DINDEXBUFFER_DESC* desc) {
    if (!desc)
        return D3DERR_INVALIDCALL;
    *desc = {format_, D3DRTYPE_INDEXBUFFER, usage_, Pool(), static_cast<UINT>(bytes_.size())};
    return D3D_OK;
}

// Same rules as the vertex buffer: flags are ignored, and size 0 reaches to the end.
HRESULT IndexBuffer::Lock(UINT offset, UINT size, void** data, DWORD) {
    std::lock_guard lock(Core()->mutex);
    return LockBytes(bytes_, locks_, offset, size, data);
}

HRESULT IndexBuffer::Unlock() {
    std::lock_guard lock(Core()->mutex);
    if (locks_ == 0)
        return D3DERR_INVALIDCALL;
    --locks_;
    return D3D_OK;
}

// --- Declarations and queries ---

size_t DeclarationLength(const D3DVERTEXELEMENT9* elements) {
    // Counts the elements before the end marker (stream 0xFF, as D3DDECL_END uses), stopping at
    // MAXD3DDECLLENGTH if no marker is found. The count excludes the marker.
    size_t n = 0;
    while (n < MAXD3DDECLLENGTH && elements[n].Stream != 0xFF)
        ++n;
    return n;
}

// Declarations and queries pass false for counting, as level surfaces do.
VertexDeclaration::VertexDeclaration(CorePtr core, std::vector<D3DVERTEXELEMENT9> elements)
    : Resource(std::move(core), D3DPOOL_MANAGED, false), elements_(std::move(elements)) {
}

// The count includes the end marker. A caller can pass null elements to learn the size, then
// supply an array that large, which receives the elements and a D3DDECL_END.
HRESULT VertexDeclaration::GetDeclaration(D3DVERTEXELEMENT9* elements, UINT* count) {
    if (!count)
        return D3DERR_INVALIDCALL;
    *count = static_cast<UINT>(elements_.size() + 1);
    if (elements) {
        for (size_t i = 0; i < elements_.size(); ++i)
            elements[i] = elements_[i];
        elements[elements_.size()] = D3DDECL_END();
    }
    return D3D_OK;
}

Query::Query(CorePtr core) : Resource(std::move(core), D3DPOOL_MANAGED, false) {
}

// Only a D3DISSUE_END issue marks the query issued; a begin alone does not.
HRESULT Query::Issue(DWORD flags) {
    std::lock_guard lock(Core()->mutex);
    Core()->Record("Issue", {static_cast<double>(flags)});
    if (flags & D3DISSUE_END)
        issued_ = true;
    return D3D_OK;
}

HRESULT Query::GetData(void* data, DWORD size, DWORD flags) {
    std::lock_guard lock(Core()->mutex);
    Core()->Record("GetData", {static_cast<double>(size), static_cast<double>(flags)});
    // Drawing is finished as far as anyone can see when a call returns (whatever reads pixels first finishes the
    // draws that make them), so an issued query is done unless a test scripted otherwise; a query never issued
    // also answers done.
    HRESULT answer = S_OK;
    // Scripted answers are used in order, one per GetData call, and only by issued queries.
    // Never-issued queries always get S_OK.
    if (issued_ && !Core()->queryAnswers.empty()) {
        answer = Core()->queryAnswers.front();
        Core()->queryAnswers.pop_front();
    }
    // Any answer other than S_OK leaves data untouched. So does a buffer too small for a BOOL,
    // though the answer is still returned.
    if (answer == S_OK && data && size >= sizeof(BOOL)) {
        BOOL done = TRUE;
        std::memcpy(data, &done, sizeof(done));
    }
    return answer;
}

} // namespace plat::d3d9
