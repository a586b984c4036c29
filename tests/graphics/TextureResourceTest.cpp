// The texture resource types: typing by extension, finding textures by name from a data folder and from a packed
// file, load failures, reloading with references kept, and loading on another thread while frames are drawn.
#include "GraphicsFixture.h"
#include "TextureTestUtil.h"
#include "cTempFolder.h"
#include "framework/cMemoryStream.h"
#include "graphics/directx/cDirectXVertexBuffer.h"
#include "graphics/resource/TextureResources.h"
#include "graphics/resource/cResourceAlphaTexture.h"
#include "graphics/resource/cResourceJIMGTexture.h"
#include "graphics/resource/cResourceJpgTexture.h"
#include "graphics/resource/cResourceTexture.h"
#include "resource_man/cResourceHandle.h"
#include "resource_man/cResourceManager.h"
#include "resource_man/cResourcePack.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

namespace gfxtest {
namespace {

using namespace textest;

// The fixture creates the device and keeps it, then registers the four texture resource types with
// the manager. TearDown destroys all singletons, the manager included, before the device is torn
// down. It also resets the static alpha format that some tests change.
class TextureResourceTest : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        graphics_ = Create();
        cDirectXTexture::SetAlphaImageFormat(cDirectXTexture::kFormatA8R8G8B8);
        manager_ = cResourceManager::Instance();
        RegisterTextureResources();
        RegisterAlphaTextureResources();
        RegisterJimgTextureResources();
        RegisterJpgTextureResources();
    }

    void TearDown() override {
        cSingleton::DestroyAll();
        cDirectXTexture::SetAlphaImageFormat(cDirectXTexture::kFormatA8R8G8B8);
        GraphicsTest::TearDown();
    }

    void WriteFile(const std::string& path, const Bytes& bytes) {
        // Paths are relative to the temporary root. Parent folders are created, and the file is
        // written and closed within the one statement.
        const std::filesystem::path full = root_ / path;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    // One file of each texture type, with sizes that tell them apart.
    void WriteTextureFolder(const std::string& folder) {
        // Each file has a distinct size, so a loaded texture's dimensions show which file it came
        // from.
        WriteFile(folder + "/ui/button.png", FlatPng(0xFF112233, 8, 4));
        WriteFile(folder + "/photo.jpg", FlatJpeg(0xFF808080, 16, 8));
        WriteFile(folder + "/panel.aimg", Aimg(FlatPng(0xFF445566, 4, 4), FlatPng(0xFF7F7F7F, 4, 4)));
        WriteFile(folder + "/mask.jimg", Jimg(FlatJpeg(0xFF808080, 8, 8), GreyJpeg(200, 8, 8)));
        WriteFile(folder + "/tiles.pvr", PvrFile(44, 2, 2, 18, Bytes(16, 0xFF)));
    }

    static cResourceITexture* Find(const std::string& name) {
        // Looks the name up in the manager's static texture table and casts the entry to
        // cResourceITexture.
        return static_cast<cResourceITexture*>(FindInTable(cResourceManager::GetTextureTable(), name));
    }

    static plat::Image Pixels(cResourceITexture* resource) {
        plat::Image image;
        EXPECT_TRUE(plat::ReadTexture(resource->GetTexture()->GetTexture(), 0, image));
        return image;
    }

    // Texture files are found from the current folder.
    cTempFolder folder_{"karvel_textures_", true};
    // Members are initialised in declaration order, so folder_ exists before its Path() is read
    // here.
    const std::filesystem::path root_ = folder_.Path();
    cDirectXGraphics* graphics_ = nullptr;
    cResourceManager* manager_ = nullptr;
};

TEST_F(TextureResourceTest, FilesAreTypedByTheirExtension) {
    const std::map<std::string, std::string> expected = {
        {"gim", "texture"},     {"gtf", "texture"},      {"bmp", "texture"}, {"png", "texture"},
        {"dds", "texture"},     {"tga", "texture"},      {"pvr", "texture"}, {"aimg", "alpha_texture"},
        {"jpg", "jpg_texture"}, {"jimg", "jimg_texture"}};
    // Image extensions map to the plain texture type. aimg, jpg and jimg each have a type of their
    // own.
    for (const auto& [extension, type] : expected)
        EXPECT_EQ(type, manager_->GetTypeForExtension(extension)) << extension;
}

// The flow has four steps. A folder source registers the textures, but nothing loads until a
// handle refers to one. The folder is then saved as a pack and replaced by it. Handles then load
// every texture from the pack.
TEST_F(TextureResourceTest, TexturesAreFoundByNameFromAFolderAndFromAPackedFile) {
    WriteTextureFolder("data");
    manager_->AddSource("data");
    const std::map<std::string, std::string> types = {{"button", "texture"},
                                                      {"photo", "jpg_texture"},
                                                      {"panel", "alpha_texture"},
                                                      {"mask", "jimg_texture"},
                                                      {"tiles", "texture"}};
    for (const auto& [name, type] : types) {
        ASSERT_NE(nullptr, Find(name)) << name;
        EXPECT_EQ(type, Find(name)->GetTypeName()) << name;
        EXPECT_EQ(nullptr, Find(name)->GetTexture()) << name << " was never referenced";
    }
    // The pack stores JPEG and PNG images and the JPEG containers as they are, and compresses the rest.
    EXPECT_FALSE(Find("button")->IsCompressible());
    EXPECT_FALSE(Find("photo")->IsCompressible());
    EXPECT_FALSE(Find("mask")->IsCompressible());
    EXPECT_TRUE(Find("panel")->IsCompressible());
    EXPECT_TRUE(Find("tiles")->IsCompressible());

    cMemoryStream pack;
    // The pack is built in memory and then written as a file under the temporary root.
    manager_->SavePack("data", pack, 0);
    WriteFile("data.pack", Bytes(pack.GetData(), pack.GetData() + pack.GetSize()));
    manager_->RemoveSource("data");
    manager_->AddSource("data.pack");
    std::map<std::string, std::string> methods;
    for (const auto& resource : manager_->FindSource("data.pack")->GetResources())
        methods[resource->GetName()] = resource->GetSource().method;
    EXPECT_EQ((std::map<std::string, std::string>{
                  {"button", ""}, {"mask", ""}, {"panel", "Zlib"}, {"photo", ""}, {"tiles", "Zlib"}}),
              methods);

    const std::map<std::string, std::pair<int, int>> sizes = {
        {"button", {8, 4}}, {"photo", {16, 8}}, {"panel", {4, 4}}, {"mask", {8, 8}}, {"tiles", {2, 2}}};
    // Each handle loads its texture from the pack. The reported resource size must equal the
    // texture's memory size. The handle is destroyed at the end of each iteration.
    for (const auto& [name, size] : sizes) {
        cResourceHandle handle;
        handle.AssignTexture(name);
        ASSERT_TRUE(handle) << name;
        cDirectXTexture* texture = handle.GetAs<cResourceITexture>()->GetTexture();
        ASSERT_NE(nullptr, texture) << name;
        ASSERT_NE(nullptr, texture->GetTexture()) << name;
        EXPECT_EQ(size.first, texture->GetImageWidth()) << name;
        EXPECT_EQ(size.second, texture->GetImageHeight()) << name;
        cResourceInfo info;
        handle.Get()->GetInfo(info);
        EXPECT_EQ(uint32_t(texture->GetMemorySize()), info.size) << name;
    }
    EXPECT_EQ(nullptr, Find("panel")->GetTexture()) << "unloaded with its last handle";
    cResourceHandle panel;
    panel.AssignTexture("panel");
    // The alpha 0x7F comes from the grey 0x7F7F7F image, and the colour 0x445566 from the colour
    // image.
    EXPECT_EQ(0x7F445566u, Pixels(Find("panel")).At(1, 1)) << "the alpha image's grey level";
    panel.Release();

    cResourceHandle missing;
    // An unknown name leaves the handle false.
    missing.AssignTexture("nothing");
    EXPECT_FALSE(missing);
    manager_->RemoveSource("data.pack");
}

TEST_F(TextureResourceTest, BrokenFilesLogTheirNameAndKeepAnEmptyTexture) {
    WriteFile("data/broken.png", Bytes(40, 0x11));
    WriteFile("data/broken_photo.jpg", Bytes(40, 0x22));
    WriteFile("data/broken_mask.jimg", Bytes(40, 0x33));
    manager_->AddSource("data");
    for (const char* name : {"broken", "broken_photo", "broken_mask"}) {
        // The log is cleared so that Logged can only match this file's line.
        log_.clear();
        cResourceHandle handle;
        handle.AssignTexture(name);
        ASSERT_TRUE(handle) << name;
        EXPECT_TRUE(Logged(std::string("Texture ['") + name + "'] loading failed.")) << name;
        ASSERT_NE(nullptr, Find(name)->GetTexture()) << name;
        EXPECT_EQ(nullptr, Find(name)->GetTexture()->GetTexture()) << name;
    }
    manager_->RemoveSource("data");
}

TEST_F(TextureResourceTest, BrokenAlphaTextureStopsTheProgram) {
    WriteFile("data/broken.aimg", Bytes(40, 0x44));
    manager_->AddSource("data");
    // The block runs in a child process. It clears the debug output hook there before loading, and
    // the child must exit with code 1 and print the abort message. The brackets are escaped
    // because the expected text is a regular expression.
    EXPECT_EXIT(
        {
            plat::SetDebugOutputHook(nullptr);
            cResourceHandle handle;
            handle.AssignTexture("broken");
        },
        ::testing::ExitedWithCode(1), "PROGRAM ABORTING! Texture \\['broken' \\] empty.");
    manager_->RemoveSource("data");
}

TEST_F(TextureResourceTest, ReloadKeepsReferencesAndTakesTheNewAlphaFormat) {
    WriteTextureFolder("data");
    manager_->AddSource("data");
    std::vector<cResourceHandle> panels(3);
    for (auto& handle : panels)
        handle.AssignTexture("panel");
    cResourceHandle button;
    button.AssignTexture("button");
    cResourceITexture* panel = Find("panel");
    // Three handles give a reference count of 3.
    ASSERT_EQ(3, panel->GetRefCount());
    EXPECT_EQ(cDirectXTexture::kFormatA8R8G8B8, panel->GetTexture()->GetEngineFormat());

    // The low-quality setting switches images with alpha to DXT3 and reloads what is loaded.
    graphics_->SetHighQualityTextures(false);
    EXPECT_EQ(cDirectXTexture::kFormatDXT3, cDirectXTexture::GetAlphaImageFormat());
    EXPECT_EQ(3, panel->GetRefCount());
    ASSERT_NE(nullptr, panel->GetTexture());
    EXPECT_EQ(cDirectXTexture::kFormatDXT3, panel->GetTexture()->GetEngineFormat());
    EXPECT_EQ(1, Find("button")->GetRefCount());
    EXPECT_EQ(cDirectXTexture::kFormatDXT3, Find("button")->GetTexture()->GetEngineFormat());
    EXPECT_EQ(nullptr, Find("photo")->GetTexture()) << "textures without references stay unloaded";

    // An explicit reload also keeps the references, and a device texture exists afterwards.
    ReloadTextures();
    EXPECT_EQ(3, panel->GetRefCount());
    EXPECT_NE(nullptr, panel->GetTexture()->GetTexture());

    // All handles are released before the source is removed.
    panels.clear();
    button.Release();
    manager_->RemoveSource("data");
}

TEST_F(TextureResourceTest, NoEntryOutlivesTheManager) {
    // The table lives for the whole process; a manager made later must not find the resources of one destroyed.
    WriteTextureFolder("data");
    manager_->AddSource("data");
    cResourceHandle held;
    held.AssignTexture("button");
    ASSERT_FALSE(cResourceManager::GetTextureTable().empty());
    // DestroyAll runs while held is still alive. The table must be empty afterwards, and
    // ReloadTextures then has no entries to visit.
    cSingleton::DestroyAll();
    EXPECT_TRUE(cResourceManager::GetTextureTable().empty());
    ReloadTextures();
}

TEST_F(TextureResourceTest, TexturesLoadOnAnotherThreadWhileFramesAreDrawn) {
    constexpr int kCount = 12;
    for (int i = 0; i < kCount; ++i) {
        // The red channel is i * 20, which is at most 220 for i = 11, so it fits in one byte.
        const uint32_t colour = 0xFF000000u | uint32_t(i * 20) << 16 | 0x40;
        WriteFile("data/loaded" + std::to_string(i) + ".png", FlatPng(colour, 64, 32));
        WriteFile("data/alpha" + std::to_string(i) + ".aimg",
                  Aimg(FlatPng(colour, 32, 32), FlatPng(0xFF000000u | uint32_t(i) * 0x010101u, 32, 32)));
    }
    WriteFile("data/screen.png", FlatPng(0xFF00FF00, 16, 16));
    manager_->AddSource("data");

    cResourceHandle screen;
    screen.AssignTexture("screen");
    struct Vertex {
        float x, y, z;
        uint32_t colour;
        float u, v;
    };
    // A quad spanning x and y from -1 to 1 with UVs from 0 to 1, so the screen texture covers the
    // middle of the frame.
    const Vertex quad[4] = {{-1, 1, 0.5f, 0xFFFFFFFF, 0, 0},
                            {1, 1, 0.5f, 0xFFFFFFFF, 1, 0},
                            {1, -1, 0.5f, 0xFFFFFFFF, 1, 1},
                            {-1, -1, 0.5f, 0xFFFFFFFF, 0, 1}};
    cDirectXVertexBuffer vertices(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1, nullptr, 0);
    vertices.SetData(quad, 4);

    std::vector<cResourceHandle> loaded(2 * kCount);
    std::atomic<bool> done{false};
    // The loader thread assigns 24 handles, one PNG and one aimg per index, while the main thread
    // keeps drawing frames with the screen texture.
    std::thread loader([&] {
        for (int i = 0; i < kCount; ++i) {
            loaded[2 * i].AssignTexture("loaded" + std::to_string(i));
            loaded[2 * i + 1].AssignTexture("alpha" + std::to_string(i));
        }
        done = true;
    });
    int frames = 0;
    // The loop draws until the loader has finished, and always draws at least three frames.
    while (!done || frames < 3) {
        graphics_->BeginFrame();
        vertices.Select();
        graphics_->GetQuadIndexBuffer().Select();
        screen.GetAs<cResourceITexture>()->GetTexture()->Select(0);
        graphics_->DrawIndexed(4, 2);
        graphics_->EndFrame();
        ++frames;
    }
    // Joining before the checks guarantees that every handle has been assigned.
    loader.join();

    plat::Image frame;
    ASSERT_TRUE(plat::ReadBackBuffer(g_device, frame));
    // A green centre pixel shows the frames were drawn with the screen texture while loading went
    // on.
    EXPECT_EQ(0xFF00FF00u, frame.At(frame.width / 2, frame.height / 2));
    for (int i = 0; i < kCount; ++i) {
        const uint32_t colour = 0xFF000000u | uint32_t(i * 20) << 16 | 0x40;
        EXPECT_EQ(colour, Pixels(loaded[2 * i].GetAs<cResourceITexture>()).At(10, 10)) << i;
        // The aimg pixel keeps the colour image's RGB and takes its alpha i from the grey level.
        EXPECT_EQ((colour & 0xFFFFFF) | uint32_t(i) << 24,
                  Pixels(loaded[2 * i + 1].GetAs<cResourceITexture>()).At(5, 5))
            << i;
    }
    // Handles are released before the source is removed.
    loaded.clear();
    screen.Release();
    manager_->RemoveSource("data");
}

} // namespace
} // namespace gfxtest
