// Vertex and index buffers (growth, locking, formats, pools, selection) and the draw calls over the shared quad
// index buffer.
#include "GraphicsFixture.h"

#include "graphics/directx/cDirectXVertexBuffer.h"

namespace gfxtest {
namespace {

// Position (12 bytes), diffuse colour (4) and one texture pair (8) make a 24-byte vertex, the
// stride behind the lock offsets below.
constexpr int32_t kSpriteFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

TEST_F(GraphicsTest, BuffersGrowByATenthPlusTwo) {
    Create();
    cDirectXVertexBuffer vertices(kSpriteFvf, nullptr, 0);
    cDirectXIndexBuffer indices;
    // Capacity is count + count/10 + 2: 10 gives 10+1+2=13, and 100 gives 100+10+2=112. Shrinking
    // to 50 keeps 112, because capacity only grows.
    for (auto [count, capacity] : {std::pair{10u, 13u}, {100u, 112u}, {50u, 112u}}) {
        vertices.SetCount(count);
        indices.SetCount(count);
        EXPECT_EQ(capacity, vertices.GetCapacity()) << count;
        EXPECT_EQ(capacity, indices.GetCapacity()) << count;
        EXPECT_EQ(count, vertices.GetCount());
        EXPECT_NE(nullptr, vertices.GetBuffer());
    }
}

TEST_F(GraphicsTest, LocksStayWithinTheVerticesInUse) {
    Create();
    cDirectXVertexBuffer vertices(kSpriteFvf, nullptr, 0);
    vertices.SetCount(8);
    log_.clear();
    // A start equal to the count gives null without a log line, and a count of 0 locks everything
    // from the start.
    EXPECT_EQ(nullptr, vertices.Lock(8, 0));
    EXPECT_TRUE(log_.empty()) << "past the end is no failure";
    uint8_t* all = vertices.Lock(0, 0);
    ASSERT_NE(nullptr, all);
    vertices.Unlock();
    uint8_t* tail = vertices.Lock(5, 0);
    // Starting at vertex 5 offsets the pointer by 5×24=120 bytes.
    EXPECT_EQ(all + 5 * 24, tail);
    vertices.Unlock();
    // Asking for 100 vertices from vertex 5 is cut to the 3 that remain.
    EXPECT_NE(nullptr, vertices.Lock(5, 100)) << "cut to the vertices left";
    vertices.Unlock();

    // Without a Direct3D buffer the lock fails with a log line.
    cDirectXVertexBuffer lost(kSpriteFvf, nullptr, 0);
    // A dynamic buffer loses its Direct3D buffer on OnLostDevice, so the next lock has nothing to
    // lock.
    lost.SetDynamic(true);
    lost.SetCount(4);
    lost.OnLostDevice();
    EXPECT_EQ(nullptr, lost.Lock(0, 0));
    EXPECT_TRUE(Logged("vertex buffer lock failed"));
}

TEST_F(GraphicsTest, IndexDataOfTheSameLengthReusesTheBuffer) {
    Create();
    cDirectXIndexBuffer indices;
    const uint16_t data[6] = {0, 1, 2, 2, 3, 0};
    indices.SetData(data, 6);
    IDirect3DIndexBuffer9* buffer = indices.GetBuffer();
    ASSERT_NE(nullptr, buffer);
    buffer->AddRef(); // keeps the address from being reused by a new buffer
    indices.SetData(data, 6);
    EXPECT_EQ(buffer, indices.GetBuffer());
    // Only a change in length makes a new buffer, and SetData sizes it exactly: 3 indices give
    // capacity 3, not the 3+0+2=5 of SetCount's growth.
    indices.SetData(data, 3);
    EXPECT_NE(buffer, indices.GetBuffer());
    EXPECT_EQ(3u, indices.GetCapacity());
    buffer->Release();
}

TEST_F(GraphicsTest, DynamicBuffersMoveToTheDefaultPoolAndBack) {
    Create();
    cDirectXVertexBuffer vertices(kSpriteFvf, nullptr, 0);
    vertices.SetCount(4);
    D3DVERTEXBUFFER_DESC desc{};
    vertices.GetBuffer()->GetDesc(&desc);
    EXPECT_EQ(D3DPOOL_MANAGED, desc.Pool);
    // A static buffer lives in the managed pool and is not registered as a device object.
    EXPECT_FALSE(cDirectXDeviceObject::IsRegistered(&vertices));

    // Switching to dynamic registers the buffer and drops its storage (capacity 0); the next
    // SetCount recreates it in the default pool with dynamic usage. Switching back unregisters it
    // and drops it again.
    vertices.SetDynamic(true);
    EXPECT_TRUE(cDirectXDeviceObject::IsRegistered(&vertices));
    EXPECT_EQ(nullptr, vertices.GetBuffer());
    EXPECT_EQ(0u, vertices.GetCapacity());
    vertices.SetCount(4);
    vertices.GetBuffer()->GetDesc(&desc);
    EXPECT_EQ(D3DPOOL_DEFAULT, desc.Pool);
    EXPECT_TRUE(desc.Usage & D3DUSAGE_DYNAMIC);

    vertices.SetDynamic(false);
    EXPECT_FALSE(cDirectXDeviceObject::IsRegistered(&vertices));
    EXPECT_EQ(nullptr, vertices.GetBuffer());
}

struct OffsetCase {
    uint32_t component;
    int32_t offset;
};

TEST_F(GraphicsTest, ElementOffsetsOfFormatCodesAndDeclarations) {
    Create();
    cDirectXVertexBuffer sprite(kSpriteFvf, nullptr, 0);
    // FVF layout order is position, normal, diffuse, textures. A component the format lacks, such
    // as the normal here, answers with the stride, 24.
    EXPECT_EQ(24, sprite.GetStride());
    for (auto [component, offset] :
         {OffsetCase{D3DFVF_XYZ, 0}, {D3DFVF_DIFFUSE, 12}, {D3DFVF_TEX1, 16}, {D3DFVF_NORMAL, 24}})
        EXPECT_EQ(offset, sprite.GetElementOffset(component)) << std::hex << component;

    // Offsets accumulate 12 (XYZ) + 12 (normal) + 4 (diffuse) + 8 + 8 (two texture pairs) = 44,
    // and component 0 also gives 44.
    cDirectXVertexBuffer lit(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX2, nullptr, 0);
    for (auto [component, offset] : {OffsetCase{D3DFVF_XYZ, 0},
                                     {D3DFVF_NORMAL, 12},
                                     {D3DFVF_DIFFUSE, 24},
                                     {D3DFVF_TEX1, 28},
                                     {D3DFVF_TEX2, 36},
                                     {0, 44}})
        EXPECT_EQ(offset, lit.GetElementOffset(component)) << std::hex << component;

    // A declaration as scene files store it, with a four-byte colour among the floats.
    const D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                          {0, 12, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_NORMAL, 0},
                                          {0, 24, D3DDECLTYPE_UBYTE4, 0, D3DDECLUSAGE_COLOR, 0},
                                          {0, 28, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
                                          {0, 36, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 1},
                                          D3DDECL_END()};
    cDirectXVertexBuffer declared(cDirectXVertexBuffer::kDeclaration, elements, 6);
    EXPECT_NE(nullptr, declared.GetDeclaration());
    // The sizes 12+12+4+8+8 add up to 44. The colour element is typed UBYTE4, and the
    // D3DFVF_DIFFUSE lookup answers 44, as for a missing component.
    EXPECT_EQ(44, declared.GetStride()) << "every element counts its size";
    for (auto [component, offset] :
         {OffsetCase{D3DFVF_XYZ, 0}, {D3DFVF_NORMAL, 12}, {D3DFVF_TEX1, 28}, {D3DFVF_TEX2, 36}, {D3DFVF_DIFFUSE, 44}})
        EXPECT_EQ(offset, declared.GetElementOffset(component)) << std::hex << component;
    // A second declaration is ignored; the copy shares the first.
    declared.SetFormat(cDirectXVertexBuffer::kDeclaration, elements, 2);
    EXPECT_EQ(44, declared.GetStride());
    cDirectXVertexBuffer copy;
    // CopyFormat shares the declaration object itself, so both buffers report the same pointer.
    copy.CopyFormat(declared);
    EXPECT_EQ(declared.GetDeclaration(), copy.GetDeclaration());
    EXPECT_EQ(44, copy.GetStride());
}

TEST_F(GraphicsTest, SelectReachesTheDeviceOncePerFrame) {
    cDirectXGraphics* graphics = Create();
    cDirectXVertexBuffer vertices(kSpriteFvf, nullptr, 0);
    vertices.SetCount(4);
    graphics->BeginFrame();
    auto calls = Record([&] {
        // Repeated selects of the same buffer within a frame reach the device once: one
        // SetStreamSource, one SetFVF, one SetIndices.
        vertices.Select();
        vertices.Select();
        graphics->GetQuadIndexBuffer().Select();
        graphics->GetQuadIndexBuffer().Select();
    });
    EXPECT_EQ(1, Count(calls, "SetStreamSource"));
    EXPECT_EQ(1, Count(calls, "SetFVF"));
    EXPECT_EQ(1, Count(calls, "SetIndices"));
    // A grown buffer is a new Direct3D buffer: selecting it again must reach the device.
    vertices.SetCount(100);
    EXPECT_EQ(1, Count(Record([&] { vertices.Select(); }), "SetStreamSource"));
    graphics->EndFrame();
    // BeginFrame forgets the selection, so the first select of the new frame reaches the device
    // again.
    graphics->BeginFrame();
    EXPECT_EQ(1, Count(Record([&] { vertices.Select(); }), "SetStreamSource"));
    graphics->EndFrame();
}

TEST_F(GraphicsTest, SharedQuadIndicesRepeatEvery16384Quads) {
    cDirectXGraphics* graphics = Create();
    cDirectXIndexBuffer& quads = graphics->GetQuadIndexBuffer();
    EXPECT_EQ(cDirectXGraphics::kQuadIndexCount, quads.GetCount());
    const uint16_t* indices = quads.Lock(0, 0);
    ASSERT_NE(nullptr, indices);
    const std::vector<uint16_t> first(indices, indices + 12);
    // Each quad repeats 0,1,2,2,3,0 shifted by 4 vertices per quad.
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4}), first);
    const uint16_t* wrapped = indices + 6 * 16384;
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2, 2, 3, 0}), std::vector<uint16_t>(wrapped, wrapped + 6));
    // Quad 16383 starts at 4×16383=65532, the last quad that fits 16-bit indices, so quad 16384
    // wraps back to vertex 0.
    EXPECT_EQ(65532, indices[6 * 16383]);
    quads.Unlock();
}

TEST_F(GraphicsTest, DrawsCountTrianglesAndSplitLongQuadRuns) {
    cDirectXGraphics* graphics = Create();
    graphics->BeginFrame();
    cDirectXVertexBuffer vertices(kSpriteFvf, nullptr, 0);
    vertices.SetCount(80000);
    vertices.Select();
    graphics->GetQuadIndexBuffer().Select();

    // Eight vertices and four triangles make one draw call and count four triangles.
    auto calls = Record([&] { graphics->DrawIndexed(8, 4); });
    EXPECT_EQ(1, Count(calls, "SetRenderState", D3DRS_DIFFUSEMATERIALSOURCE));
    ASSERT_EQ(1, Count(calls, "DrawIndexedPrimitive"));
    EXPECT_EQ(4, g_triangleCount);
    EXPECT_EQ(1, g_drawCallCount);

    // 20,000 quads: the 16-bit indices reach 16,384 of them per call, the rest starts at the next base vertex.
    calls = Record([&] { graphics->DrawIndexed(80000, 40000); });
    std::vector<std::vector<double>> draws;
    for (const auto& call : calls)
        if (call.name == "DrawIndexedPrimitive")
            draws.push_back(call.args);
    EXPECT_EQ((std::vector<std::vector<double>>{{D3DPT_TRIANGLELIST, 0, 0, 65536, 0, 32768},
                                                {D3DPT_TRIANGLELIST, 65536, 0, 14464, 0, 7232}}),
              draws);
    // Counters add across calls: 4+40000 triangles and 1+2 draw calls, and BeginFrame resets both
    // to 0.
    EXPECT_EQ(40004, g_triangleCount);
    EXPECT_EQ(3, g_drawCallCount);
    EXPECT_FALSE(Logged("DrawIndexedPrimitive")) << "the device accepted every call";
    graphics->EndFrame();
    graphics->BeginFrame();
    EXPECT_EQ(0, g_triangleCount);
    EXPECT_EQ(0, g_drawCallCount);
    graphics->EndFrame();
}

TEST_F(GraphicsTest, ColouredDrawsUseTheTextureFactorOrALitMaterial) {
    cDirectXGraphics* graphics = Create();
    graphics->BeginFrame();
    cDirectXVertexBuffer vertices(kSpriteFvf, nullptr, 0);
    vertices.SetCount(4);
    vertices.Select();
    graphics->GetQuadIndexBuffer().Select();
    const cColor colour{1.0f, 0.5f, 0.0f, 0.25f};
    // Without lighting the colour goes to the texture factor, packed with alpha first (0.25, 1,
    // 0.5, 0), and no material is set. The loop keeps the last texture-factor value set.
    auto calls = Record([&] { graphics->DrawIndexedWithColour(4, 2, colour); });
    bool factor = false;
    for (const auto& call : calls)
        if (call.name == "SetRenderState" && call.args[0] == double(D3DRS_TEXTUREFACTOR))
            factor = call.args[1] == double(PackColorArgb(0.25f, 1.0f, 0.5f, 0.0f));
    EXPECT_TRUE(factor);
    EXPECT_EQ(0, Count(calls, "SetMaterial"));

    graphics->EnableLighting(true);
    // With lighting on, one material carries the colour, and the diffuse source is switched to the
    // material.
    calls = Record([&] { graphics->DrawIndexedWithColour(4, 2, colour); });
    EXPECT_EQ(1, Count(calls, "SetMaterial"));
    for (const auto& call : calls)
        if (call.name == "SetRenderState" && call.args[0] == double(D3DRS_DIFFUSEMATERIALSOURCE)) {
            EXPECT_EQ(D3DMCS_MATERIAL, call.args[1]);
        }
    D3DMATERIAL9 material{};
    g_device->GetMaterial(&material);
    EXPECT_EQ(0.5f, material.Diffuse.g);
    EXPECT_EQ(0.25f, material.Ambient.a);
    graphics->EndFrame();
}

} // namespace
} // namespace gfxtest
