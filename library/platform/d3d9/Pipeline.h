// The drawing pipeline of the software device: a draw's decoded state, the vertices after the vertex stage, and
// the rasterizer that turns triangles into pixels with Direct3D 9's rules.
#pragma once

#include "platform/d3d9/Programs.h"
#include "platform/d3d9/d3d9.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace plat::d3d9 {

class WorkerPool;

constexpr int kMaxStages = 8;
constexpr int kMaxLevels = 16;
// Floats a vertex carries besides its position: ten four-component varyings at most.
constexpr int kMaxAttributes = kVaryingSlotCount * 4;

// Where each varying sits among a vertex's attribute floats.
struct AttributeLayout {
    int count = 0;
    int offset[kVaryingSlotCount];
    int components[kVaryingSlotCount];
    AttributeLayout() {
        for (int i = 0; i < kVaryingSlotCount; ++i)
            offset[i] = -1, components[i] = 0;
    }
    void Add(int slot, int n) {
        offset[slot] = count;
        components[slot] = n;
        count += n;
    }
};

struct ClipVertex {
    float x, y, z, w;
    float attr[kMaxAttributes];
};

// A texture bound to a stage, ready for sampling.
struct SamplerView {
    struct Level {
        const uint32_t* texels;
        int width;
        int height;
        int pitch; // in texels
        uint32_t alphaOr;
        float fwidth; // width and height as floats, times 256 for the fixed-point texel position
        float fheight;
    };
    Level levels[kMaxLevels];
    int levelCount = 0;
    int addressU = D3DTADDRESS_WRAP;
    int addressV = D3DTADDRESS_WRAP;
    int minFilter = D3DTEXF_POINT;
    int magFilter = D3DTEXF_POINT;
    int mipFilter = D3DTEXF_NONE;
    // Mip and filter choice need the texel footprint only when minification and magnification differ.
    bool needsLod = false;
};

struct StageState {
    int colorOp;
    int colorArg1;
    int colorArg2;
    int alphaOp;
    int alphaArg1;
    int alphaArg2;
    bool hasTexture;
    bool usesTexture; // an argument reads the texture
    SamplerView sampler;
};

// Whether a stage operation reads an argument selecting the source (D3DTA_TEXTURE, D3DTA_SPECULAR, ...). Internal
// linkage, like everything the AVX2 span loops' file compiles.
namespace {
inline bool StageReads(DWORD op, DWORD arg1, DWORD arg2, DWORD source) {
    const bool a1 = (arg1 & D3DTA_SELECTMASK) == source, a2 = (arg2 & D3DTA_SELECTMASK) == source;
    switch (op) {
    case D3DTOP_DISABLE:
        return false;
    case D3DTOP_SELECTARG1:
        return a1;
    case D3DTOP_SELECTARG2:
        return a2;
    default:
        return a1 || a2;
    }
}
} // namespace

// Everything the pixel stage needs, decoded once per draw.
struct DrawState {
    uint32_t* target = nullptr;
    int targetPitch = 0; // in pixels
    int targetWidth = 0;
    int targetHeight = 0;
    float* depth = nullptr; // null: no depth buffer
    int depthPitch = 0;
    // Pixels that may be written: viewport, scissor rectangle and target (and depth buffer) intersected.
    int clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;
    // Viewport transform.
    float vpX = 0, vpY = 0, vpHalfWidth = 0, vpHalfHeight = 0, vpMinZ = 0, vpMaxZ = 1;
    int cullMode = D3DCULL_CCW;

    bool depthTest = false;
    bool depthWrite = false;
    int depthFunc = D3DCMP_LESSEQUAL;
    bool alphaTest = false;
    int alphaFunc = D3DCMP_ALWAYS;
    uint32_t alphaRef = 0;
    bool blend = false;
    int srcBlend = D3DBLEND_ONE, destBlend = D3DBLEND_ZERO, blendOp = D3DBLENDOP_ADD;
    int srcBlendAlpha = D3DBLEND_ONE, destBlendAlpha = D3DBLEND_ZERO, blendOpAlpha = D3DBLENDOP_ADD;
    uint32_t colorWriteMask = 0xFFFFFFFFu; // per-channel byte mask from COLORWRITEENABLE
    uint32_t textureFactor = 0xFFFFFFFFu;

    int stageCount = 0; // fixed-function stages before the first disabled one
    StageState stages[kMaxStages];
    const PixelProgram* pixelProgram = nullptr;
    const float* pixelConstants = nullptr;
    SamplerView programSamplers[kMaxStages];
    bool programHasTexture[kMaxStages] = {};

    AttributeLayout layout;
    bool fastSpans = true;
    bool sse2Only = false; // the specialised loops in SSE2 even on processors with AVX2
};

// Lets go of a list's room when it holds more than bytes: lists kept from draw to draw for their room should not
// keep the memory of one exceptionally large draw for the device's lifetime.
template <typename T, typename A> void ShedRoom(std::vector<T, A>& list, size_t bytes) {
    if (list.capacity() * sizeof(T) > bytes)
        std::vector<T, A>().swap(list);
}

// Draws waiting for their pixels. Add sets a draw up at once (clipping, culling, edges and planes); Flush
// rasterizes all waiting draws in bands of rows spread over the pool's threads, each band taking the draws in
// order, so the result does not depend on the number of threads or the height of the bands. (A draw that samples
// its own target is the exception: what it reads depends on the order of the work, so its batch always takes the
// same order, on one thread.) Whatever a waiting draw reads or writes must
// stay unchanged until the flush: the device flushes before clears, target changes and presenting, and before
// locks and read-backs of what a waiting draw uses, and each draw holds references to the resources it uses.
class DrawBatch {
public:
    DrawBatch();
    ~DrawBatch();
    DrawBatch(const DrawBatch&) = delete;
    DrawBatch& operator=(const DrawBatch&) = delete;

    // Returns the number of triangles submitted. The batch takes over the references (one each, released after the
    // flush, or at once when the draw covers nothing). readsTarget: the draw samples the texture it draws into.
    // A draw of many triangles is set up in parts on the pool's threads (null: the calling thread); the parts
    // are joined in order, so the result is the same.
    uint64_t Add(const DrawState& state, const std::vector<ClipVertex>& vertices,
                 const std::vector<uint32_t>& triangles, IUnknownLike* const* references, size_t referenceCount,
                 std::shared_ptr<const void> keep, const std::vector<float>& pixelConstants, bool readsTarget,
                 WorkerPool* pool = nullptr);
    bool Empty() const { return count_ == 0; }
    size_t Size() const { return count_; }
    // Whether a waiting draw reads or writes the object (holds a reference to it).
    bool Uses(const IUnknownLike* object) const;
    // Rasterizes and forgets the waiting draws; returns the pixels they covered.
    uint64_t Flush(WorkerPool* pool);

private:
    struct Job;
    struct Part;
    bool Setup(const DrawState& state, const std::vector<ClipVertex>& vertices, const std::vector<uint32_t>& triangles,
               Job& job, WorkerPool* pool);
    // Set-ups of the parts of one draw, kept for their room.
    std::vector<std::unique_ptr<Part>> parts_;
    // The first count_ jobs wait; the rest are kept from earlier draws for reuse.
    std::vector<std::unique_ptr<Job>> jobs_;
    size_t count_ = 0;
    uint64_t work_ = 0;
    bool readsTarget_ = false; // a waiting draw samples the texture it draws into
    // Flush's lists of the draws in each band: bandJobs_[bandFirst_[b] .. bandFirst_[b + 1]) for band b.
    std::vector<uint32_t> bandFirst_, bandFill_, bandJobs_;
};

// Sampling of a bound texture: 0xAARRGGBB.
uint32_t SampleTexture(const SamplerView& sampler, float u, float v, float lodRho2);

} // namespace plat::d3d9
