// The engine menus drawn from the demo data through the scene manager on the software device: the main menu
// greeting its player, the options menu and the profile menu with three players, each compared with a golden
// frame.
#include "MenuFixture.h"

#include "GoldenFrame.h"
#include "graphics/cCamera.h"
#include "scene/menus/cGameMainMenu.h"
#include "scene/menus/cOptionsMenu.h"
#include "scene/menus/cProfileMenu.h"

using namespace menutest;

namespace {

class MenuGoldenTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        graphics = CreateDevice(1920, 1080);
        // The fixed-function path, as on a device without shaders.
        g_shadersEnabled = false;
        UseDemoData();
        // The game's screen camera: 1024 x 768, y up, seen from z -1800.
        cCamera& camera = scene->GetDefaultCamera()->camera;
        camera.SetOrtho(0.5f, -0.5f, 1024, 768, 1, 2000);
        cMatrix view;
        view.InitTranslation({0, 0, -1800});
        camera.SetViewMatrix(view);
        AddProfiles({u"Ann", u"Bob", u"Cid"}, u"Bob");
        settings = cSettings::Instance();
        settings->SetTextValue("app_visible", "true");
        settings->SetTextValue("app_enabled", "true");
        menu = new cGameMainMenu();
        scene->Update(0.0f);
    }

    // Runs a second of frames, then draws one.
    void ExpectFrame(const std::string& name) {
        for (int i = 0; i < 20; ++i)
            scene->Update(0.05f);
        graphics->BeginFrame();
        scene->Render();
        plat::Image frame;
        ASSERT_TRUE(plat::ReadBackBuffer(g_device, frame));
        graphics->EndFrame();
        testsupport::ExpectGoldenFrame(std::string(KARVEL_TEST_DIR) + "/golden", name, frame);
    }

    cDirectXGraphics* graphics = nullptr;
    cSettings* settings = nullptr;
    cGameMainMenu* menu = nullptr;
};

TEST_F(MenuGoldenTest, MainMenuGreetsThePlayer) {
    menu->Show();
    ExpectFrame("menu_main");
    EXPECT_EQ(menu->greetedName, u"Bob");
}

TEST_F(MenuGoldenTest, OptionsMenu) {
    settings->SetTextValue("video.window", "true");
    settings->SetTextValue("sound_volume", "0.8");
    settings->SetTextValue("music_volume", "0.3");
    settings->SetTextValue("hardware_cursor", "true");
    menu->Show();
    scene->Update(0.5f);
    menu->OnOptionsClicked(nullptr);
    ExpectFrame("menu_options");
}

TEST_F(MenuGoldenTest, ProfileMenuWithThreePlayers) {
    menu->Show();
    scene->Update(0.5f);
    menu->OnProfileSelectClicked(nullptr);
    ExpectFrame("menu_profiles");
}

} // namespace
