// The main menu: building it with its menus, showing and hiding, the per-frame checks, and the handlers.
#include "scene/menus/cGameMainMenu.h"

#include "framework/cFrameworkUtils.h"
#include "framework/cInputManager.h"
#include "framework/cLog.h"
#include "framework/cMemberDelegate.h"
#include "framework/cNameRegistry.h"
#include "framework/cSettings.h"
#include "framework/win32/cWin32Application.h"
#include "platform/window/Link.h"
#include "resource_man/cTextManager.h"
#include "scene/controls/cGameEditbox.h"
#include "scene/core/GameObjectUtils.h"
#include "scene/core/cSceneManager.h"
#include "scene/forms/MessageBoxFunctions.h"
#include "scene/forms/cEditBoxForm.h"
#include "scene/forms/cMessageBoxOk.h"
#include "scene/forms/cMessageBoxYesNo.h"
#include "scene/menus/MenuLookups.h"
#include "scene/menus/cProfileMenu.h"
#include "scene/menus/cResolutionResources.h"
#include "scene/objects/cGameCamera.h"
#include "scene/profiles/cProfileManager.h"
#include "sound/cSoundManager.h"
#include "sound/cSoundPlayer.h"

#include <mutex>

namespace {

// The DirectInput code of F1.
constexpr int kKeyF1 = 0x3B;

// The address of the form's handler slot for the event, found by its registry id; the constructor
// keeps these addresses.
cSharedPtr<cDelegate>* EventSlot(cGameObject* object, const char* event) {
    return &object->eventHandlers[cNameRegistry::Instance()->GetId(event)];
}

// A box never created (null) counts as closed, as does one that exists but is inactive.
bool IsBoxOpen(cModalForm* box) {
    return box && box->IsActive();
}

} // namespace

cGameMainMenu::cGameMainMenu()
    : cModalForm("Main Menu", nullptr), gameEvent(EventSlot(this, "on_game")),
      optionsEvent(EventSlot(this, "on_options")), highScoreEvent(EventSlot(this, "on_high_score")),
      helpRequestEvent(EventSlot(this, "on_help")), profileEvent(EventSlot(this, "on_profile")),
      changeProfileEvent(EventSlot(this, "on_change_profile")) {
    cResourceHandle scene;
    cResolutionResources::Instance()->FindScene(scene, "mainmenu");
    LoadFromSceneRoot(this, scene);
    modelAnimation.PlayLooped("working", true);

    cSceneManager* sceneManager = cSceneManager::Instance();
    cGameObject* camera = sceneManager->GetDefaultCamera();
    optionsLauncher.windowName = "options";
    // Parenting to the camera makes the options window the menu's sibling, which is why
    // OnOptionsClicked reorders it among siblings before showing it.
    optionsLauncher.parent = camera;
    optionsLauncher.OpenOptions(false);
    cResourceHandle profileScene;
    AssignSceneByName(profileScene, "profile_menu");
    // The handle only tests whether the scene exists and is released at once; without it no
    // profile menu is made, and the handlers that use profileLauncher.window check it for null.
    const bool hasProfileMenu = bool(profileScene);
    profileScene.Release();
    if (hasProfileMenu) {
        profileLauncher.windowName = "profile_menu";
        profileLauncher.parent = camera;
        // This launcher builds a cProfileMenu through createWindow; the options launcher's
        // createWindow is left as it is.
        profileLauncher.createWindow = &cOptionsLauncher::Create<cProfileMenu>;
        profileLauncher.OpenOptions(false);
    }

    cGameObject* textParent = FindTextParent(this);
    // A hidden child edit box of at most 16 characters; F1 in Update toggles it and OnConsoleText
    // reads it on enter.
    console = new cGameEditbox("console", this);
    console->properties.active = false;
    console->properties.SetProperty("max_length", "16");
    console->properties.SetProperty("font_id", "0");
    console->SetEventHandler("on_enter", MakeDelegate(this, &cGameMainMenu::OnConsoleText));
    // May be null when the scene lacks it; Update then never sets the greeting.
    welcomeText = textParent->node.FindByPath("text_profile_welcome");
    if (cGameObject* select = textParent->node.FindChild("text_profile_select"))
        select->SetEventHandler("on_click", MakeDelegate(this, &cGameMainMenu::OnProfileSelectClicked));
    // The store button's visibility and enabled state come from the app_visible and app_enabled
    // settings.
    if (cGameObject* store = node.FindChild("appstore")) {
        store->properties.active = SettingIsTrue("app_visible");
        store->properties.SetEnabled(SettingIsTrue("app_enabled"));
        store->SetEventHandler("on_click", MakeDelegate(this, &cGameMainMenu::OnStoreLink));
    }
    SetEventHandlerByName("start", "on_click", MakeDelegate(this, &cGameMainMenu::StartGame));
    SetEventHandlerByPath("text_parent/text_profile_select", "on_click",
                          MakeDelegate(this, &cGameMainMenu::OnProfileSelectClicked));
    SetEventHandlerByName("options", "on_click", MakeDelegate(this, &cGameMainMenu::OnOptionsClicked));
    SetEventHandlerByName("quit", "on_click", MakeDelegate(this, &cGameMainMenu::OnQuit));
    SetEventHandlerByName("high_score", "on_click", MakeDelegate(this, &cGameMainMenu::OnHighScore));
    SetEventHandlerByName("help", "on_click", MakeDelegate(this, &cGameMainMenu::OnHelpClicked));
    // Update joins these as prefix, a space, the name and suffix.
    welcomePrefix = MenuText("profile_welcome_0");
    welcomeSuffix = MenuText("profile_welcome_1");

    logoEnded = true;
    profileCheckPending = false;
    // Registered with the flag's address, so a logo form's SetText of "logo_end" on this menu
    // writes logoEnded; starting true means a menu with no logo in front needs no signal.
    properties.map.AddBool("logo_end", &logoEnded);
    {
        std::lock_guard<plat::CriticalSection> lock(sceneManager->sceneLock);
        sceneManager->AttachLater(this, camera, cSharedPtr<cDelegate>());
    }
    consoleWord = u"brindlex";
    // The first Show defers enabling to the profile check; later shows enable at once.
    firstShow = true;
    scene.Release();
}

cGameMainMenu::~cGameMainMenu() {
    startSound.Release();
    // Each launcher schedules the deletion of its menu: the profile menu's first.
    profileLauncher.Destroy();
    optionsLauncher.Destroy();
}

// Never null for a non-null form. Example: form, single child, text_parent, text_parent yields the
// inner text_parent; a form with two children starts the search from itself.
cGameObject* cGameMainMenu::FindTextParent(cGameObject* form) {
    cGameObject* current = form;
    if (form->node.children.size() == 1)
        current = form->node.children.front();
    while (cGameObject* next = current->node.FindChild("text_parent"))
        current = next;
    return current;
}

void cGameMainMenu::Show() {
    // The start clips begin before the modal show, and any message box left open is hidden first.
    animation.Play("start");
    modelAnimation.Play("start");
    HideOpenMessageBoxes();
    cModalForm::Show();
    // A Show cancels a game start that was still animating, so on_game is not fired for it.
    starting = false;
    if (firstShow) {
        // Disabled until the profile check has run in Update.
        firstShow = false;
        profileCheckPending = true;
        properties.SetEnabled(false);
    } else {
        profileCheckPending = false;
        properties.SetEnabled(true);
    }
}

void cGameMainMenu::Hide() {
    animation.StopAll();
    modelAnimation.StopAll();
    cModalForm::Hide();
}

int cGameMainMenu::Update(float dt) {
    cGameForm::Update(dt);

    if (console && cInputManager::Exists()) {
        const cButtonStates& keys = cInputManager::Instance()->GetRecord(cInputManager::kKeyboard);
        // Bit 0x80 marks a held key in this record; requiring it now and not in the previous frame
        // toggles once per press however long F1 is held, and each toggle empties the text.
        if ((keys.current[kKeyF1] & 0x80) && !(keys.previous[kKeyF1] & 0x80)) {
            console->properties.active = !console->properties.active;
            console->properties.SetProperty("text", "");
        }
    }

    // Static, so only the first main menu to reach working in the run checks the device; waiting
    // for working keeps the box from opening while the menu still appears.
    if (!soundChecked && state == kWorking) {
        soundChecked = true;
        if (!cSoundManager::Instance()->IsDeviceOpen())
            ShowOkBoxByTextIds("sound_error_title", "sound_error_text");
    }

    // Example: while a logo is in front logoEnded is false and this waits; once it ends and no Ok,
    // Yes/No or edit box is open, the menu is enabled and the check runs once.
    if (!IsBoxOpen(g_messageBoxOk) && !IsBoxOpen(g_messageBoxYesNo) && !IsBoxOpen(g_editBoxForm) &&
        profileCheckPending && logoEnded && state == kWorking && !properties.enabled) {
        profileCheckPending = false;
        properties.SetEnabled(true);
        AskForProfileName();
    }

    // Set by StartGame; when neither animation still plays game_start the menu is re-enabled and
    // on_game fires, skipping this frame's greeting update.
    if (starting && !animation.IsPlaying("game_start") && !modelAnimation.IsPlaying("game_start")) {
        properties.SetEnabled(true);
        starting = false;
        FireEvent("on_game");
        return 0;
    }

    const std::u16string name = cProfileManager::Instance()->GetCurrentName();
    // A new name rewrites the text and, when not empty, fires on_change_profile; a change to empty
    // rewrites it silently. Without welcomeText greetedName never updates, so nothing fires.
    if (name != greetedName && welcomeText) {
        greetedName = name;
        welcomeText->properties.SetProperty(
            "text", WideToUtf8String(welcomePrefix + u" " + ReorderRightToLeft(name) + welcomeSuffix));
        if (!greetedName.empty())
            FireEvent("on_change_profile");
    }
    return 0;
}

void cGameMainMenu::StartGame(cGameObject*) {
    // Disabling stops further clicks until Update sees game_start end.
    properties.SetEnabled(false);
    if (startSound)
        cSoundPlayer::Instance()->PlaySound(startSound, false, 0.0f);
    starting = true;
    animation.Play("game_start");
    modelAnimation.Play("game_start");
}

void cGameMainMenu::OnOptionsClicked(cGameObject*) {
    // A launcher that made no window leaves nothing to show and fires no event.
    cGameForm* options = optionsLauncher.window;
    if (!options)
        return;
    options->MoveAmongSiblings(false);
    options->Show();
    FireEvent("on_options");
}

void cGameMainMenu::OnProfileSelectClicked(cGameObject*) {
    cGameForm* profiles = profileLauncher.window;
    if (!profiles)
        return;
    profiles->MoveAmongSiblings(false);
    profiles->Show();
    FireEvent("on_profile");
}

void cGameMainMenu::OnHighScore(cGameObject*) {
    FireEvent("on_high_score");
}

void cGameMainMenu::OnHelpClicked(cGameObject*) {
    FireEvent("on_help");
}

void cGameMainMenu::OnStoreLink(cGameObject*) {
    const std::string link = cSettings::Instance()->GetText("app_link");
    if (link.empty())
        return;
    // Only web links reach the browser; anything else in the configuration is refused.
    if (!plat::OpenLink(link))
        KLOG(kLogWarning, "Store link not opened: %s\n", link.c_str());
}

void cGameMainMenu::OnQuit(cGameObject* control) {
    // A click asks first: the Yes/No box's yes handler is this method again, called with null,
    // which falls through to the quit request; no does nothing.
    if (control) {
        ShowYesNoBox(MenuText("exit_title"), MenuText("quit_game"), MakeDelegate(this, &cGameMainMenu::OnQuit),
                     cSharedPtr<cDelegate>());
        return;
    }
    cWin32Application::Instance()->RequestQuit();
}

bool cGameMainMenu::AskForProfileName(cGameObject*) {
    cProfileManager* profiles = cProfileManager::Instance();
    // The edit box opens only with no current profile and a profile menu present; the repair runs
    // and its result returns either way.
    if (profiles->GetCurrentName().empty() && profileLauncher.window)
        ShowEditBox(MenuText("enter_title"), MenuText("enter_your_name"), std::string(),
                    MakeDelegate(this, &cGameMainMenu::OnFirstNameEntered),
                    MakeDelegate(this, &cGameMainMenu::OnFirstNameCancelled), cSharedPtr<cDelegate>());
    return profiles->RepairCurrentProfile();
}

void cGameMainMenu::OnFirstNameEntered(cGameObject*) {
    const std::u16string name = Utf8ToWideString(GetEditBoxText());
    cProfileManager* profiles = cProfileManager::Instance();
    // Selected only if creating it succeeded; a later Update greets the new current name.
    if (profiles->CreateProfile(name))
        profiles->SelectProfile(name);
}

void cGameMainMenu::OnFirstNameCancelled(cGameObject*) {
    // Cancelling asks about quitting: yes ends the program through OnQuit(null), no returns to
    // AskForProfileName and so reopens the name box.
    ShowYesNoBox(MenuText("exit_title"), MenuText("quit_game"), MakeDelegate(this, &cGameMainMenu::OnQuit),
                 MakeDelegate(this, &cGameMainMenu::AskForProfileName));
}

void cGameMainMenu::OnConsoleText(cGameObject* edit) {
    const std::u16string text = Utf8ToWideString(edit->properties.GetProperty("text"));
    // The first character is dropped, so the word matches typed alone or after any one character:
    // with "abc" as the word, both "abc" and "xabc" match.
    const std::u16string trimmed = text.empty() ? std::u16string() : text.substr(1);
    if (trimmed == consoleWord || text == consoleWord) {
        cProfileManager::Instance()->cheatMode = true;
        if (cWin32Application::Exists())
            cWin32Application::Instance()->SetWindowTitleA("Cheat mode");
    }
    // The trimmed text is logged whether or not it matched.
    cLog::Instance()->Report(kLogInfo, "cGameMainMenu", 416, "Word: %s\n", WideToUtf8String(trimmed).c_str());
    // Each entry hides the console; F1 reopens it empty.
    edit->properties.active = false;
}
