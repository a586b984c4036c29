// The whole game started in-process on the demo data, headless, with a fixed frame step and injected input: the
// logo chain, a click that skips a logo, the loading screen, the menu music through OpenAL Soft's wave driver, and
// the end that saves the settings.
#include "GameFixture.h"

#include "GoldenFrame.h"
#include "framework/cFunctionDelegate.h"
#include "framework/cSettings.h"
#include "framework/win32/cWin32Application.h"
#include "platform/window/KeyCodes.h"
#include "resource_man/cResource.h"
#include "scene/core/cSceneManager.h"
#include "scene/forms/MessageBoxFunctions.h"
#include "scene/forms/cEditBoxForm.h"
#include "scene/forms/cLogoForm.h"
#include "scene/forms/cMessageBoxYesNo.h"
#include "scene/menus/cGameMainMenu.h"
#include "scene/profiles/cProfileManager.h"
#include "sound/cSoundChannel.h"
#include "sound/cSoundPlayer.h"
#include "sources/framework/WindowLaunchers.h"
#include "sources/framework/cGameShellForm.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace {

using namespace e2e;
using ::testing::ElementsAre;

std::vector<std::string> g_shown;
void RecordShown(cGameForm* form) {
    g_shown.push_back(form->name);
}

// The first start asks for a name: "Mira" is typed and confirmed, and the menu works.
void EnterFirstPlayer(GameTest& game, cGameForm* menu) {
    ASSERT_TRUE(game.RunUntil([] { return g_editBoxForm && g_editBoxForm->GetState() == cGameForm::kWorking; }, 3.0f));
    cGameObject* edit = g_editBoxForm->node.FindByPath("window_profile_small_q/edit_box");
    ASSERT_NE(edit, nullptr);
    edit->properties.SetProperty("text", "Mira");
    edit->FireEvent("on_change");
    game.input.KeyDown(plat::kKeyReturn);
    game.Frame();
    game.input.KeyUp(plat::kKeyReturn);
    ASSERT_TRUE(game.RunUntil([] { return cProfileManager::Instance()->GetCurrentName() == u"Mira"; }, 2.0f));
    game.Run(1.0f);
    EXPECT_EQ(menu->GetState(), cGameForm::kWorking);
}

class GameStartTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // What the game plays goes into a wave file, through the driver itself.
        realSoundDriver = true;
        cTempFolder::Put(home_ / "alsoft.conf", "[wave]\nfile = " + (home_ / "sound.wav").string() + "\n");
        setenv("ALSOFT_CONF", (home_ / "alsoft.conf").c_str(), 1);
        setenv("ALSOFT_DRIVERS", "wave", 1);
        g_shown.clear();
        ASSERT_TRUE(StartGame());
        screen_ = GetGameShell();
        ASSERT_NE(screen_, nullptr);
        ASSERT_NE(screen_->portalLogo, nullptr) << "the demo has a splash picture: three logos";
        for (cGameForm* form : std::initializer_list<cGameForm*>{screen_, screen_->studioLogo, screen_->publisherLogo,
                                                                 screen_->portalLogo})
            form->SetStateListener(cGameForm::kAppear, MakeFunctionDelegate(RecordShown));
    }
    void TearDown() override {
        GameTest::TearDown();
        unsetenv("ALSOFT_CONF");
        setenv("ALSOFT_DRIVERS", "null", 1);
    }

    cGameShellForm* screen_ = nullptr;
};

TEST_F(GameStartTest, LogosThenLoadingThenMenuMusicAndTheSettingsAreSaved) {
    cLogoForm* portal = screen_->portalLogo;
    EXPECT_EQ(portal->state, cGameForm::kAppear) << "the first logo shows at once";
    ASSERT_TRUE(RunUntil([&] { return GetGameShell() == nullptr; }, 20.0f));
    EXPECT_THAT(g_shown, ElementsAre("oxmere_logo_splash", "tallowick_logo", "loading"));

    cSoundPlayer* player = cSoundPlayer::Instance();
    ASSERT_TRUE(player->IsMusicPlaying());
    EXPECT_EQ(player->GetMusic().back().channel->GetResource()->GetName(), "music_menu_1");
    Run(0.5f);

    cWin32Application::Instance()->RequestQuit();
    EXPECT_FALSE(PumpMessages());
    Shutdown();
    EXPECT_TRUE(std::filesystem::exists(home_ / "Tallowick" / "Vesperhall_CE" / "Vesperhall_CE.xml"));
    // The music reached the device: the wave file holds more than its header.
    EXPECT_GT(std::filesystem::file_size(home_ / "sound.wav"), 44u + 22050u);
}

TEST_F(GameStartTest, AClickSkipsTheLogoOnScreen) {
    cLogoForm* portal = screen_->portalLogo;
    // Its appear clip lasts 0.6 s.
    Run(0.8f);
    EXPECT_EQ(portal->state, cGameForm::kWorking);
    Click(512, 384);
    EXPECT_EQ(portal->state, cGameForm::kDisappear);
    EXPECT_EQ(screen_->publisherLogo->state, cGameForm::kAppear);
    EXPECT_THAT(g_shown, ElementsAre("oxmere_logo_splash"));
}

// Screen points (y down) of the demo's menu controls.
constexpr float kOptionsButton[] = {200, 232};
constexpr float kQuitButton[] = {200, 572};
constexpr float kMusicMinus[] = {452, 518};
constexpr float kOptionsClose[] = {727, 194};

TEST_F(GameStartTest, MainMenuProfileOptionsAndQuit) {
    ASSERT_TRUE(RunUntil([&] { return GetGameShell() == nullptr; }, 20.0f));
    auto* menu = static_cast<cGameMainMenu*>(mainMenuLauncher.window);
    ASSERT_NE(menu, nullptr);
    ASSERT_NO_FATAL_FAILURE(EnterFirstPlayer(*this, menu));
    testsupport::ExpectGoldenFrame(kGolden, "main_menu", Screenshot());

    // Options: the music one step quieter, then closed.
    const std::string musicBefore = cSettings::Instance()->GetText("music_volume");
    Click(kOptionsButton[0], kOptionsButton[1]);
    cGameForm* options = menu->optionsLauncher.window;
    ASSERT_NE(options, nullptr);
    ASSERT_TRUE(RunUntil([&] { return options->GetState() == cGameForm::kWorking; }, 2.0f));
    testsupport::ExpectGoldenFrame(kGolden, "options_menu", Screenshot());
    Click(kMusicMinus[0], kMusicMinus[1]);
    Run(0.2f);
    EXPECT_NE(cSettings::Instance()->GetText("music_volume"), musicBefore);
    Click(kOptionsClose[0], kOptionsClose[1]);
    ASSERT_TRUE(RunUntil([&] { return !options->IsActive(); }, 2.0f));

    // Quit, answered yes with Enter.
    Click(kQuitButton[0], kQuitButton[1]);
    ASSERT_TRUE(RunUntil([] { return g_messageBoxYesNo->GetState() == cGameForm::kWorking; }, 2.0f));
    input.KeyDown(plat::kKeyReturn);
    EXPECT_FALSE(Frame() && PumpMessages());
    Shutdown();
    const std::filesystem::path folder = home_ / "Tallowick" / "Vesperhall_CE";
    const std::string settings = cTempFolder::Get(folder / "Vesperhall_CE.xml");
    EXPECT_NE(settings.find("music_volume"), std::string::npos) << settings;
    // The profile list names the new player.
    EXPECT_TRUE(std::filesystem::exists(folder / "profiles.data"));
}

} // namespace

namespace {

class PackedGameTest : public GameTest {};

TEST_F(PackedGameTest, ThePacksOfTheDemoStartTheSameMainMenu) {
    cTempFolder packs("karvel_packs");
    const std::filesystem::path out = packs / "packed";
    EXPECT_FALSE(StartUp("-pack " + out.string()));
    EXPECT_EQ(exitCode_, 0);
    Shutdown();
    EXPECT_TRUE(std::filesystem::is_regular_file(out / "data"));
    EXPECT_TRUE(std::filesystem::is_regular_file(out / "localization"));
    // The pictures are read unpacked, as the game's own packs leave them.
    for (const char* folder : {"splash", "wallpapers"})
        std::filesystem::create_symlink(std::filesystem::path(KARVEL_DEMO_DIR) / folder, out / folder);
    SetCurrentFolder(out.string());

    ASSERT_TRUE(StartGame());
    ASSERT_TRUE(RunUntil([&] { return GetGameShell() == nullptr; }, 20.0f));
    auto* menu = static_cast<cGameForm*>(mainMenuLauncher.window);
    ASSERT_NE(menu, nullptr);
    ASSERT_NO_FATAL_FAILURE(EnterFirstPlayer(*this, menu));
    testsupport::ExpectGoldenFrame(kGolden, "main_menu", Screenshot());
}

} // namespace
