// The "scene_resource" type: declared scenes compiled on first reference, packs carrying the compiled bytes,
// unloading, writing, and a damaged pack entry.
#include "SceneTestSupport.h"
#include "cTempFolder.h"

#include "resource_man/cResourceHandle.h"
#include "resource_man/cResourceManager.h"
#include "scene/data/cSceneResource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace scenetest;

namespace {

// Copies the fixture as data/scenes.resource and registers the "scene_resource" type, so the
// manager can build cSceneResource objects from declarations and packs.
class SceneResourceTest : public LogCapture {
protected:
    void SetUp() override {
        LogCapture::SetUp();
        std::filesystem::create_directories(root_ / "data");
        std::filesystem::copy_file(kFixturePath, root_ / "data" / "scenes.resource");
        manager_ = cResourceManager::Instance();
        manager_->RegisterType("scene_resource", cSceneResource::Create);
    }
    void TearDown() override {
        // Both sources are removed, because a test may have added either or both.
        for (const char* source : {"data", "scenes.pack"})
            manager_->RemoveSource(source);
        LogCapture::TearDown();
    }

    // Saves everything under "data" as a pack in memory and returns its bytes, so tests can search
    // them, damage them and write them to a file.
    std::vector<uint8_t> SavePack() {
        cMemoryStream pack;
        manager_->SavePack("data", pack, 2); // stored, so the entry's bytes can be found and damaged
        return std::vector<uint8_t>(pack.GetData(), pack.GetData() + pack.GetSize());
    }
    void WritePackFile(const std::vector<uint8_t>& bytes) {
        std::ofstream(root_ / "scenes.pack", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    // Sources are named from the current folder.
    cTempFolder folder_{"karvel_scene_", true};
    const std::filesystem::path root_ = folder_.Path();
    cResourceManager* manager_ = nullptr;
};

TEST_F(SceneResourceTest, DeclaredSceneCompilesOnFirstReferenceAndUnloads) {
    manager_->AddSource("data");
    // The scene table holds an entry for every declared scene as soon as the source is added,
    // before anything is compiled.
    cResource* resource = FindInTable(cResourceManager::GetSceneTable(), "test_scene");
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(resource->GetTypeName(), "scene_resource");
    auto* scene = static_cast<cSceneResource*>(resource);
    EXPECT_EQ(scene->GetData(), nullptr);
    // Until a handle references the scene it has no data, so a path search finds nothing.
    EXPECT_EQ(scene->FindNode("test_scene"), nullptr);
    {
        cResourceHandle handle;
        // Assigning the first handle compiles the declared scene.
        AssignSceneByName(handle, "test_scene");
        ASSERT_EQ(handle.Get(), resource);
        ASSERT_NE(scene->GetData(), nullptr);
        const cSceneNode* knob = scene->FindNode("test_scene/door/knob");
        ASSERT_NE(knob, nullptr);
        EXPECT_EQ(knob->scene, scene->GetData());
        EXPECT_EQ(scene->GetRoot(), &scene->GetData()->nodes[0]);
        // The compiled data written back must match the golden file byte for byte.
        EXPECT_EQ(WriteBytes(*scene->GetData()), ReadFileBytes(kGoldenPath));
    }
    // The declaration file is still there to compile from: the last release frees the data.
    EXPECT_EQ(scene->GetData(), nullptr);

    cResourceHandle missing;
    // An undeclared name leaves the handle empty.
    missing.AssignScene("no_such_scene");
    EXPECT_FALSE(missing);
}

TEST_F(SceneResourceTest, PackCarriesTheCompiledScene) {
    manager_->AddSource("data");
    const std::vector<uint8_t> pack = SavePack();
    const std::vector<uint8_t> golden = ReadFileBytes(kGoldenPath);
    // The pack is saved stored, so the golden compiled bytes appear in it verbatim.
    EXPECT_NE(std::search(pack.begin(), pack.end(), golden.begin(), golden.end()), pack.end());
    // The declaration source is removed, so the scene below can only come from the pack.
    manager_->RemoveSource("data");

    WritePackFile(pack);
    manager_->AddSource("scenes.pack");
    cResourceHandle handle;
    handle.AssignScene("test_scene");
    ASSERT_TRUE(handle);
    auto* scene = handle.GetAs<cSceneResource>();
    // A scene loaded from a pack has no file path of its own; its bytes come from the pack stream.
    EXPECT_TRUE(scene->GetSource().path.empty());
    ASSERT_NE(scene->GetData(), nullptr);
    EXPECT_EQ(WriteBytes(*scene->GetData()), golden);
    EXPECT_NE(scene->FindNode("test_scene/ok"), nullptr);
    // Reassigning the handle moves it to another scene; the empty scene compiles to just its root
    // node.
    handle.AssignScene("empty_scene");
    ASSERT_TRUE(handle);
    EXPECT_EQ(handle.GetAs<cSceneResource>()->GetData()->nodes.size(), 1u);
}

TEST_F(SceneResourceTest, DamagedPackEntryLoadsNothing) {
    manager_->AddSource("data");
    std::vector<uint8_t> pack = SavePack();
    manager_->RemoveSource("data");
    const std::vector<uint8_t> golden = ReadFileBytes(kGoldenPath);
    auto at = std::search(pack.begin(), pack.end(), golden.begin(), golden.end());
    ASSERT_NE(at, pack.end());
    // at points at the compiled scene inside the pack. Header bytes 16 to 23 are the nodes
    // section's (offset, count), so byte 20 is the low byte of the node count.
    at[16 + 4] = 0xFF; // node count: far more nodes than the entry holds
    WritePackFile(pack);
    manager_->AddSource("scenes.pack");

    log.clear();
    cResourceHandle handle;
    handle.AssignScene("test_scene");
    ASSERT_TRUE(handle); // referenced all the same, as every failed load
    EXPECT_EQ(handle.GetAs<cSceneResource>()->GetData(), nullptr);
    EXPECT_EQ(handle.GetAs<cSceneResource>()->FindNode("test_scene/door"), nullptr);
    // The failed load must also leave a line in the log.
    EXPECT_FALSE(log.empty());
}

TEST(SceneResource, UnloadKeepsDataThatCannotBeLoadedAgain) {
    auto document = LoadFixture();
    const XmlNode& element = *FindResource(*document, "test_scene");

    // With a default source the resource has no path or stream to compile from again. Unload
    // therefore reports success but keeps the data.
    cSceneResource orphan("test_scene", cResourceSource());
    orphan.LoadFromXml(element);
    ASSERT_NE(orphan.GetData(), nullptr);
    EXPECT_TRUE(orphan.Unload());
    EXPECT_NE(orphan.GetData(), nullptr);
    // Without a stream or path, writing gives the compiled form of the data held.
    cMemoryStream written;
    orphan.WriteToStream(written);
    EXPECT_EQ(std::vector<uint8_t>(written.GetData(), written.GetData() + written.GetSize()),
              ReadFileBytes(kGoldenPath));

    // The same scene with a declaration path and the flag set can be compiled again, so unloading
    // frees its data.
    cSceneResource declared("test_scene", cResourceSource(cSharedPtr<cStream>(), kFixturePath, "", true));
    declared.LoadFromXml(element);
    EXPECT_TRUE(declared.Unload());
    EXPECT_EQ(declared.GetData(), nullptr);
}

TEST(SceneResource, WithoutDataWritesTheSourceBytes) {
    const std::vector<uint8_t> golden = ReadFileBytes(kGoldenPath);
    // The stream holds the golden bytes and is handed to the resource's source, which is built
    // around it.
    auto* bytes = new cMemoryStream;
    bytes->Write(golden.data(), uint32_t(golden.size()));
    cSceneResource scene("packed", cResourceSource(cSharedPtr<cStream>(bytes), "", "", false));
    cMemoryStream written;
    // Nothing has been loaded yet, so writing copies the source stream's bytes unchanged.
    scene.WriteToStream(written);
    EXPECT_EQ(std::vector<uint8_t>(written.GetData(), written.GetData() + written.GetSize()), golden);
    // Loading afterwards parses those same bytes into searchable nodes.
    ASSERT_TRUE(scene.Load());
    EXPECT_NE(scene.FindNode("test_scene/door/knob"), nullptr);
}

} // namespace
