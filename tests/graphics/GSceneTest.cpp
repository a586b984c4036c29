// Binary 3D scenes: reading with every reference checked, the resource, and the
// big-endian converter.
#include "GSceneFixtures.h"
#include "GraphicsFixture.h"

#include "cByteOrderScope.h"
#include "framework/cMemoryStream.h"
#include "graphics/directx/cDirectXIndexBuffer.h"
#include "graphics/directx/cDirectXVertexBuffer.h"
#include "graphics/mesh/GSceneFile.h"
#include "graphics/mesh/cGSceneData.h"
#include "graphics/resource/cResourceGScene.h"
#include "resource_man/cResourceHandle.h"
#include "resource_man/cResourceManager.h"

#include <cstring>
#include <functional>

namespace gscenetest {
namespace {

// The copy is rewound to byte 0, so a reader starts at the top.
cMemoryStream StreamOf(const std::vector<uint8_t>& bytes) {
    cMemoryStream stream;
    stream.Write(bytes.data(), uint32_t(bytes.size()));
    stream.Seek(0, cStream::kSeekBegin);
    return stream;
}

// All bytes written, from the start of the buffer.
std::vector<uint8_t> BytesOf(cMemoryStream& stream) {
    return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetSize());
}

// Reads the 32-bit word at byte offset at in little-endian order, while Be32 reads it big-endian.
// When Le32 of one file equals Be32 of the other, the word was reversed.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
uint32_t Be32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | uint32_t(b[at + 3]);
}

class GSceneTest : public gfxtest::GraphicsTest {
protected:
    // Every test here gets a created device before it reads a scene.
    void SetUp() override {
        GraphicsTest::SetUp();
        Create();
    }

    // A failed Read gives nullptr, which the damage tests compare against.
    std::unique_ptr<cGSceneData> Load(const std::vector<uint8_t>& bytes) {
        cMemoryStream stream = StreamOf(bytes);
        auto data = std::make_unique<cGSceneData>();
        if (!data->Read(stream))
            return nullptr;
        return data;
    }
};

TEST_F(GSceneTest, RoundTripKeepsEveryRecordAndBuffer) {
    const std::vector<uint8_t> bytes = WriteGScene(BuildTestScene());
    std::unique_ptr<cGSceneData> data = Load(bytes);
    ASSERT_TRUE(data);

    // Writing what was read gives the same file, byte for byte: every section,
    // table and buffer came through.
    EXPECT_EQ(bytes, WriteGScene(ContentOf(*data)));

    const cGSceneMesh* quad = data->FindMesh("quad");
    const cGSceneMesh* skin = data->FindMesh("skin");
    ASSERT_TRUE(quad && skin && data->FindMesh("morph") && data->FindMesh("flip") && data->FindMesh("dummy"));
    // Records found by name point back to the data that owns them.
    EXPECT_EQ(data.get(), quad->owner);
    EXPECT_STREQ("quad", data->GetString(quad->name));
    const cGScenePart& part = data->GetSections().parts[quad->parts.first];
    ASSERT_EQ(2u, part.textureNames.Count());
    // The quad's part takes names {0, 2}, so first + 1 is "tex_b".
    EXPECT_STREQ("tex_b", data->GetString(data->GetSections().textureNames[part.textureNames.first + 1]));
    EXPECT_EQ(kGSceneMeshSkin, skin->type);
    EXPECT_EQ(data.get(), data->FindObjectClip("move")->owner);
    EXPECT_EQ(0x55u, data->FindCollisionPart("hit")->unread);
    EXPECT_EQ(nullptr, data->FindMesh("missing"));
    // A string index beyond the blob gives an empty string rather than a failure.
    EXPECT_STREQ("", data->GetString(100000));

    // Buffers: the FVF buffer and the declared skin buffer with their strides and
    // counts.
    ASSERT_EQ(2u, data->GetVertexBufferCount());
    EXPECT_EQ(int32_t(kPlainFvf), data->GetVertexBuffer(0)->GetFvf());
    EXPECT_EQ(36, data->GetVertexBuffer(0)->GetStride());
    // The declared skin buffer reports kDeclaration instead of a code; its stride of 48 is
    // sizeof(SkinVertex).
    EXPECT_EQ(cDirectXVertexBuffer::kDeclaration, data->GetVertexBuffer(1)->GetFvf());
    EXPECT_EQ(48, data->GetVertexBuffer(1)->GetStride());
    EXPECT_EQ(7u, data->GetVertexBuffer(1)->GetCount());
    EXPECT_EQ(12u, data->GetIndexBuffer(1)->GetCount());
    // Index 2 is past the two buffers.
    EXPECT_EQ(nullptr, data->GetVertexBuffer(2));
}

TEST_F(GSceneTest, EmptyFileLoadsWithEmptyMapsAndTablesReadFromTheBase) {
    GSceneContent content;
    // No blob and no sections: the trailing tables lie at the base, the data
    // right behind them.
    const std::vector<PlainVertex> vertices = {{1, 2, 3, 0, 0, -1, 0xFF00FF00, 0.5f, 0.25f}};
    content.vertexBuffers.push_back({kPlainFvf, {0, 0}, 1});
    content.vertexData.push_back(VertexBytes(vertices));
    std::unique_ptr<cGSceneData> data = Load(WriteGScene(content));
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->GetMeshMap().empty());
    EXPECT_TRUE(data->GetObjectClipMap().empty());
    EXPECT_TRUE(data->GetCollisionPartMap().empty());
    cDirectXVertexBuffer* buffer = data->GetVertexBuffer(0);
    ASSERT_TRUE(buffer);
    const uint8_t* bits = buffer->Lock(0, 0);
    ASSERT_TRUE(bits);
    EXPECT_EQ(0, std::memcmp(bits, vertices.data(), sizeof(PlainVertex)));
    buffer->Unlock();
}

TEST_F(GSceneTest, TheLaterOfTwoMeshesOfOneNameIsFound) {
    GSceneContent content = BuildTestScene();
    // A copy of the quad appended under the name "morph": the lookup returns this later record,
    // the last mesh.
    cGSceneMesh second = content.sections.meshes[0];
    second.name = content.Name("morph");
    content.sections.meshes.push_back(second);
    std::unique_ptr<cGSceneData> data = Load(WriteGScene(content));
    ASSERT_TRUE(data);
    EXPECT_EQ(&data->GetSections().meshes.back(), data->FindMesh("morph"));
}

// Every way a file can lie about its records fails its load with a log line.
TEST_F(GSceneTest, DamagedRecordsFailTheLoad) {
    using Mutation = std::function<void(GSceneContent&)>;
    const struct {
        const char* what;
        Mutation mutate;
    } cases[] = {
        {"mesh name", [](GSceneContent& c) { c.sections.meshes[0].name = 999; }},
        {"part range", [](GSceneContent& c) { c.sections.meshes[0].parts.end = 99; }},
        {"reversed range",
         [](GSceneContent& c) {
             // A range whose first, 1, lies past its end, 0.
             c.sections.meshes[0].parts = {1, 0};
         }},
        {"vertex buffer index", [](GSceneContent& c) { c.sections.meshes[0].vertexBuffer = 5; }},
        {"vertex range", [](GSceneContent& c) { c.sections.meshes[0].vertices.end = 13; }},
        {"index buffer index", [](GSceneContent& c) { c.sections.meshes[0].indexBuffer = 2; }},
        {"index range", [](GSceneContent& c) { c.sections.meshes[0].indices.end = 19; }},
        {"draw range outside the mesh", [](GSceneContent& c) { c.sections.parts[0].primitiveCount = 3; }},
        {"index value past the vertices", [](GSceneContent& c) { c.indexData[0][4] = 4; }},
        {"texture name", [](GSceneContent& c) { c.sections.textureNames[1] = 77; }},
        {"address modes", [](GSceneContent& c) { c.sections.parts[0].addressModes.end = 9; }},
        {"clip name", [](GSceneContent& c) { c.sections.meshClips[0].name = 500; }},
        {"object clip keys", [](GSceneContent& c) { c.sections.objectClips[0].colours.end = 40; }},
        {"collision points", [](GSceneContent& c) { c.sections.collisionParts[0].points.first = 90; }},
        {"morph set", [](GSceneContent& c) { c.sections.meshes[2].typeIndex = 3; }},
        {"morph element", [](GSceneContent& c) { c.sections.morphChannels[0].element = 11; }},
        {"morph key ranges", [](GSceneContent& c) { c.sections.morphChannels[1].firstKeyRange = 3; }},
        {"morph values", [](GSceneContent& c) { c.sections.morphKeyRanges[2].end = 50; }},
        {"morph values past the vertices",
         [](GSceneContent& c) {
             // Five positions for a mesh of four vertices.
             c.sections.morphKeyRanges[0] = {0, 5};
         }},
        {"flip-book index", [](GSceneContent& c) { c.sections.meshes[3].typeIndex = 1; }},
        {"flip-book without columns", [](GSceneContent& c) { c.sections.flipbooks[0].columns = 0; }},
        {"skin index", [](GSceneContent& c) { c.sections.meshes[4].typeIndex = 1; }},
        {"bone range", [](GSceneContent& c) { c.sections.skins[0].bones.end = 3; }},
        {"bone name", [](GSceneContent& c) { c.sections.bones[1].name = 300; }},
        {"influence past the vertices", [](GSceneContent& c) { c.sections.influences[7].vertex = 7; }},
        {"node children", [](GSceneContent& c) { c.sections.nodes[1].children.end = 4; }},
        {"node cycle",
         [](GSceneContent& c) {
             // The tip's children now include the child, closing the loop child → tip → child.
             c.sections.nodes[2].children = {1, 2};
         }},
        {"node shared by two parents",
         [](GSceneContent& c) {
             // The child becomes a root while it is still the root's child.
             c.sections.skins[0].roots = {0, 2};
         }},
        {"skin channel fewer keys than the mesh", [](GSceneContent& c) { c.sections.skinChannels[1].rotations.end--; }},
        {"skin channel values", [](GSceneContent& c) { c.sections.skinChannels[1].scales.end = 60; }},
        {"element range", [](GSceneContent& c) { c.vertexBuffers[1].elements.end = 7; }},
        {"open declaration", [](GSceneContent& c) { c.elements.back() = c.elements.front(); }},
        {"no layout", [](GSceneContent& c) { c.vertexBuffers[0].fvf = 0xFFFFFFFFu; }},
        {"vertex data past the file", [](GSceneContent& c) { c.vertexBuffers[1].vertexCount = 1000000; }},
        {"index data past the file", [](GSceneContent& c) { c.indexCounts[1] = 0x7FFFFFFF; }},
    };
    // Each case damages one field of a fresh scene and writes the file anew, so everything else
    // stays consistent. Clearing log_ first limits Logged to this case.
    for (const auto& test : cases) {
        GSceneContent content = BuildTestScene();
        test.mutate(content);
        log_.clear();
        EXPECT_EQ(nullptr, Load(WriteGScene(content))) << test.what;
        EXPECT_TRUE(Logged("Error")) << test.what;
    }
}

// Damage to the layout itself: truncation, sections and strings outside the
// data.
TEST_F(GSceneTest, DamagedLayoutFailsTheLoad) {
    const std::vector<uint8_t> good = WriteGScene(BuildTestScene());
    using Patch = std::function<void(std::vector<uint8_t>&)>;
    // Stores v little-endian at byte offset at, the order the file is written in.
    auto put = [](std::vector<uint8_t>& b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = uint8_t(v >> (8 * i));
    };
    // Bytes 8 to 11 hold the blob size. The blob starts at byte 220 and the sections follow it,
    // which is where the two string cases write.
    const uint32_t blobSize = Le32(good, 8);
    const struct {
        const char* what;
        Patch patch;
    } cases[] = {
        {"shorter than the header", [](std::vector<uint8_t>& b) { b.resize(100); }},
        {"cut in the sections", [](std::vector<uint8_t>& b) { b.resize(400); }},
        {"cut in the index data", [](std::vector<uint8_t>& b) { b.pop_back(); }},
        {"blob outside", [&](std::vector<uint8_t>& b) { put(b, 4, 0x7FFFFFF0); }},
        {"section offset outside", [&](std::vector<uint8_t>& b) { put(b, 12 + 8 * kGSceneMeshes, 0xFFFFFF00); }},
        {"huge count", [&](std::vector<uint8_t>& b) { put(b, 16 + 8 * kGSceneNodes, 0x40000000); }},
        {"table outside", [&](std::vector<uint8_t>& b) { put(b, 188, 0x10000); }},
        {"string offset outside the blob", [&](std::vector<uint8_t>& b) { put(b, 220 + blobSize, blobSize); }},
        {"string without its end", [&](std::vector<uint8_t>& b) { b[220 + blobSize - 1] = 'x'; }},
    };
    // Each patch is applied to a fresh copy of the good file.
    for (const auto& test : cases) {
        std::vector<uint8_t> bytes = good;
        test.patch(bytes);
        log_.clear();
        EXPECT_EQ(nullptr, Load(bytes)) << test.what;
        EXPECT_TRUE(Logged("Error")) << test.what;
    }
}

// Values that carry a meaning stay valid: a static mesh's index by type, a
// node's bone past the bone count.
TEST_F(GSceneTest, MeaningfulOutOfRangeValuesLoad) {
    // 12345 as a static mesh's type index and the tip's bone 7, against a skin of two bones, must
    // both load.
    const GSceneContent content = BuildTestScene();
    ASSERT_EQ(12345u, content.sections.meshes[0].typeIndex);
    ASSERT_GE(content.sections.nodes[2].bone, content.sections.skins[0].bones.Count());
    EXPECT_TRUE(Load(WriteGScene(content)));
}

TEST_F(GSceneTest, ResourceLoadsByNameAndKeepsItsDataWhenTheFileGoesBad) {
    // The manager exists before the resource enters its table.
    cResourceManager::Instance();
    std::vector<uint8_t> bytes = WriteGScene(BuildTestScene());
    // The raw pointer is kept so the test can cut the stream after the shared pointer holds it.
    auto stream = new cMemoryStream(StreamOf(bytes));
    cSharedPtr<cStream> shared(stream);
    cResourceGScene resource("scene", cResourceSource(shared, "", "", false));
    resource.AddToTable();
    cResourceHandle handle;
    handle.Assign("scene");
    // A handle assigned by name finds the resource just added to the table.
    ASSERT_EQ(&resource, handle.Get());
    const cGSceneData* first = resource.GetData();
    ASSERT_TRUE(first && first->FindMesh("quad"));

    // A damaged file: the load fails with a log line and the data held so far
    // stays.
    stream->Resize(300);
    log_.clear();
    // The stream now holds 300 bytes. The load fails, and the data pointer from before stays the
    // same.
    EXPECT_FALSE(resource.Load());
    EXPECT_TRUE(Logged("gscene scene is damaged"));
    EXPECT_EQ(first, resource.GetData());

    handle.Release();
    // Releasing the handle drops the data.
    EXPECT_EQ(nullptr, resource.GetData());
    resource.RemoveFromTable();
    EXPECT_EQ(nullptr, FindInTable(cResourceManager::GetGSceneTable(), "scene"));
}

TEST_F(GSceneTest, ResourceWritesTheConvertedFileForBigEndianPacks) {
    const std::vector<uint8_t> bytes = WriteGScene(BuildTestScene());
    cSharedPtr<cStream> shared(new cMemoryStream(StreamOf(bytes)));
    cResourceGScene resource("scene", cResourceSource(shared, "", "", false));

    cMemoryStream plain;
    // In the current byte order the resource writes its file unchanged.
    resource.WriteToStream(plain);
    EXPECT_EQ(bytes, BytesOf(plain));

    // Under big-endian order the resource writes what ConvertGScene makes of the same bytes.
    cByteOrderScope bigEndian(true);
    cMemoryStream converted, expected;
    resource.WriteToStream(converted);
    bigEndian.Restore();
    cMemoryStream input = StreamOf(bytes);
    ASSERT_TRUE(ConvertGScene(input, expected));
    EXPECT_EQ(BytesOf(expected), BytesOf(converted));
}

// The converted file, read field by field against the original.
TEST_F(GSceneTest, ConverterReversesEveryFieldButOwnersAndElementBytes) {
    const GSceneContent content = [] {
        GSceneContent c = BuildTestScene();
        // A nonzero owner value shows that the owner words are copied without reversal.
        c.ownerPlaceholder = 0x11223344;
        return c;
    }();
    const std::vector<uint8_t> le = WriteGScene(content);
    cMemoryStream input = StreamOf(le), output;
    ASSERT_TRUE(ConvertGScene(input, output));
    const std::vector<uint8_t> be = BytesOf(output);
    const uint32_t bones = uint32_t(content.sections.bones.size());
    // Each bone record loses 16 bytes, so two bones make the converted file 32 bytes shorter.
    ASSERT_EQ(le.size() - 16 * bones, be.size());

    // Every header word is reversed.
    for (size_t at = 0; at < kGSceneHeaderSize; at += 4)
        ASSERT_EQ(Le32(le, at), Be32(be, at)) << at;
    const uint32_t blobSize = Le32(le, 8);
    // The string blob at byte 220 is copied byte for byte.
    ASSERT_TRUE(std::equal(le.begin() + 220, le.begin() + 220 + blobSize, be.begin() + 220));

    // Sections follow each other in both files; only the bones shrink.
    size_t l = 220 + blobSize, b = l;
    // Counts sit at 16 + 8 × section in the header. Records of one section follow each other, with
    // l walking the input and b the output.
    for (int section = 0; section < kGSceneSectionCount; ++section) {
        const uint32_t count = Le32(le, 16 + 8 * section), size = kGSceneRecordSizes[section];
        for (uint32_t r = 0; r < count; ++r, l += size) {
            // Shorts are 2 bytes each, and their two bytes swap.
            if (section == kGSceneShorts) {
                EXPECT_EQ(le[l], be[b + 1]);
                EXPECT_EQ(le[l + 1], be[b]);
                b += 2;
                continue;
            }
            // Bones: three words reversed, then a 4 × 4 matrix at offset 12 of which only the
            // first three columns of each row are written, 48 bytes instead of 64.
            if (section == kGSceneBones) {
                for (int w = 0; w < 3; ++w, b += 4)
                    EXPECT_EQ(Le32(le, l + 4 * w), Be32(be, b));
                for (int row = 0; row < 4; ++row)
                    for (int column = 0; column < 3; ++column, b += 4)
                        EXPECT_EQ(Le32(le, l + 12 + 16 * row + 4 * column), Be32(be, b));
                continue;
            }
            // The first 4 bytes of meshes and object clips, and the first 8 of collision parts,
            // are copied as they are; every later word is reversed.
            const size_t kept = section == kGSceneMeshes || section == kGSceneObjectClips ? 4
                                : section == kGSceneCollisionParts                        ? 8
                                                                                          : 0;
            EXPECT_TRUE(std::equal(le.begin() + l, le.begin() + l + kept, be.begin() + b)) << section;
            for (size_t w = kept; w < size; w += 4)
                EXPECT_EQ(Le32(le, l + w), Be32(be, b + w)) << section << " record " << r;
            b += size;
        }
    }
    // Tables: buffer records and index counts reversed; elements keep their four
    // byte fields.
    for (uint32_t w = 0; w < 4 * content.vertexBuffers.size() + content.indexCounts.size(); ++w, l += 4, b += 4)
        EXPECT_EQ(Le32(le, l), Be32(be, b));
    // Each 8-byte element: two 2-byte fields with their bytes swapped, then four single bytes
    // copied.
    for (size_t e = 0; e < content.elements.size(); ++e, l += 8, b += 8) {
        EXPECT_EQ(le[l], be[b + 1]);
        EXPECT_EQ(le[l + 2], be[b + 3]);
        EXPECT_TRUE(std::equal(le.begin() + l + 4, le.begin() + l + 8, be.begin() + b + 4));
    }
    // The skinned vertices: floats reversed, the four blend index bytes as they
    // were.
    l += content.vertexData[0].size();
    b += content.vertexData[0].size();
    const size_t skinVertex = sizeof(SkinVertex);
    for (size_t v = 0; v < content.vertexBuffers[1].vertexCount; ++v)
        for (size_t at = 0; at < skinVertex; at += 4) {
            const size_t ll = l + v * skinVertex + at, bb = b + v * skinVertex + at;
            // The four blend index bytes at offset 24 stay in their order.
            if (at == offsetof(SkinVertex, bones))
                EXPECT_EQ(Le32(le, ll), Le32(be, bb));
            else
                EXPECT_EQ(Le32(le, ll), Be32(be, bb)) << v << " " << at;
        }
    l += content.vertexData[1].size();
    b += content.vertexData[1].size();
    // What remains is 16-bit index data, each value with its two bytes swapped.
    for (; l < le.size(); l += 2, b += 2)
        EXPECT_EQ(uint32_t(le[l]) | uint32_t(le[l + 1]) << 8, uint32_t(be[b]) << 8 | be[b + 1]);
}

// XYZ, DIFFUSE and TEX2 give 12 + 4 + 16 = 32 bytes per vertex, so the colour word sits at offset
// 12.
TEST_F(GSceneTest, ConverterSwapsFvfVerticesByTheirLayout) {
    // Position, colour and two coordinate sets: 12 + 8 + 8 bytes of each 32-byte
    // vertex reversed, the colour not.
    struct Vertex {
        float x, y, z;
        uint32_t colour;
        float u0, v0, u1, v1;
    };
    GSceneContent content;
    content.elements = {D3DDECL_END()}; // only the closing element: the FVF code decides
    content.vertexBuffers.push_back({D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX2, {0, 1}, 2});
    content.vertexData.push_back(
        VertexBytes(std::vector<Vertex>{{1, 2, 3, 0x11223344, 4, 5, 6, 7}, {8, 9, 10, 0xAABBCCDD, 11, 12, 13, 14}}));
    const std::vector<uint8_t> le = WriteGScene(content);
    cMemoryStream input = StreamOf(le), output;
    ASSERT_TRUE(ConvertGScene(input, output));
    const std::vector<uint8_t> be = BytesOf(output);
    ASSERT_EQ(le.size(), be.size());
    // With no index data, the two 32-byte vertices (64 bytes) end the file.
    const size_t data = le.size() - 64;
    for (size_t at = data; at < le.size(); at += 4) {
        if ((at - data) % 32 == 12)
            EXPECT_EQ(Le32(le, at), Le32(be, at));
        else
            EXPECT_EQ(Le32(le, at), Be32(be, at)) << at - data;
    }
}

TEST_F(GSceneTest, ConverterWritesNothingForADamagedFile) {
    std::vector<uint8_t> bytes = WriteGScene(BuildTestScene());
    // Cutting 3 bytes leaves the index data short.
    bytes.resize(bytes.size() - 3);
    cMemoryStream input = StreamOf(bytes), output;
    EXPECT_FALSE(ConvertGScene(input, output));
    // The failed conversion leaves the output without a single byte.
    EXPECT_EQ(0u, output.GetSize());
    EXPECT_TRUE(Logged("index data"));
}

} // namespace
} // namespace gscenetest
