// The main menu: its scene and text parent, the menus it opens, the first-show profile check with its name entry
// and quit question, the greeting, the once-per-run sound warning, the F1 console and its word, starting the game,
// the store link, and the deletion of its menus.
#include "MenuFixture.h"

#include "framework/cInputManager.h"
#include "framework/cMemberDelegate.h"
#include "framework/win32/cWin32Application.h"
#include "graphics/directx/cDirectXGraphics.h"
#include "platform/window/Link.h"
#include "scene/menus/cGameMainMenu.h"
#include "scene/menus/cOptionsMenu.h"
#include "scene/menus/cProfileMenu.h"
#include "sound/cSoundManager.h"

using namespace menutest;

namespace {

// The main menu scene: buttons under "back", a clipped object the start test reads back as
// scenetest::ClipObject, the text_parent pair used for the greeting and profile selection, and the
// store button. There is also a minimal profile_menu scene for the profile launcher.
const char* const kMenuScenes = R"(
<resource name="mainmenu" type="scene_resource">
  <object name="back">
    <button name="start"/><button name="options"/><button name="quit"/><button name="high_score"/>
    <button name="help"/><clipped name="clipper"/>
  </object>
  <object name="text_parent"><object name="text_profile_welcome"/><button name="text_profile_select"/></object>
  <button name="appstore"/>
</resource>
<resource name="profile_menu" type="scene_resource"><object name="window_users"/></resource>
)";

class MainMenuTest : public MenuTest {
protected:
    // The 1024 x 768 logical screen is the size whose scene variant
    // SceneVariantForTheScreenSizeComesFirst offers. The message boxes are made because the menu
    // asks its questions through them.
    void SetUp() override {
        MenuTest::SetUp();
        cDirectXGraphics::Instance()->SetLogicalScreen(0, 0, 1024, 768);
        UseScenes(kMenuScenes);
        MakeMessageBoxes();
    }
    void TearDown() override {
        // The store test installs a lambda that captures a local vector, so the opener is reset
        // before that vector is gone.
        plat::SetLinkOpener(nullptr);
        MenuTest::TearDown();
    }
    // The constructor attaches the menu under the default camera. One zero-time update lets it and
    // its launched menus settle before the test looks at them.
    cGameMainMenu* MakeMenu() {
        auto* menu = new cGameMainMenu();
        scene->Update(0.0f);
        return menu;
    }
    // Shows the menu and runs updates until it works.
    void ShowWorking(cGameMainMenu* menu) {
        // One 0.1-second frame is expected to carry the menu from Show to kWorking. The ASSERT
        // ends only this helper, not the calling test.
        menu->Show();
        scene->Update(0.1f);
        ASSERT_EQ(menu->GetState(), cGameForm::kWorking);
    }
    // The found object is not checked before its event is fired.
    static void Click(cGameMainMenu* menu, const char* name) { menu->node.FindDescendant(name)->FireEvent("on_click"); }
    static cButtonStates& Keyboard() {
        return const_cast<cButtonStates&>(cInputManager::Instance()->GetRecord(cInputManager::kKeyboard));
    }
    std::string Greeting(cGameMainMenu* menu) { return menu->welcomeText->properties.GetProperty("text"); }
    // Substring match over every line of the fixture log.
    bool Logged(const std::string& part) const {
        return std::any_of(log.begin(), log.end(),
                           [&](const std::string& line) { return line.find(part) != line.npos; });
    }
};

// Clicking options fires on_options and brings the options menu up, last under the camera.
// Clicking text_profile_select fires on_profile and makes the profile menu the modal top. After
// the main menu is deleted and one update runs, only the three message boxes are left under the
// camera.
TEST_F(MainMenuTest, BuildsItsSceneMenusAndConsole) {
    cGameMainMenu* menu = MakeMenu();
    EXPECT_EQ(menu->name, "Main Menu");
    EXPECT_EQ(menu->GetParent(), scene->GetDefaultCamera());
    ASSERT_NE(menu->welcomeText, nullptr);
    EXPECT_EQ(menu->welcomeText->name, "text_profile_welcome");
    EXPECT_EQ(menu->consoleWord, u"brindlex");
    ASSERT_NE(dynamic_cast<cOptionsMenu*>(menu->optionsLauncher.window), nullptr);
    ASSERT_NE(dynamic_cast<cProfileMenu*>(menu->profileLauncher.window), nullptr);
    EXPECT_EQ(menu->optionsLauncher.window->GetParent(), scene->GetDefaultCamera());
    EXPECT_EQ(menu->profileLauncher.window->GetParent(), scene->GetDefaultCamera());
    EXPECT_FALSE(menu->optionsLauncher.window->IsActive());
    ASSERT_NE(menu->console, nullptr);
    EXPECT_FALSE(menu->console->IsActive());
    EXPECT_EQ(menu->console->properties.GetProperty("max_length"), "16");

    Counter options, profile;
    menu->SetEventHandler("on_options", MakeDelegate(&options, &Counter::Hit));
    menu->SetEventHandler("on_profile", MakeDelegate(&profile, &Counter::Hit));
    Click(menu, "options");
    EXPECT_EQ(options.count, 1);
    EXPECT_EQ(menu->optionsLauncher.window->GetState(), cGameForm::kAppear);
    EXPECT_EQ(scene->GetDefaultCamera()->node.children.back(), menu->optionsLauncher.window);
    Click(menu, "text_profile_select");
    EXPECT_EQ(profile.count, 1);
    EXPECT_EQ(scene->GetModalTop(), menu->profileLauncher.window);

    // The menus go at the next update after the main menu.
    delete menu;
    scene->Update(0.0f);
    // Any child other than the three boxes is reported by name.
    for (cGameObject* child : scene->GetDefaultCamera()->node.children)
        EXPECT_TRUE(child == g_messageBoxOk || child == g_messageBoxYesNo || child == g_editBoxForm) << child->name;
}

// Both mainmenu and mainmenu_1024x768 exist here. With the 1024 x 768 screen from SetUp, the menu
// builds from the sized variant, so its "sized" child is present and "back" is not.
TEST_F(MainMenuTest, SceneVariantForTheScreenSizeComesFirst) {
    UseScenes(R"(<resource name="mainmenu_1024x768" type="scene_resource"><object name="sized"/></resource>)");
    cGameMainMenu* menu = MakeMenu();
    EXPECT_NE(menu->node.FindChild("sized"), nullptr);
    EXPECT_EQ(menu->node.FindChild("back"), nullptr);
}

// With one child "only" holding text_parent, which holds another text_parent, the result is the
// inner text_parent. Once the form has a second child, the result is the form itself. With a
// single child and no text_parent below it, the result is that child.
TEST_F(MainMenuTest, TextParentIsTheDeepestTextParentBelowTheOnlyChild) {
    cGameObject form("form", nullptr);
    auto* only = new cGameObject("only", &form);
    auto* outer = new cGameObject("text_parent", only);
    auto* inner = new cGameObject("text_parent", outer);
    EXPECT_EQ(cGameMainMenu::FindTextParent(&form), inner);
    new cGameObject("second", &form);
    EXPECT_EQ(cGameMainMenu::FindTextParent(&form), &form);
    cGameObject single("single", nullptr);
    auto* child = new cGameObject("child", &single);
    EXPECT_EQ(cGameMainMenu::FindTextParent(&single), child);
}

// With logo_end false, or with a message box open, the menu stays disabled. Once both clear, it
// enables and, lacking a profile, opens the name entry. Cancelling the name entry asks the quit
// question; No returns to the name entry and Yes requests quit.
TEST_F(MainMenuTest, FirstShowWaitsForLogosAndBoxesThenAsksForAName) {
    cGameMainMenu* menu = MakeMenu();
    menu->properties.map.SetText("logo_end", "false");
    ShowWorking(menu);
    EXPECT_FALSE(menu->IsEnabled());
    scene->Update(0.1f);
    EXPECT_FALSE(menu->IsEnabled()) << "a logo is still in front";
    ShowOkBox(u"t", u"m");
    menu->properties.map.SetText("logo_end", "true");
    scene->Update(0.1f);
    EXPECT_FALSE(menu->IsEnabled()) << "a message box is open";
    Answer(g_messageBoxOk, "on_ok");
    // Two one-second frames let the Ok box finish going and the menu enable.
    scene->Update(1.0f);
    scene->Update(1.0f);
    EXPECT_TRUE(menu->IsEnabled());
    ASSERT_TRUE(IsOpen(g_editBoxForm));

    // Cancel: the quit question; No: the name entry again; Yes: quit.
    Answer(g_editBoxForm, "on_cancel");
    ASSERT_TRUE(IsOpen(g_messageBoxYesNo));
    Answer(g_messageBoxYesNo, "on_no");
    ASSERT_TRUE(IsOpen(g_editBoxForm));
    EXPECT_FALSE(cWin32Application::Instance()->IsQuitRequested());
    // A one-second frame between answers lets the previous box finish before the same box is asked
    // again.
    scene->Update(1.0f);
    Answer(g_editBoxForm, "on_cancel");
    scene->Update(1.0f);
    Answer(g_messageBoxYesNo, "on_yes");
    EXPECT_TRUE(cWin32Application::Instance()->IsQuitRequested());
}

// Before a name exists, the greeting is empty and on_change_profile has not fired. Accepting "Ann"
// makes it the current profile. Two later frames show "Welcome, Ann!" and fire on_change_profile
// exactly once.
TEST_F(MainMenuTest, AcceptedFirstNameIsGreetedOnce) {
    cGameMainMenu* menu = MakeMenu();
    Counter changed;
    menu->SetEventHandler("on_change_profile", MakeDelegate(&changed, &Counter::Hit));
    ShowWorking(menu);
    scene->Update(0.1f);
    EXPECT_EQ(Greeting(menu), "") << "no name, no greeting yet";
    EXPECT_EQ(changed.count, 0);
    ASSERT_TRUE(IsOpen(g_editBoxForm));
    Type("Ann");
    Answer(g_editBoxForm, "on_accept");
    EXPECT_EQ(profiles->GetCurrentName(), u"Ann");
    scene->Update(0.1f);
    scene->Update(0.1f);
    EXPECT_EQ(Greeting(menu), "Welcome, Ann!");
    EXPECT_EQ(changed.count, 1);
}

// With a current profile, the first show greets at once and opens no name entry. After a hide and
// a new show, the menu is enabled immediately with no profile check pending.
TEST_F(MainMenuTest, WithACurrentProfileNothingIsAskedAndALaterShowEnablesAtOnce) {
    AddProfiles({u"Bob"}, u"Bob");
    cGameMainMenu* menu = MakeMenu();
    ShowWorking(menu);
    scene->Update(0.1f);
    EXPECT_TRUE(menu->IsEnabled());
    EXPECT_FALSE(IsOpen(g_editBoxForm));
    EXPECT_EQ(Greeting(menu), "Welcome, Bob!");
    menu->Hide();
    for (int i = 0; i < 3; ++i)
        scene->Update(0.1f);
    menu->Show();
    EXPECT_TRUE(menu->IsEnabled());
    EXPECT_FALSE(menu->profileCheckPending);
}

// The saved profile is spoiled and reloaded, so it starts with loadedOk false. On show, the menu
// logs the repair, reloads the profile as loaded under the same name, and opens the Ok box with
// the "Damaged" / "Starts again" texts instead of asking for a name.
TEST_F(MainMenuTest, ADamagedCurrentProfileAtStartIsRepairedAndTheOkBoxSaysSo) {
    AddProfiles({u"Bob"}, u"Bob");
    ASSERT_TRUE(cProfile::GetCurrent()->Save());
    const std::filesystem::path file = dir / "profiles" / (cProfile::GetCurrent()->GetFileCode() + ".profile");
    std::vector<char> bytes;
    {
        std::ifstream in(file, std::ios::binary);
        // Reads the whole file as bytes; the inner scope closes the stream before the file is
        // rewritten.
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_FALSE(bytes.empty());
    // XOR with a nonzero mask always changes the last byte.
    bytes.back() ^= 0x5A;
    // The temporary stream truncates the file and writes the changed bytes back.
    std::ofstream(file, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    profiles->Init(profiletest::CreateTestProfile, 1, 1);
    ASSERT_NE(cProfile::GetCurrent(), nullptr);
    ASSERT_FALSE(cProfile::GetCurrent()->loadedOk);

    cGameMainMenu* menu = MakeMenu();
    ShowWorking(menu);
    scene->Update(0.1f);
    EXPECT_TRUE(Logged("The profile Bob was damaged and starts again empty"));
    EXPECT_TRUE(cProfile::GetCurrent()->loadedOk);
    EXPECT_EQ(profiles->GetCurrentName(), u"Bob");
    ASSERT_TRUE(IsOpen(g_messageBoxOk));
    scene->Update(1.0f);
    EXPECT_EQ(g_messageBoxOk->GetState(), cGameForm::kWorking);
    EXPECT_EQ(BoxText(g_messageBoxOk, "text_title"), "Damaged");
    EXPECT_EQ(BoxText(g_messageBoxOk, "text_window"), "Starts again");
    EXPECT_FALSE(IsOpen(g_editBoxForm));
}

// soundChecked is static and persists across menus, so it is reset first. The check runs once the
// menu works, not at Show. The Ok box opens exactly when the sound device is not open, and it
// holds the profile check back until answered. A second show and a second main menu in the same
// run do not open the box again.
TEST_F(MainMenuTest, SoundWarningOpensOncePerRun) {
    cSoundManager::SetThreadEnabled(false);
    const bool deviceOpen = cSoundManager::Instance()->IsDeviceOpen();
    cGameMainMenu::soundChecked = false;
    AddProfiles({u"Bob"}, u"Bob");
    cGameMainMenu* menu = MakeMenu();
    menu->Show();
    EXPECT_FALSE(cGameMainMenu::soundChecked) << "not before the menu works";
    scene->Update(0.1f);
    scene->Update(0.1f);
    EXPECT_TRUE(cGameMainMenu::soundChecked);
    EXPECT_EQ(IsOpen(g_messageBoxOk), !deviceOpen);
    if (!deviceOpen) {
        EXPECT_FALSE(menu->IsEnabled()) << "the profile check waits for the box";
        Answer(g_messageBoxOk, "on_ok");
    }
    for (int i = 0; i < 3; ++i)
        scene->Update(1.0f);
    EXPECT_TRUE(menu->IsEnabled());
    // Neither a second show nor a second main menu warns again.
    menu->Hide();
    scene->Update(1.0f);
    menu->Show();
    cGameMainMenu* second = MakeMenu();
    second->Show();
    for (int i = 0; i < 3; ++i)
        scene->Update(1.0f);
    EXPECT_FALSE(IsOpen(g_messageBoxOk));
    // Re-enables the sound thread only if the test runs this far.
    cSoundManager::SetThreadEnabled(true);
}

// The console toggles only on a fresh press of the key at index 0x3B, where current is set and
// previous is clear. Such a press also empties the console text. The trace runs: press on, hold
// stays on, release stays on, press off, press on. "typed" is put back before each step, so only
// the toggling steps show an empty text.
TEST_F(MainMenuTest, F1TogglesAndEmptiesTheConsole) {
    AddProfiles({u"Bob"}, u"Bob");
    cGameMainMenu* menu = MakeMenu();
    ShowWorking(menu);
    cButtonStates& keys = Keyboard();
    struct Step {
        uint8_t previous, current;
        bool active;
    } const steps[] = {{0, 0x80, true}, {0x80, 0x80, true}, {0x80, 0, true}, {0, 0x80, false}, {0, 0x80, true}};
    for (const Step& s : steps) {
        menu->console->properties.SetProperty("text", "typed");
        keys.previous[0x3B] = s.previous;
        keys.current[0x3B] = s.current;
        menu->Update(0.0f);
        EXPECT_EQ(menu->console->IsActive(), s.active);
        const bool toggled = s.current && !s.previous;
        EXPECT_EQ(menu->console->properties.GetProperty("text"), toggled ? "" : "typed");
    }
    // Releases the key so the keyboard singleton is left clean.
    keys.previous[0x3B] = keys.current[0x3B] = 0;
}

// The expected log line is the typed text without its first character: "abc" logs "Word: bc" and
// an empty text logs "Word: ". Only the cases whose text holds the lowercase word expect cheat
// mode; "Brindlex" does not. Every enter closes the console.
TEST_F(MainMenuTest, ConsoleWordSetsCheatMode) {
    struct Case {
        const char* typed;
        bool cheat;
        const char* logged;
    } const cases[] = {
        {"abc", false, "Word: bc\n"},
        {"Brindlex", false, "Word: rindlex\n"},
        {"brindlex", true, "Word: rindlex\n"},
        {"!brindlex", true, "Word: brindlex\n"},
        {"", false, "Word: \n"},
    };
    cGameMainMenu* menu = MakeMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        profiles->cheatMode = false;
        log.clear();
        // Opens the console directly before each case, since the previous on_enter closed it.
        menu->console->properties.active = true;
        menu->console->properties.SetProperty("text", c.typed);
        menu->console->FireEvent("on_enter");
        EXPECT_EQ(profiles->cheatMode, c.cheat);
        EXPECT_TRUE(Logged(c.logged));
        EXPECT_FALSE(menu->console->IsActive());
    }
}

// Start disables the menu and sets starting. Without a game_start clip, on_game fires at the first
// 0.4-second frame. With a one-second clip, it fires only after the clip ends, by 1.2 seconds.
// Either way it fires exactly once, and the menu is enabled again.
TEST_F(MainMenuTest, StartFiresOnGameWhenGameStartHasEnded) {
    AddProfiles({u"Bob"}, u"Bob");
    for (float clipLength : {0.0f, 1.0f}) {
        SCOPED_TRACE(clipLength);
        cGameMainMenu* menu = MakeMenu();
        auto* clipper = static_cast<scenetest::ClipObject*>(menu->node.FindDescendant("clipper"));
        if (clipLength > 0)
            clipper->clip.clips["game_start"] = {clipLength, false};
        Counter game;
        menu->SetEventHandler("on_game", MakeDelegate(&game, &Counter::Hit));
        ShowWorking(menu);
        scene->Update(0.1f);
        Click(menu, "start");
        EXPECT_FALSE(menu->IsEnabled());
        EXPECT_TRUE(menu->starting);
        scene->Update(0.4f);
        EXPECT_EQ(game.count, clipLength > 0 ? 0 : 1);
        scene->Update(0.4f);
        scene->Update(0.4f);
        EXPECT_EQ(game.count, 1);
        EXPECT_TRUE(menu->IsEnabled());
        // Deleting and updating clears this menu and its launched menus before the next iteration
        // builds another.
        delete menu;
        scene->Update(0.0f);
    }
}

// app_visible accepts "true" or "1", and "0" hides the button. app_enabled "false" disables it.
// Only the http and https links reach the opener, even from a hidden button. The log line appears
// only when a non-empty link is refused.
TEST_F(MainMenuTest, StoreLinkOpensOnlyWebLinks) {
    std::vector<std::string> opened;
    plat::SetLinkOpener([&](const std::string& link) {
        opened.push_back(link);
        return true;
    });
    struct Case {
        const char *visible, *enabled, *link;
        bool active, enable, opens;
    } const cases[] = {
        {"true", "true", "https://example.org/store", true, true, true},
        {"0", "1", "http://example.org/", false, true, true},
        {"1", "false", "", true, false, false},
        {"1", "1", "file:///etc/passwd", true, true, false},
        {"1", "1", "; rm -rf ~", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        cSettings* settings = cSettings::Instance();
        settings->SetTextValue("app_visible", c.visible);
        settings->SetTextValue("app_enabled", c.enabled);
        settings->SetTextValue("app_link", c.link);
        opened.clear();
        log.clear();
        cGameMainMenu* menu = MakeMenu();
        cGameObject* store = menu->node.FindChild("appstore");
        EXPECT_EQ(store->IsActive(), c.active);
        EXPECT_EQ(store->IsEnabled(), c.enable);
        store->FireEvent("on_click");
        EXPECT_EQ(opened, c.opens ? std::vector<std::string>{c.link} : std::vector<std::string>{});
        // *c.link is true for a non-empty link.
        EXPECT_EQ(Logged("Store link not opened"), !c.opens && *c.link);
        delete menu;
        scene->Update(0.0f);
    }
}

// Quit asks first, and No leaves the application running. A frame lets the box finish going, so
// the second click can open it again; Yes then requests quit.
TEST_F(MainMenuTest, QuitAsksFirst) {
    cGameMainMenu* menu = MakeMenu();
    Click(menu, "quit");
    ASSERT_TRUE(IsOpen(g_messageBoxYesNo));
    EXPECT_FALSE(cWin32Application::Instance()->IsQuitRequested());
    Answer(g_messageBoxYesNo, "on_no");
    EXPECT_FALSE(cWin32Application::Instance()->IsQuitRequested());
    scene->Update(1.0f);
    Click(menu, "quit");
    Answer(g_messageBoxYesNo, "on_yes");
    EXPECT_TRUE(cWin32Application::Instance()->IsQuitRequested());
}

} // namespace
