// The demo's side runs, each a short start of the game on the demo data: a scene form playing one clip, an effect
// form, the bonus location entered directly, the opening played from the packs, and the console word's cheat mode
// with its panel keys and the hidden-object key. (The timing run, the gate minigame alone, the empty start and the
// pause on focus loss have their tests beside these: ProgramRunTest, MinigameSideRunTest, StartUpTest and
// LocationTravelTest.)
#include "playthrough/Opening.h"

#include "framework/win32/cWin32Application.h"
#include "platform/window/Window.h"
#include "sources/framework/cGameApplication.h"
#include "sources/panels/cIspyControl.h"
#include "sources/panels/cIspyPanel.h"

namespace {

using namespace e2e;

class SideRunsTest : public PlayHarness {};

TEST_F(SideRunsTest, AFormPlaysTheClipItIsGiven) {
    ASSERT_TRUE(StartUp("-form comic_letter -play show"));
    auto* form = dynamic_cast<cGameForm*>(Find("comic_letter"));
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(RunUntil(
        "the letter shows", [&] { return form->GetState() == cGameForm::kWorking; }, 60));
    cGameObject* page = Find("comic_letter/root/page");
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->animation.IsPlaying("show"));
    // The clip lasts 6 s and the form stays up after it.
    ASSERT_TRUE(RunUntil(
        "the clip ends", [&] { return !page->animation.IsPlaying("show"); }, 7 * 60));
    EXPECT_EQ(form->GetState(), cGameForm::kWorking);
}

TEST_F(SideRunsTest, AnEffectFormPlaysMainAndClosesItself) {
    ASSERT_TRUE(StartUp("-movie effect_chime"));
    auto* form = dynamic_cast<cGameForm*>(Find("effect_chime"));
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(RunUntil(
        "the effect works", [&] { return form->GetState() == cGameForm::kWorking; }, 60));
    cGameObject* window = Find("effect_chime/window_profile_small");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->animation.IsPlaying("main"));
    // "main" lasts 4 s; then the form goes by itself.
    Run(3.0f);
    EXPECT_EQ(form->GetState(), cGameForm::kWorking);
    ASSERT_TRUE(RunUntil(
        "the effect closes", [&] { return form->GetState() != cGameForm::kWorking; }, 3 * 60));
}

TEST_F(SideRunsTest, TheBonusLocationStartsInTheBonusMode) {
    ASSERT_TRUE(StartUp("-location ce_location_3_2"));
    ASSERT_TRUE(RunUntil(
        "the Observatory",
        [] { return CurrentLocation() == "ce_location_3_2" && currentLocationForm->GetState() == cGameForm::kWorking; },
        30 * 60));
    EXPECT_EQ(Var("global.ce_mode"), "true");
    EXPECT_NE(gamePanel, nullptr);
}

TEST_F(SideRunsTest, TheOpeningPlaysFromThePacks) {
    cTempFolder packs("karvel_packs");
    const std::filesystem::path out = packs / "packed";
    EXPECT_FALSE(StartUp("-pack " + out.string()));
    EXPECT_EQ(exitCode_, 0);
    Shutdown();
    for (const char* pack : {"data", "localization"})
        ASSERT_TRUE(std::filesystem::is_regular_file(out / pack)) << pack;
    // The pictures are read unpacked, as the game's own packs leave them.
    for (const char* folder : {"splash", "wallpapers"})
        std::filesystem::create_symlink(std::filesystem::path(KARVEL_DEMO_DIR) / folder, out / folder);
    SetCurrentFolder(out.string());
    ASSERT_NO_FATAL_FAILURE(PlayOpening(*this));
}

// The console word typed into the main menu's console switches cheat mode on; then in the cellar the panel's digit
// keys give items and F3 completes the hidden-object list.
TEST_F(SideRunsTest, TheConsoleWordGivesTheCheatKeys) {
    ASSERT_TRUE(StartGame());
    ASSERT_TRUE(RunUntil(
        "loading ends", [] { return GetGameShell() == nullptr; }, 20 * 60));
    auto* menu = static_cast<cGameMainMenu*>(mainMenuLauncher.window);
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(RunUntil(
        "the name box", [] { return g_editBoxForm && g_editBoxForm->GetState() == cGameForm::kWorking; }, 5 * 60));
    ASSERT_TRUE(TypeText("Tester"));
    ASSERT_TRUE(PressKey(plat::kKeyReturn));
    ASSERT_TRUE(RunUntil(
        "the menu works", [&] { return menu->GetState() == cGameForm::kWorking; }, 3 * 60));

    ASSERT_NE(menu->console, nullptr);
    ASSERT_TRUE(PressKey(plat::kKeyF1));
    ASSERT_TRUE(menu->console->properties.active) << "F1 opens the console";
    ASSERT_TRUE(TypeText("mudlow"));
    ASSERT_TRUE(PressKey(plat::kKeyReturn));
    EXPECT_TRUE(cProfileManager::Instance()->cheatMode);
    EXPECT_EQ(plat::GetWindowTitle(cWin32Application::Instance()->GetWindow()), "Cheat mode");

    // Into the cellar as "-location" starts a game: the start location given, then the game started from the menu.
    GetGameApplication()->startLocation = "l1_1_ispy_cellar";
    GetGameApplication()->OnGameStart(nullptr);
    ASSERT_TRUE(RunUntil(
        "the cellar",
        [] { return CurrentLocation() == "l1_1_ispy_cellar" && gamePanel && !cScreenFade::Instance()->running; },
        30 * 60));
    // The location does not show the panel yet when it starts: it is shown as the location will show it.
    if (gamePanel->GetState() == cGameForm::kIdle)
        gamePanel->Show();
    ASSERT_TRUE(RunUntil(
        "the list opens",
        [] { return gamePanel->GetState() == cGameForm::kWorking && !gamePanel->ispyPanel->lists.empty(); }, 5 * 60));

    // The key "2" gives the slime man.
    EXPECT_FALSE(HasItem("(3)slimeman"));
    ASSERT_TRUE(PressKey(plat::kKey1 + 1));
    ASSERT_TRUE(RunUntil(
        "the slime man", [] { return HasItem("(3)slimeman"); }, 5 * 60));

    // F3 over the room (not over the panel) completes the list.
    ASSERT_TRUE(RunUntil(
        "the slime man lands", [] { return !gamePanel->inventoryPanel->IsAnimating(); }, 5 * 60));
    input.MoveTo(512, 300);
    Run(0.5f);
    cIspyControl* list = gamePanel->ispyPanel->lists.front();
    EXPECT_FALSE(list->IsComplete());
    ASSERT_TRUE(PressKey(plat::kKeyF3));
    ASSERT_TRUE(RunUntil(
        "the list completes", [&] { return list->IsComplete(); }, 30));
    ASSERT_TRUE(RunUntil(
        "the completed list's popup", [] { return FormState("add_inventory_form") == cGameForm::kWorking; }, 10 * 60));
}

} // namespace
