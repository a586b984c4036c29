// The demo game played from the start as a player plays it, one game run, each step's observable result checked:
// the logos, a click on the first one, the first start's name typed key by key, the options, and the start of the
// game into the first location with its panel.
#include "PlayHarness.h"

#include "framework/cFunctionDelegate.h"
#include "framework/cSettings.h"
#include "resource_man/cTextManager.h"
#include "scene/forms/MessageBoxFunctions.h"
#include "scene/forms/cEditBoxForm.h"
#include "scene/forms/cLogoForm.h"
#include "scene/menus/cGameMainMenu.h"
#include "scene/profiles/cProfileManager.h"
#include "sources/framework/WindowLaunchers.h"
#include "sources/framework/cGameShellForm.h"
#include "sources/framework/cScreenFade.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace {

using namespace e2e;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

std::vector<std::string> g_appeared;
void RecordAppear(cGameForm* form) {
    g_appeared.push_back(form->name);
}

class PlaythroughTest : public PlayHarness {
protected:
    void SetUp() override {
        PlayHarness::SetUp();
        cTempFolder::Put(home_ / "alsoft.conf", "[wave]\nfile = " + (home_ / "sound.wav").string() + "\n");
        setenv("ALSOFT_CONF", (home_ / "alsoft.conf").c_str(), 1);
        setenv("ALSOFT_DRIVERS", "wave", 1);
        g_appeared.clear();
    }
    void TearDown() override {
        PlayHarness::TearDown();
        unsetenv("ALSOFT_CONF");
        setenv("ALSOFT_DRIVERS", "null", 1);
    }
    static std::string Utf8(const std::u16string& text) { return WideToUtf8String(text); }
};

TEST_F(PlaythroughTest, FromTheLogosToTheFirstLocation) {
    // 1. Boot: the logos in order, each form's appearance recorded.
    ASSERT_TRUE(StartGame());
    cGameShellForm* shell = GetGameShell();
    ASSERT_NE(shell, nullptr);
    ASSERT_NE(shell->portalLogo, nullptr);
    for (cGameForm* form :
         std::initializer_list<cGameForm*>{shell, shell->studioLogo, shell->publisherLogo, shell->portalLogo})
        form->SetStateListener(cGameForm::kAppear, MakeFunctionDelegate(RecordAppear));

    // 2. A click 0.5 s into the first logo ends it; the next one appears.
    cLogoForm* portal = shell->portalLogo;
    Run(0.5f);
    input.MoveTo(512, 384);
    input.Button(0, true);
    Frame();
    input.Button(0, false);
    Frame();
    EXPECT_EQ(portal->GetState(), cGameForm::kDisappear);
    ASSERT_TRUE(RunUntil(
        "the next logo", [&] { return g_appeared.size() == 1; }, 60));

    // 3. Loading ends: the main menu works after its first-run clip, and the name box asks for a name.
    ASSERT_TRUE(RunUntil(
        "loading ends", [] { return GetGameShell() == nullptr; }, 20 * 60));
    EXPECT_THAT(g_appeared, ElementsAre("oxmere_logo_splash", "tallowick_logo", "loading"));
    auto* menu = static_cast<cGameMainMenu*>(mainMenuLauncher.window);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->properties.GetProperty("logo_end"), "true");
    ASSERT_TRUE(cSoundPlayer::Instance()->IsMusicPlaying());
    EXPECT_EQ(cSoundPlayer::Instance()->GetMusic().back().channel->GetResource()->GetName(), "music_menu_1");
    ASSERT_TRUE(RunUntil(
        "the name box", [] { return g_editBoxForm && g_editBoxForm->GetState() == cGameForm::kWorking; }, 5 * 60));
    EXPECT_EQ(ShownText("window_profile_small_q/text_title"), Utf8(cTextManager::Instance()->GetText("enter_title")));

    // 4. "Tester" typed key by key, then Enter: the player exists on disk and the menu greets them.
    ASSERT_TRUE(TypeText("Tester"));
    ASSERT_TRUE(PressKey(plat::kKeyReturn));
    ASSERT_TRUE(RunUntil(
        "the player", [] { return cProfileManager::Instance()->GetCurrentName() == u"Tester"; }, 120));
    ASSERT_TRUE(RunUntil(
        "the menu works", [&] { return menu->GetState() == cGameForm::kWorking; }, 120));
    const std::filesystem::path folder = home_ / "Tallowick" / "Vesperhall_CE";
    EXPECT_TRUE(std::filesystem::exists(folder / "profiles.data"));

    EXPECT_THAT(ShownText("text_profile_welcome"), HasSubstr("Tester"));

    // 5. Options: the music one step quieter, then closed.
    ASSERT_TRUE(ClickObject("main_menu_back/options"));
    cGameForm* options = menu->optionsLauncher.window;
    ASSERT_NE(options, nullptr);
    ASSERT_TRUE(RunUntil(
        "the options", [&] { return options->GetState() == cGameForm::kWorking; }, 120));
    const float musicBefore = std::stof(cSettings::Instance()->GetText("music_volume"));
    ASSERT_TRUE(ClickObject(options->name + "/music/minus"));
    Frame();
    // One click is about a tenth quieter (from 1.0 the game gives 0.89; the demo's table says 0.900000).
    EXPECT_NEAR(std::stof(cSettings::Instance()->GetText("music_volume")), musicBefore - 0.1f, 0.015f);
    ASSERT_TRUE(ClickObject(options->name + "/close"));
    ASSERT_TRUE(RunUntil(
        "the options close", [&] { return options->GetState() != cGameForm::kWorking; }, 120));
    ASSERT_TRUE(RunUntil(
        "the menu again", [&] { return menu->GetState() == cGameForm::kWorking; }, 120));

    // 7. Start: the screen fade from the menu, the first location working under its panel.
    ASSERT_TRUE(ClickObject("main_menu_back/start"));
    ASSERT_TRUE(RunUntil(
        "the fade from the menu",
        [] { return cScreenFade::Instance()->mode == cScreenFade::kFromMenu || currentLocationForm; }, 5 * 60));
    ASSERT_TRUE(RunUntil(
        "location_1_1",
        [] { return CurrentLocation() == "location_1_1" && currentLocationForm->GetState() == cGameForm::kWorking; },
        20 * 60));
    EXPECT_NE(gamePanel, nullptr);
}

} // namespace
