// The software Direct3D 9 device: state with Direct3D's defaults, resources, targets, drawing, presenting, and
// simulated device loss.
#pragma once

#include "platform/d3d9/DeviceSeams.h"
#include "platform/d3d9/Pipeline.h"
#include "platform/d3d9/Programs.h"
#include "platform/d3d9/Resources.h"
#include "platform/d3d9/d3d9.h"

#include <atomic>
#include <initializer_list>
#include <map>
#include <memory>
#include <vector>

namespace plat::d3d9 {

// Declares a software device that implements the IDirect3DDevice9 interface, keeping every piece
// of pipeline state in plain member arrays and holding references to whatever resources are bound.
// Set calls write that state, and the matching Get calls read it back. Draws wait in batch_ until
// Flush rasterizes them, using the vertex format that UpdateVertexFormat caches and the scratch
// buffers that are kept between draws. Until Initialise builds the swap-chain surfaces,
// BackBuffer() returns null. The public extras beyond the interface let callers simulate device
// loss, force Reset and CreateQuery to fail, record calls, read statistics, choose the thread
// count and install a programmable pass.
class Presenter;
class WorkerPool;
struct FixedVertexState;
struct VertexFormat;

class Device final : public IDirect3DDevice9 {
public:
    Device(CorePtr core, D3DWINDOW focusWindow);
    // The destructor is declared here and defined elsewhere because WorkerPool, Presenter and
    // VertexFormat are incomplete in this header, and their unique_ptr members can only be
    // destroyed where those types are complete.
    ~Device();
    // Builds the back buffer and depth buffer for the parameters; false when they are unusable.
    HRESULT Initialise(D3DPRESENT_PARAMETERS* parameters);

    // fetch_add returns the count before the increment, so adding one gives the new count: a
    // device at 1 reference returns 2.
    ULONG AddRef() override { return refs_.fetch_add(1) + 1; }
    ULONG Release() override;

    HRESULT TestCooperativeLevel() override;
    UINT GetAvailableTextureMem() override;
    HRESULT GetDeviceCaps(D3DCAPS9* caps) override;
    HRESULT GetDisplayMode(UINT swapChain, D3DDISPLAYMODE* mode) override;
    HRESULT Reset(D3DPRESENT_PARAMETERS* parameters) override;
    HRESULT Present(const RECT* sourceRect, const RECT* destRect, D3DWINDOW destWindowOverride,
                    const void* dirtyRegion) override;
    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT Clear(DWORD count, const RECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) override;

    HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DTexture9** texture, HANDLE* sharedHandle) override;
    HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool, IDirect3DVertexBuffer9** buffer,
                               HANDLE* sharedHandle) override;
    HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool, IDirect3DIndexBuffer9** buffer,
                              HANDLE* sharedHandle) override;
    HRESULT CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE multiSample,
                                      DWORD multisampleQuality, BOOL discard, IDirect3DSurface9** surface,
                                      HANDLE* sharedHandle) override;
    HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                    IDirect3DVertexDeclaration9** declaration) override;
    HRESULT CreateQuery(D3DQUERYTYPE type, IDirect3DQuery9** query) override;

    HRESULT GetBackBuffer(UINT swapChain, UINT index, D3DBACKBUFFER_TYPE type, IDirect3DSurface9** surface) override;
    HRESULT GetRenderTarget(DWORD index, IDirect3DSurface9** surface) override;
    HRESULT SetRenderTarget(DWORD index, IDirect3DSurface9* surface) override;
    HRESULT GetDepthStencilSurface(IDirect3DSurface9** surface) override;
    HRESULT SetDepthStencilSurface(IDirect3DSurface9* surface) override;
    HRESULT ColorFill(IDirect3DSurface9* surface, const RECT* rect, D3DCOLOR color) override;
    HRESULT SetViewport(const D3DVIEWPORT9* viewport) override;
    HRESULT GetViewport(D3DVIEWPORT9* viewport) override;
    HRESULT SetScissorRect(const RECT* rect) override;
    HRESULT GetScissorRect(RECT* rect) override;

    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override;
    HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) override;
    HRESULT GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value) override;
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override;
    HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) override;
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) override;
    HRESULT SetMaterial(const D3DMATERIAL9* material) override;
    HRESULT GetMaterial(D3DMATERIAL9* material) override;
    HRESULT SetLight(DWORD index, const D3DLIGHT9* light) override;
    HRESULT GetLight(DWORD index, D3DLIGHT9* light) override;
    HRESULT LightEnable(DWORD index, BOOL enable) override;
    HRESULT GetLightEnable(DWORD index, BOOL* enable) override;
    HRESULT SetTexture(DWORD stage, IDirect3DTexture9* texture) override;
    HRESULT GetTexture(DWORD stage, IDirect3DTexture9** texture) override;

    HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride) override;
    HRESULT SetIndices(IDirect3DIndexBuffer9* buffer) override;
    HRESULT SetFVF(DWORD fvf) override;
    HRESULT GetFVF(DWORD* fvf) override;
    HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration) override;
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertexIndex, UINT minVertexIndex, UINT numVertices,
                                 UINT startIndex, UINT primitiveCount) override;

    // Our extras (DeviceSeams.h, Programs.h).
    const CorePtr& Core() const { return core_; }
    Surface* BackBuffer() const { return backBuffer_; }
    void SetLoss(DeviceLoss loss);
    // The stored result sits in failNextReset_, which starts at S_OK.
    void FailNextReset(HRESULT result);
    // The stored result sits in failCreateQuery_, which also starts at S_OK.
    void FailCreateQuery(HRESULT result);
    void StartRecording();
    std::vector<RecordedCall> StopRecording();
    DeviceStats Stats();
    // Finishes the waiting draws and draws with that many threads from then on (0: one per core).
    void SetThreads(unsigned threads);
    void SetPass(std::shared_ptr<const ProgrammablePass> pass);

private:
    // A light starts disabled, and lights_ is keyed by light index, so only indices that have been
    // set or enabled get a slot.
    struct LightSlot {
        D3DLIGHT9 light;
        bool enabled = false;
    };

    // Rasterizes the draws waiting in the batch.
    void Flush();
    void Record(const char* name, std::initializer_list<double> args);
    void RecordMatrix(const char* name, double first, const D3DMATRIX& m);
    void SetDefaultStates();
    void ReleaseBindings();
    HRESULT CreateSwapChainSurfaces(D3DPRESENT_PARAMETERS* parameters);
    void FullViewport();
    bool BuildDrawState(DrawState& state);
    void BuildFixedVertexState(const DrawState& draw, FixedVertexState& st, bool pixelProgram);
    // Brings format_ up to the bound declaration or FVF code; false when the code cannot be drawn.
    bool UpdateVertexFormat();

    // Starts at 1 so the code that creates the device holds the first reference without calling
    // AddRef.
    std::atomic<ULONG> refs_{1};
    CorePtr core_;
    D3DWINDOW focusWindow_;
    D3DPRESENT_PARAMETERS parameters_{};
    DeviceLoss loss_ = DeviceLoss::None;
    HRESULT failNextReset_ = S_OK;
    HRESULT failCreateQuery_ = S_OK;
    bool inScene_ = false;

    Surface* backBuffer_ = nullptr; // the device's own references
    Surface* autoDepth_ = nullptr;
    Surface* renderTarget_ = nullptr; // bound objects hold a reference each
    Surface* depthStencil_ = nullptr;
    // Sixteen texture slots, the same count as the first dimension of samplerStates_; a stage past
    // 15 has no slot.
    Texture* textures_[16] = {};
    // Only one vertex stream is stored here: a single buffer with its offset and stride.
    VertexBuffer* stream_ = nullptr;
    UINT streamOffset_ = 0;
    UINT streamStride_ = 0;
    IndexBuffer* indices_ = nullptr;
    VertexDeclaration* declaration_ = nullptr;
    DWORD fvf_ = 0;

    // Indexed directly by the render-state value; it has no initializer, so SetDefaultStates must
    // fill it before any Get returns meaningful data.
    DWORD renderStates_[256];
    // Sixteen samplers with fourteen states each, also left uninitialized until SetDefaultStates.
    DWORD samplerStates_[16][14];
    uint32_t departuresNoted_ = 0; // bits of the departures already logged (see Departures.h)
    // Eight texture stages with thirty-three states each, likewise without an initializer.
    DWORD stageStates_[8][33];
    // These matrices have no initializer either, so their starting values depend on the
    // default-state setup.
    D3DMATRIX view_, projection_, texture_[8];
    std::vector<D3DMATRIX> world_;
    D3DMATERIAL9 material_{};
    std::map<DWORD, LightSlot> lights_;
    D3DVIEWPORT9 viewport_{};
    RECT scissor_{};
    std::shared_ptr<const ProgrammablePass> pass_;

    bool recording_ = false;
    // Holds the calls gathered between StartRecording and StopRecording, with recording_ marking
    // that span; StopRecording returns them as a vector.
    std::vector<RecordedCall> calls_;
    DeviceStats stats_;
    // Nesting of timed calls: only the outermost one adds to stats_.busyNanoseconds.
    int busyDepth_ = 0;
    // The vertex format of the last draw, remade only when the declaration's elements or the FVF code change.
    enum class FormatSource { None, Fvf, Declaration };
    // Null until the first format is built; formatSource_ and formatFvf_ record what it was built
    // from, so a draw with the same FVF code can reuse it instead of rebuilding.
    std::unique_ptr<VertexFormat> format_;
    FormatSource formatSource_ = FormatSource::None;
    DWORD formatFvf_ = 0;
    // A draw's vertices after the vertex stage, its triangles and the index-to-vertex table, kept between draws.
    std::vector<ClipVertex> drawVertices_;
    std::vector<uint32_t> drawTriangles_, drawRemap_, drawSources_;
    // Owned through a unique_ptr so the thread count can change through SetThreads without the
    // header needing the pool's definition.
    std::unique_ptr<WorkerPool> pool_;
    // Holds draws that have not been rasterized yet; anything that reads the target or changes the
    // thread count has to flush it first.
    DrawBatch batch_;
    std::unique_ptr<Presenter> presenter_;
};

} // namespace plat::d3d9
