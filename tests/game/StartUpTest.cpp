// The game's start: the command line's options, the first location's choice, the shell's load steps and its
// completion, the launchers, the developer keys and the pause form, each on a start-up of the demo data.
#include "StartedGame.h"

#include "framework/cMemberDelegate.h"
#include "framework/cSingleton.h"
#include "graphics/directx/DirectXGlobals.h"
#include "platform/window/KeyCodes.h"
#include "scene/controls/cMouseCursor.h"
#include "scene/core/cSceneManager.h"
#include "scene/objects/cGameCamera.h"
#include "scene/profiles/cProfileManager.h"
#include "sources/bonus/cMainMenuForm.h"
#include "sources/framework/WindowLaunchers.h"
#include "sources/framework/cGameProfile.h"
#include "sources/framework/cGameShellForm.h"
#include "sources/framework/cLocationForm.h"
#include "sources/framework/cPauseForm.h"
#include "sources/framework/cScreenFade.h"
#include "sources/minigames/cMinigameFactory.h"

#include <filesystem>
#include <fstream>

namespace {

using namespace gametest;

// What "on_complete" of the shell does now.
bool CompletionStartsTheGame() {
    // Reads the shell's "on_complete" slot and builds a separate delegate to
    // cGameApplication::OnGameStart, so the check compares the two delegates through their
    // operator== rather than by address.
    cSharedPtr<cDelegate>* slot = GetGameShell()->GetEventSlot("on_complete");
    const cSharedPtr<cDelegate> start = MakeDelegate(GetGameApplication(), &cGameApplication::OnGameStart);
    // An empty slot gives false before any dereference, so a shell without a completion handler
    // answers false instead of failing.
    return *slot && **slot == *start;
}

// Adds nothing to StartedGame; each test starts the game itself with its own command line through
// StartUp.
class StartUpTest : public StartedGame {};

TEST_F(StartUpTest, OnlyTheFirstArgumentSelects) {
    // An option counts only as the first argument: "-empty" after "x" is ignored, so the shell is
    // still built, but its completion does not start a game.
    ASSERT_TRUE(StartUp("x -empty"));
    ASSERT_NE(GetGameShell(), nullptr);
    EXPECT_FALSE(CompletionStartsTheGame());
}

TEST_F(StartUpTest, EmptyStartsWithoutShell) {
    // As the first argument, "-empty" skips the shell entirely, so GetGameShell stays null.
    ASSERT_TRUE(StartUp("-empty"));
    EXPECT_EQ(GetGameShell(), nullptr);
}

TEST_F(StartUpTest, LocationWithoutProfilesMakesTestAndStartsThereOnceLoaded) {
    // With no profiles yet, "-location" creates one named "Test". The quoted name keeps its space,
    // and the trailing "extra" does not become part of startLocation.
    ASSERT_TRUE(StartUp("-location \"ce location\" extra"));
    ASSERT_NE(currentGameProfile, nullptr);
    EXPECT_EQ(cProfileManager::Instance()->GetCurrentName(), u"Test");
    EXPECT_EQ(GetGameApplication()->startLocation, "ce location");
    ASSERT_TRUE(CompletionStartsTheGame());
    // Firing the completion runs OnGameStart. It hands the given name to the screen fade in
    // kFromMenu mode, sets global.ce_mode to "true" for this name, and clears startLocation so the
    // name is used only once.
    GetGameShell()->FireEvent("on_complete");
    EXPECT_EQ(cScreenFade::Instance()->nextLocation, "ce location");
    EXPECT_EQ(cScreenFade::Instance()->mode, cScreenFade::kFromMenu);
    EXPECT_EQ(currentGameProfile->GetVariable("global.ce_mode"), "true");
    EXPECT_TRUE(GetGameApplication()->startLocation.empty());
}

TEST_F(StartUpTest, LocationResetsTheCurrentProfileAndLoadFollowsTheSavedLocation) {
    // A first run leaves a player whose game stands in location_4_1.
    ASSERT_TRUE(StartUp("-empty"));
    ASSERT_TRUE(cProfileManager::Instance()->CreateProfile(u"Mira"));
    ASSERT_TRUE(cProfileManager::Instance()->SelectProfile(u"Mira"));
    // The saved location survives Shutdown; the "-load" run below reads it back from the same
    // player.
    currentGameProfile->currentLocation = "location_4_1";
    Shutdown();

    // "-load" keeps the last selected player, and its completion continues at that player's saved
    // location.
    ASSERT_TRUE(StartUp("-load"));
    EXPECT_EQ(cProfileManager::Instance()->GetCurrentName(), u"Mira");
    EXPECT_TRUE(CompletionStartsTheGame());
    GetGameShell()->FireEvent("on_complete");
    EXPECT_EQ(cScreenFade::Instance()->nextLocation, "location_4_1");
    Shutdown();

    // "-location" keeps the existing player but clears its saved location.
    ASSERT_TRUE(StartUp("-location location_2_3"));
    EXPECT_EQ(cProfileManager::Instance()->GetCurrentName(), u"Mira");
    EXPECT_TRUE(currentGameProfile->currentLocation.empty());
    Shutdown();

    // The reset game was saved: "-load" has nothing to continue now.
    ASSERT_TRUE(StartUp("-load"));
    // With the saved location cleared, the shell's completion no longer calls OnGameStart.
    EXPECT_FALSE(CompletionStartsTheGame());
}

TEST_F(StartUpTest, FormsMinigamesAndEffectFormsTakeOverTheStartOnlyWhenTheyExist) {
    struct Case {
        const char* line;
        bool shell;
    };
    // "shell" is whether the start falls back to the shell: true for a name that has no form,
    // scene or registered minigame. Extra words after a found name ("a b", "-play") do not stop
    // the takeover.
    const Case cases[] = {
        {"-form pause_game a b", false},  {"-form pause_game -play", false}, {"-form no_such_scene", true},
        {"-movie effect_chime", false},   {"-movie no_such_form", true},     {"-minigame test_game", false},
        {"-minigame no_such_game", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A creator registered by the test, as the minigames will register theirs.
        cMinigameFactory::Instance()->Register(
            "test_game", [](const std::string& name, cGameObject* parent) { return new cMinigame(name, parent); });
        // Each case starts from a full Shutdown of the previous one, so one case's windows never
        // count toward another's.
        ASSERT_TRUE(StartUp(c.line));
        EXPECT_EQ(GetGameShell() != nullptr, c.shell);
        if (!c.shell) {
            // What the option made hangs under the camera and is on its way in.
            cGameObject* camera = cSceneManager::Instance()->GetDefaultCamera();
            // Only the default camera's direct children are scanned, and a form counts only in the
            // kAppear state.
            bool shown = false;
            for (cGameObject* child : camera->node.children)
                if (auto* form = dynamic_cast<cGameForm*>(child); form && form->GetState() == cGameForm::kAppear)
                    shown = true;
            EXPECT_TRUE(shown);
        }
        Shutdown();
    }
}

class FirstLocationTest : public StartedGame {
protected:
    void SetUp() override {
        StartedGame::SetUp();
        // A folder of its own that reads the demo's data, so "startup.txt" can be written there.
        for (const char* folder : {"data", "localization", "splash", "wallpapers"})
            std::filesystem::create_symlink(std::filesystem::path(KARVEL_DEMO_DIR) / folder, here_ / folder);
        SetCurrentFolder(here_.Path().string());
        // The fixture starts with "-empty", so no shell completion runs and the tests call
        // OnGameStart themselves on the player selected here.
        ASSERT_TRUE(StartUp("-empty"));
        ASSERT_TRUE(cProfileManager::Instance()->CreateProfile(u"Mira"));
        ASSERT_TRUE(cProfileManager::Instance()->SelectProfile(u"Mira"));
    }
    // Sets the three inputs OnGameStart weighs (the profile's saved location, the given start
    // location, and startup.txt, where nullptr means no file). It then idles the fade, since a
    // running switch drops requests, and returns the location the fade was asked for.
    std::string StartWith(const std::string& saved, const std::string& given, const char* startup) {
        // Removing the file first keeps a previous call's startup.txt from leaking into this one.
        std::filesystem::remove(here_ / "startup.txt");
        if (startup)
            cTempFolder::Put(here_ / "startup.txt", startup);
        cScreenFade* fade = cScreenFade::Instance();
        fade->running = false;
        fade->nextLocation.clear();
        currentGameProfile->currentLocation = saved;
        GetGameApplication()->startLocation = given;
        GetGameApplication()->OnGameStart();
        return fade->nextLocation;
    }
    cTempFolder here_{"karvel_here"};
};

TEST_F(FirstLocationTest, GivenThenSavedThenStartupFileThenTheFirstLocation) {
    // Priority as traced: a saved "location_4_1" beats the file's "location_3_2", and a given
    // "location_2_3" beats the saved one.
    EXPECT_EQ(StartWith("location_4_1", "", "location_3_2"), "location_4_1");
    EXPECT_EQ(StartWith("location_4_1", "location_2_3", nullptr), "location_2_3");
    // A given name such as "location_2_3" leaves global.ce_mode at "false", unlike "ce location"
    // in StartUpTest.
    EXPECT_EQ(currentGameProfile->GetVariable("global.ce_mode"), "false");
    EXPECT_EQ(StartWith("", "", "location_3_2"), "location_3_2");
    // The file's text is used as is, so a trailing newline stays in the requested name.
    EXPECT_EQ(StartWith("", "", "location_3_2\n"), "location_3_2\n");
    // Without a saved, given or file name (missing or empty file), the start falls back to
    // "location_1_1".
    EXPECT_EQ(StartWith("", "", nullptr), "location_1_1");
    EXPECT_EQ(StartWith("", "", ""), "location_1_1");

    // A request while a switch runs is dropped, and the given name is used up.
    cScreenFade* fade = cScreenFade::Instance();
    fade->running = true;
    fade->nextLocation = "running";
    GetGameApplication()->startLocation = "location_2_3";
    GetGameApplication()->OnGameStart();
    EXPECT_EQ(fade->nextLocation, "running");
    EXPECT_TRUE(GetGameApplication()->startLocation.empty());
}

TEST_F(FirstLocationTest, TheMenusStartFollowsTheModeAndAFinishedBonusOnlyTells) {
    cScreenFade* fade = cScreenFade::Instance();
    cGameProfile* profile = currentGameProfile;
    profile->GetVariable("global.ce_mode") = "true";
    OnMainMenuGame(nullptr);
    EXPECT_EQ(fade->nextLocation, "ce_location_3_2");

    // The fade is idled between calls, because a running fade ignores the next request.
    fade->running = false;
    fade->nextLocation.clear();
    profile->GetVariable("global.ce_mode") = "false";
    OnMainMenuGame(nullptr);
    EXPECT_EQ(fade->nextLocation, "location_1_1");

    fade->running = false;
    fade->nextLocation.clear();
    // global.ce_mode is still "false" here, and with global.ce_finished set the call starts no
    // switch at all.
    profile->GetVariable("global.ce_finished") = "true";
    OnMainMenuGame(nullptr);
    EXPECT_FALSE(fade->running);
    EXPECT_TRUE(fade->nextLocation.empty());
}

TEST_F(FirstLocationTest, WithoutAPlayerNothingStarts) {
    // The current profile is cleared before deletion so currentGameProfile becomes null; both
    // entry points then return without running the fade.
    cProfile::ClearCurrent();
    cProfileManager::Instance()->DeleteProfile(u"Mira");
    ASSERT_EQ(currentGameProfile, nullptr);
    GetGameApplication()->OnGameStart();
    OnMainMenuGame(nullptr);
    EXPECT_FALSE(cScreenFade::Instance()->running);
}

class ShellTest : public StartedGame {};

TEST_F(ShellTest, StepsRaiseTheBarBuildTheMenuHiddenAndTheCompletionShowsIt) {
    ASSERT_TRUE(StartUp("-empty"));
    auto* shell = new cGameShellForm();
    // Progress rises by 0.1 per step up to 0.8, and the ninth step jumps to 1.0. loadDone is still
    // false before the tenth call and becomes true only after it.
    const float expected[] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 1.0f, 1.0f};
    for (int call = 0; call < 10; ++call) {
        EXPECT_FALSE(shell->loadDone.load()) << call;
        shell->LoadStep();
        EXPECT_FLOAT_EQ(shell->loadProgress.load(), expected[call]) << call;
    }
    EXPECT_TRUE(shell->loadDone.load());
    ASSERT_NE(effectLayer, nullptr);
    // After loading, the effect layer exists but hangs nowhere, and the main menu is built and
    // left idle.
    EXPECT_EQ(effectLayer->GetParent(), nullptr);
    cGameForm* menu = mainMenuLauncher.window;
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu, cMainMenuForm::instance);
    EXPECT_EQ(menu->GetState(), cGameForm::kIdle);
    EXPECT_EQ(static_cast<cMainMenuForm*>(menu)->consoleWord, u"mudlow");

    // OnLoadComplete attaches the effect layer under the default camera.
    shell->OnLoadComplete();
    EXPECT_EQ(effectLayer->GetParent(), cSceneManager::Instance()->GetDefaultCamera());
    // The completion shows the menu built during loading rather than a new one, keeps it on close,
    // and requests the "hand" cursor.
    shell->FireEvent("on_complete");
    EXPECT_EQ(mainMenuLauncher.window, menu) << "the same window is shown";
    EXPECT_EQ(menu->GetState(), cGameForm::kAppear);
    EXPECT_FALSE(menu->removeOnClose);
    EXPECT_EQ(cMouseCursor::Instance()->GetRequestedName(), "hand");
    // The shell was made with new outside StartUp, so the test deletes it.
    delete shell;
}

TEST_F(ShellTest, ALauncherWhoseWindowWasDeletedMakesANewOneAndAtExitNothingCallsBack) {
    ASSERT_TRUE(StartUp("-empty"));
    auto* shell = new cGameShellForm();
    // Nine steps bring progress to 1.0, as traced in the previous test, before the shell is
    // deleted.
    for (int call = 0; call < 9; ++call)
        shell->LoadStep();
    delete shell;
    extraContentLauncher.Show();
    cGameForm* first = extraContentLauncher.window;
    ASSERT_NE(first, nullptr);
    // Deleting the window directly clears the launcher's pointer, and the next Show builds a fresh
    // window named "extra_content".
    delete first;
    EXPECT_EQ(extraContentLauncher.window, nullptr);
    extraContentLauncher.Show();
    ASSERT_NE(extraContentLauncher.window, nullptr);
    cGameForm* second = extraContentLauncher.window;
    EXPECT_EQ(second->name, "extra_content");

    // What the exit does: the window is unhooked and goes later.
    extraContentLauncher.Destroy();
    EXPECT_EQ(extraContentLauncher.window, nullptr);
    // Destroy empties the window's on_delete slot so its later deletion cannot call back into the
    // launcher, and it marks the window deletePending instead of deleting it now.
    EXPECT_FALSE(*second->GetEventSlot("on_delete"));
    EXPECT_TRUE(second->deletePending);
}

TEST_F(StartUpTest, DeveloperKeysNeedCheatMode) {
    ASSERT_TRUE(StartUp("-empty"));
    cGameApplication* application = GetGameApplication();
    for (bool cheat : {false, true}) {
        cProfileManager::Instance()->cheatMode = cheat;
        // Key down and key up each get their own Frame. showFps starts false and becomes true only
        // on the pass with cheatMode set.
        input.KeyDown(0x3B);
        Frame();
        input.KeyUp(0x3B);
        Frame();
        EXPECT_EQ(application->showFps, cheat);
    }
}

TEST_F(StartUpTest, ThePauseFormComesWhenTheWindowGoesDuringPlay) {
    ASSERT_TRUE(StartUp("-empty"));
    cGameApplication* application = GetGameApplication();
    cPauseForm* pause = application->pauseForm;
    ASSERT_NE(pause, nullptr);
    // With no location form open, losing the window leaves the pause form idle.
    application->OnActivate(false);
    EXPECT_EQ(pause->GetState(), cGameForm::kIdle) << "no location open";
    auto* location = new cLocationForm("location_1_1", nullptr);
    application->OnActivate(false);
    // During play, losing the window shows the pause form as the top modal form, and regaining the
    // window starts its disappearance.
    EXPECT_EQ(pause->GetState(), cGameForm::kWorking);
    EXPECT_EQ(cSceneManager::Instance()->GetModalTop(), pause);
    application->OnActivate(true);
    EXPECT_EQ(pause->GetState(), cGameForm::kDisappear);
    delete location;
    // Deleting the location form clears currentLocationForm, so the global does not keep a deleted
    // form.
    EXPECT_EQ(currentLocationForm, nullptr);
}

} // namespace
