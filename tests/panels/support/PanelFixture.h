// The panel tests' fixture: the software device on a 1024 x 768 screen, the demo data's meshes, particles,
// sounds and texts, the game's screen camera, the "inventory" object type, and frames read back for golden
// comparison.
#pragma once

#include "MenuFixture.h"

#include "GoldenFrame.h"
#include "framework/cInputManager.h"
#include "graphics/cCamera.h"
#include "particles/cResourceEmitter.h"
#include "particles/cResourceParticle.h"
#include "platform/Random.h"
#include "scene/core/GameObjectUtils.h"
#include "sound/cSoundChannel.h"
#include "sound/cSoundManager.h"
#include "sound/cSoundPlayer.h"
#include "sound/cSoundResource.h"
#include "sources/panels/cInventorySlot.h"

#include <cstring>

namespace paneltest {

class PanelTest : public menutest::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // Particles and the game's random choices repeat from test to test.
        plat::SeedRand(2024);
        cSoundManager::SetThreadEnabled(false);
        cSoundManager::Instance();
        graphics = CreateDevice(1920, 1080);
        g_shadersEnabled = false;
        RegisterParticleResources();
        RegisterEmitterResources();
        RegisterSoundResources();
        UseDemoData();
        // The game's screen camera: 1024 x 768, y up, seen from z -1800; particles need it current.
        cCamera& camera = scene->GetDefaultCamera()->camera;
        camera.SetOrtho(0.5f, -0.5f, 1024, 768, 1, 2000);
        cMatrix view;
        view.InitTranslation({0, 0, -1800});
        camera.SetViewMatrix(view);
        graphics->SetCurrentCamera(&camera);
        // The tests aim the pick ray themselves.
        scene->GetDefaultCamera()->pickRay = false;
        scene->factory.Register("inventory", cObjectFactory::Create<cInventorySlot>);
        input = cInputManager::Instance();
    }

    void TearDown() override {
        // Objects hold sounds and meshes: they go first.
        std::vector<cGameObject*>& children = scene->root.node.children;
        while (!children.empty())
            delete children.back();
        scene->defaultCamera = nullptr;
        cSoundPlayer::Instance()->ReleaseSounds();
        MenuTest::TearDown();
        cSoundManager::SetThreadEnabled(true);
    }

    // The names of the sounds started since the last call.
    std::vector<std::string> TakeSounds() {
        std::vector<std::string> names;
        const std::vector<cSoundChannel*>& channels = cSoundPlayer::Instance()->GetSounds();
        for (size_t i = soundsSeen_; i < channels.size(); ++i)
            names.push_back(channels[i]->GetResource() ? channels[i]->GetResource()->GetName() : "?");
        soundsSeen_ = channels.size();
        return names;
    }

    // Declares scene resources (the inner XML of a "resources" element) in a data folder of their own.
    void DeclareScenes(const std::string& resources) {
        const std::filesystem::path data = dir / ("panel_scenes" + std::to_string(++sceneFolders_));
        std::filesystem::create_directory(data);
        std::ofstream(data / "fixtures.resource")
            << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<resources>" << resources << "</resources>\n";
        cResourceManager::Instance()->AddSource(data.string());
    }

    // A scene resource of the demo (or declared by UseScenes) built into a new object under the camera.
    cGameObject* BuildScene(const std::string& name) {
        cResourceHandle handle;
        handle.AssignScene(name);
        EXPECT_TRUE(handle) << name;
        auto* object = new cGameObject(name, scene->GetDefaultCamera());
        EXPECT_TRUE(LoadFromSceneRoot(object, handle));
        scene->RefreshObject(object);
        return object;
    }

    // The mouse at a screen point (y up): the pick ray straight into the screen, and the buttons' states of this
    // frame (left, right).
    void Mouse(float x, float y, bool left = false, bool right = false) {
        scene->pickRay = {{x, y, -1800.0f}, {0.0f, 0.0f, 4000.0f}};
        uint8_t keys[256] = {};
        std::memcpy(keys, keys_, sizeof(keys));
        const uint8_t buttons[4] = {uint8_t(left), uint8_t(right), 0, 0};
        input->InjectFrame(keys, buttons, 0.0f, 0.0f, x, 768.0f - y);
    }
    void Key(int code, bool down) { keys_[code] = down ? 0x80 : 0; }

    // Draws the scene over black and reads the frame back.
    plat::Image Render() {
        graphics->BeginFrame();
        graphics->ClearTarget(0xFF000000u);
        scene->Render();
        plat::Image frame;
        EXPECT_TRUE(plat::ReadBackBuffer(g_device, frame));
        graphics->EndFrame();
        return frame;
    }
    static void ExpectGolden(const std::string& name, const plat::Image& frame) {
        testsupport::ExpectGoldenFrame(std::string(KARVEL_TEST_DIR) + "/golden", name, frame);
    }

    cDirectXGraphics* graphics = nullptr;
    cInputManager* input = nullptr;

private:
    uint8_t keys_[256] = {};
    int sceneFolders_ = 0;
    size_t soundsSeen_ = 0;
};

} // namespace paneltest
