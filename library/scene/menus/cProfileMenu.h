// The window in which the player picks, creates, renames and deletes player profiles: one numbered slot per
// profile, the current one ticked; names are asked with the edit box and confirmations with the message boxes.
#pragma once

#include "framework/cDelegate.h"
#include "framework/cSharedPtr.h"
#include "scene/forms/cModalForm.h"

#include <string>
#include <vector>

class cProfileMenu : public cModalForm {
public:
    // Always named "Profile Menu" and built from the scene "profile_menu"; the name is not used.
    cProfileMenu(const std::string& name, cGameObject* parent);
    ~cProfileMenu() override;

    // Shows the menu and refreshes the slots.
    void Show() override;
    // The first profile names fill the slots in order; "create" is enabled while a slot is free.
    void RefreshList();

    // Each handler takes the clicked control, or null when a message box answers: a control asks the question,
    // null carries out the answer.
    void OnSlotClicked(cGameObject* slot);
    void OnCreate(cGameObject* control);
    void OnRename(cGameObject* control);
    void OnDelete(cGameObject* control);
    void OnOk(cGameObject* control);
    void OnNameCancelled(cGameObject* control);
    void OnQuitConfirmed(cGameObject* control);
    void OnRetryName(cGameObject* control);
    void OnRetryRename(cGameObject* control);

    // Not owned: "window_users/user_text_0", "_1", ... collected once.
    std::vector<cGameObject*> profileSlots;
    cSharedPtr<cDelegate>* backEvent;
    cSharedPtr<cDelegate>* createNewEvent;

private:
    // The name entry of a creation, starting with that text.
    void AskNewName(const std::string& initialText);
    void AskRename(const std::string& initialText);
};
