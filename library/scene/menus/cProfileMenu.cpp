// The profile menu: the slots, and the create, rename and delete flows as chains of message-box answers.
#include "scene/menus/cProfileMenu.h"

#include "framework/cFrameworkUtils.h"
#include "framework/cLog.h"
#include "framework/cMemberDelegate.h"
#include "framework/cNameRegistry.h"
#include "framework/win32/cWin32Application.h"
#include "resource_man/cResourceHandle.h"
#include "resource_man/cTextManager.h"
#include "scene/core/GameObjectUtils.h"
#include "scene/core/cSceneManager.h"
#include "scene/forms/MessageBoxFunctions.h"
#include "scene/menus/MenuLookups.h"
#include "scene/objects/cGameCamera.h"
#include "scene/profiles/cProfileManager.h"

#include <algorithm>
#include <mutex>

namespace {

// Each caller takes a fresh copy of the names, so an index into it matches the manager's order at
// that moment.
std::vector<std::u16string> ProfileNames() {
    std::vector<std::u16string> names;
    cProfileManager::Instance()->GetProfileNames(names);
    return names;
}

} // namespace

// Both arguments are ignored; the menu is always queued under the default camera at the end of the
// constructor.
cProfileMenu::cProfileMenu(const std::string&, cGameObject*)
    : cModalForm("Profile Menu", nullptr), backEvent(&eventHandlers[cNameRegistry::Instance()->GetId("on_back")]),
      createNewEvent(&eventHandlers[cNameRegistry::Instance()->GetId("on_create_new")]) {
    cResourceHandle scene;
    AssignSceneByName(scene, "profile_menu");
    LoadFromSceneRoot(this, scene);
    // The handle is released as soon as the scene is loaded.
    scene.Release();
    modelAnimation.PlayLooped("working", true);

    // If "window_users" is missing, profileSlots stays empty: no slot is bound, and RefreshList
    // keeps "create" disabled because no count is below zero.
    if (cGameObject* users = node.FindDescendant("window_users"))
        users->node.CollectNumberedChildren(profileSlots, "user_text_", 0);
    // Every slot shares one handler, which finds out which slot it was from the slot's position in
    // profileSlots.
    for (cGameObject* slot : profileSlots)
        slot->SetEventHandler("on_click", MakeDelegate(this, &cProfileMenu::OnSlotClicked));
    SetEventHandlerByPath("window_users/create", "on_click", MakeDelegate(this, &cProfileMenu::OnCreate));
    if (cGameObject* create = node.FindByPath("window_users/create"))
        create->ApplyPendingModel();
    SetEventHandlerByPath("window_users/rename", "on_click", MakeDelegate(this, &cProfileMenu::OnRename));
    SetEventHandlerByPath("window_users/delete", "on_click", MakeDelegate(this, &cProfileMenu::OnDelete));
    SetEventHandlerByPath("window_users/ok", "on_click", MakeDelegate(this, &cProfileMenu::OnOk));

    cSceneManager* sceneManager = cSceneManager::Instance();
    // The scene lock is held while the attach is queued and is released when the constructor
    // returns.
    std::lock_guard<plat::CriticalSection> lock(sceneManager->sceneLock);
    sceneManager->AttachLater(this, sceneManager->GetDefaultCamera(), cSharedPtr<cDelegate>());
}

cProfileMenu::~cProfileMenu() = default;

void cProfileMenu::Show() {
    cModalForm::Show();
    RefreshList();
}

// With 3 names and 5 slots, slots 0 to 2 get names and are enabled, slots 3 and 4 are cleared and
// disabled, and "create" is enabled because 3 is less than 5. With 5 names, "create" is disabled,
// and any names beyond the slot count are not shown.
void cProfileMenu::RefreshList() {
    cProfileManager* profiles = cProfileManager::Instance();
    const std::vector<std::u16string> names = ProfileNames();
    const std::u16string current = profiles->GetCurrentName();
    size_t i = 0;
    for (; i < names.size() && i < profileSlots.size(); ++i) {
        cGameObject* slot = profileSlots[i];
        // Names are displayed through ReorderRightToLeft.
        slot->properties.SetPropertyWide("text", ReorderRightToLeft(names[i]));
        slot->properties.SetEnabled(true);
        // The other slots are left alone: a radio slot clears its siblings itself.
        if (names[i] == current)
            slot->properties.SetProperty("checked", "true");
    }
    // Continues from the first slot left without a name.
    for (; i < profileSlots.size(); ++i) {
        profileSlots[i]->properties.SetProperty("text", "");
        profileSlots[i]->properties.SetEnabled(false);
    }
    if (cGameObject* create = node.FindByPath("window_users/create"))
        create->properties.SetEnabled(names.size() < profileSlots.size());
}

void cProfileMenu::OnSlotClicked(cGameObject* slot) {
    const auto found = std::find(profileSlots.begin(), profileSlots.end(), slot);
    const std::vector<std::u16string> names = ProfileNames();
    // A slot not in the list gives an index equal to the slot count, but the found check below
    // rejects it first. A slot beyond the last name is ignored.
    const size_t index = size_t(found - profileSlots.begin());
    if (found == profileSlots.end() || index >= names.size())
        return;
    cProfileManager* profiles = cProfileManager::Instance();
    profiles->SelectProfile(names[index]);
    // Selects by name, then lets the manager repair the newly current profile before the slots are
    // redrawn.
    profiles->RepairCurrentProfile();
    RefreshList();
}

void cProfileMenu::AskNewName(const std::string& initialText) {
    // The edit box's OK answer calls OnCreate with null and its cancel answer calls
    // OnNameCancelled; the empty text gives a blank field for a new profile.
    ShowEditBox(MenuText("enter_title"), MenuText("enter_your_name"), initialText,
                MakeDelegate(this, &cProfileMenu::OnCreate), MakeDelegate(this, &cProfileMenu::OnNameCancelled),
                cSharedPtr<cDelegate>());
}

void cProfileMenu::AskRename(const std::string& initialText) {
    // Rename has no cancel handler, so cancelling leaves the current name unchanged.
    ShowEditBox(MenuText("enter_title"), MenuText("enter_your_name"), initialText,
                MakeDelegate(this, &cProfileMenu::OnRename), cSharedPtr<cDelegate>(), cSharedPtr<cDelegate>());
}

void cProfileMenu::OnCreate(cGameObject* control) {
    // A clicked control opens the name entry; a null control carries out the entry that was
    // answered.
    if (control) {
        AskNewName(std::string());
        return;
    }
    cProfileManager* profiles = cProfileManager::Instance();
    const std::u16string name = Utf8ToWideString(GetEditBoxText());
    // CreateProfile is tried first, even for an empty name. An empty name with no profiles at all
    // creates and selects the menu's "player" text, or "Player" if that text is empty. A non-empty
    // name that cannot be created shows the conflict box instead.
    if (profiles->CreateProfile(name) || name.empty()) {
        if (profiles->GetProfileCount() > 0 || !name.empty()) {
            profiles->SelectProfile(name);
        } else {
            std::u16string fallback = MenuText("player");
            if (fallback.empty())
                fallback = u"Player";
            profiles->CreateProfile(fallback);
            profiles->SelectProfile(fallback);
        }
        RefreshList();
        // Fired after every successful creation path, including the fallback name.
        FireEvent("on_create_new");
        return;
    }
    // The conflict box's OK reopens the entry with the rejected name, so the player can change it.
    ShowOkBoxWithHandler(MenuText("name_conflict_title"), MenuText("name_conflict_text"),
                         MakeDelegate(this, &cProfileMenu::OnRetryName));
}

void cProfileMenu::OnRetryName(cGameObject*) {
    AskNewName(GetEditBoxText());
}

void cProfileMenu::OnNameCancelled(cGameObject*) {
    // Cancelling is accepted while at least one profile exists. With none, a yes quits the
    // application and a no reopens the name entry.
    if (cProfileManager::Instance()->GetProfileCount() > 0)
        return;
    ShowYesNoBox(MenuText("exit_title"), MenuText("quit_game"), MakeDelegate(this, &cProfileMenu::OnQuitConfirmed),
                 MakeDelegate(this, &cProfileMenu::OnRetryName));
}

void cProfileMenu::OnQuitConfirmed(cGameObject*) {
    cWin32Application::Instance()->RequestQuit();
}

void cProfileMenu::OnRename(cGameObject* control) {
    cProfileManager* profiles = cProfileManager::Instance();
    const std::u16string current = profiles->GetCurrentName();
    if (control) {
        // The entry opens filled with the current name in UTF-8.
        AskRename(WideToUtf8String(current));
        return;
    }
    const std::u16string name = Utf8ToWideString(GetEditBoxText());
    // An unchanged name does nothing.
    if (name == current)
        return;
    if (profiles->RenameProfile(current, name)) {
        // The profile is selected again under its new name, because the current name was the old
        // one.
        profiles->SelectProfile(name);
        RefreshList();
        return;
    }
    ShowOkBoxWithHandler(MenuText("name_conflict_title"), MenuText("name_conflict_text"),
                         MakeDelegate(this, &cProfileMenu::OnRetryRename));
}

void cProfileMenu::OnRetryRename(cGameObject*) {
    AskRename(GetEditBoxText());
}

void cProfileMenu::OnDelete(cGameObject* control) {
    cProfileManager* profiles = cProfileManager::Instance();
    const std::u16string current = profiles->GetCurrentName();
    if (control) {
        // The confirmation puts the displayed name between two text pieces; a yes calls OnDelete
        // again with null.
        ShowYesNoBox(MenuText("delete_profile_title"),
                     MenuText("delete_profile_text_0") + ReorderRightToLeft(current) +
                         MenuText("delete_profile_text_1"),
                     MakeDelegate(this, &cProfileMenu::OnDelete), cSharedPtr<cDelegate>());
        return;
    }
    std::vector<std::u16string> names = ProfileNames();
    // The current name's position among the profiles is looked up before anything is deleted.
    const int index = IndexOfWideString(names, current);
    // Without a current profile there is nothing to delete.
    if (index < 0) {
        KLOG(kLogWarning, "cProfileMenu: no current profile to delete\n");
        return;
    }
    profiles->DeleteProfile(names[size_t(index)]);
    names = ProfileNames();
    // The same index picks the following profile. Deleting B from A, B, C selects C; deleting C
    // selects the new last profile, B. With no profiles left, OnCreate(this) opens the name entry,
    // because its control is not null.
    if (!names.empty())
        profiles->SelectProfile(size_t(index) < names.size() ? names[size_t(index)] : names.back());
    else
        OnCreate(this);
    RefreshList();
}

void cProfileMenu::OnOk(cGameObject*) {
    // The form is hidden before "on_back" fires.
    Hide();
    FireEvent("on_back");
}
