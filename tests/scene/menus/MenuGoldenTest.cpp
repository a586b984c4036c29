// The engine menus drawn from the demo data through the scene manager on the software device: the main menu
// greeting its player, the options menu, the profile menu with three players, the boxes opened from them and the
// splash picture, each compared with a golden frame.
#include "MenuFixture.h"

#include "GoldenFrame.h"
#include "graphics/cCamera.h"
#include "scene/forms/MessageBoxFunctions.h"
#include "scene/forms/cLogoForm.h"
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

// Every box the profile menu opens is drawn above it: the name prompts of Create and Rename and the question of
// Delete.
TEST_F(MenuGoldenTest, ProfileMenuPromptsShowAboveTheMenu) {
    CreateMessageBoxForms();
    menu->Show();
    scene->Update(0.5f);
    menu->OnProfileSelectClicked(nullptr);
    for (int i = 0; i < 20; ++i)
        scene->Update(0.05f);
    auto* profiles = dynamic_cast<cProfileMenu*>(menu->profileLauncher.window);
    ASSERT_NE(profiles, nullptr);
    const struct {
        const char* golden;
        void (cProfileMenu::*open)(cGameObject*);
    } prompts[] = {
        {"menu_profiles_create", &cProfileMenu::OnCreate},
        {"menu_profiles_rename", &cProfileMenu::OnRename},
        {"menu_profiles_delete", &cProfileMenu::OnDelete},
    };
    for (const auto& prompt : prompts) {
        SCOPED_TRACE(prompt.golden);
        (profiles->*prompt.open)(profiles);
        ExpectFrame(prompt.golden);
        HideOpenMessageBoxes();
        for (int i = 0; i < 20; ++i)
            scene->Update(0.05f);
    }
}

// The boxes the main menu opens dim everything behind them, the menu column and the greeting included.
TEST_F(MenuGoldenTest, QuitAndSoundBoxesOverTheMainMenu) {
    CreateMessageBoxForms();
    menu->Show();
    scene->Update(0.5f);
    menu->OnQuit(menu);
    ExpectFrame("menu_quit");
    HideOpenMessageBoxes();
    for (int i = 0; i < 20; ++i)
        scene->Update(0.05f);
    ShowOkBoxByTextIds("sound_error_title", "sound_error_text");
    ExpectFrame("menu_sound");
}

// The publisher's logo over the splash picture leaves its title and subtitle free.
TEST_F(MenuGoldenTest, SplashWithThePublisherLogo) {
    cResourceManager::Instance()->AddSource(std::string(KARVEL_DEMO_DIR) + "/splash");
    auto* splash = new cLogoForm("oxmere_logo_splash", nullptr);
    splash->Show();
    ExpectFrame("splash_publisher");
}

TEST_F(MenuGoldenTest, ProfileMenuWithThreePlayers) {
    menu->Show();
    scene->Update(0.5f);
    menu->OnProfileSelectClicked(nullptr);
    ExpectFrame("menu_profiles");
}

} // namespace
