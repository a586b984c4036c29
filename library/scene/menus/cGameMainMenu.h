// The engine's main menu: the title screen with its buttons, the options and profile menus it opens, the
// first-show profile check, the once-per-run no-sound warning, the greeting with the current profile's name and
// a hidden console toggled with F1.
#pragma once

#include "framework/cDelegate.h"
#include "framework/cSharedPtr.h"
#include "resource_man/cResourceHandle.h"
#include "scene/forms/cModalForm.h"
#include "scene/menus/cOptionsLauncher.h"

#include <string>

class cGameMainMenu : public cModalForm {
public:
    // Builds the form from "mainmenu" (or its variant for the screen size), makes the two menus hidden beside it
    // and queues itself under the default camera. The owner then sets consoleWord, startSound, the sounds and the
    // event handlers, and shows it.
    cGameMainMenu();
    ~cGameMainMenu() override;

    void Show() override;
    void Hide() override;
    int Update(float dt) override;
    // The console's "on_enter": the console word switches on cheat mode. A game's menu recognises its own words,
    // then calls this.
    virtual void OnConsoleText(cGameObject* console);

    // Button handlers; each takes the clicked control, or null when a message box answers.
    void StartGame(cGameObject* control);
    void OnOptionsClicked(cGameObject* control);
    void OnProfileSelectClicked(cGameObject* control);
    void OnQuit(cGameObject* control);
    void OnHighScore(cGameObject* control);
    void OnHelpClicked(cGameObject* control);
    void OnStoreLink(cGameObject* control);
    // The first-show check: asks for a name when there is no current profile, and repairs a damaged one.
    bool AskForProfileName(cGameObject* control = nullptr);
    void OnFirstNameEntered(cGameObject* control);
    void OnFirstNameCancelled(cGameObject* control);

    // The form, or its only child, then down through "text_parent" children as far as they go.
    static cGameObject* FindTextParent(cGameObject* form);

    // Set once any main menu has looked at the sound device in this run.
    static inline bool soundChecked = false;

    // The form's own event slots, fired with the form.
    cSharedPtr<cDelegate>* gameEvent;
    cSharedPtr<cDelegate>* optionsEvent;
    cSharedPtr<cDelegate>* highScoreEvent;
    cSharedPtr<cDelegate>* helpRequestEvent;
    cSharedPtr<cDelegate>* profileEvent;
    cSharedPtr<cDelegate>* changeProfileEvent;
    std::u16string consoleWord;
    // Not owned: "text_profile_welcome", or null.
    cGameObject* welcomeText = nullptr;
    cOptionsLauncher optionsLauncher;
    cOptionsLauncher profileLauncher;
    // Not owned: a child of the form.
    cGameObject* console = nullptr;
    std::u16string greetedName;
    std::u16string welcomePrefix;
    std::u16string welcomeSuffix;
    bool starting = false;
    // The property "logo_end": false while a logo stands in front of the menu.
    bool logoEnded = true;
    bool profileCheckPending = false;
    bool firstShow = true;
    cResourceHandle startSound;
};
