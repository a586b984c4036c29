// The settings window: full screen, low quality (800x600), the two cursor kinds and the sound and music volumes.
// Every control writes its settings key at once; there is no Apply or Cancel.
#pragma once

#include "framework/cDelegate.h"
#include "framework/cSharedPtr.h"
#include "scene/forms/cModalForm.h"

#include <string>

class cOptionsMenu : public cModalForm {
public:
    // Built from the scene of that name; with a parent it is queued for attachment under it.
    cOptionsMenu(const std::string& sceneName, cGameObject* parent);
    ~cOptionsMenu() override;

    // Never blocks the controls; explains the locked full-screen box on small desktops.
    bool OnInput() override;
    // Shows the menu and sets every control from the settings store.
    void Show() override;

    void OnFullscreenClicked(cGameObject* control);
    void OnLowQualityClicked(cGameObject* control);
    void OnHardwareCursorClicked(cGameObject* control);
    void OnSystemCursorClicked(cGameObject* control);
    void OnSoundChanged(cGameObject* slider);
    void OnMusicChanged(cGameObject* slider);
    // Plus and minus are children of their slider; one pair serves both sliders.
    void OnVolumeUp(cGameObject* button);
    void OnVolumeDown(cGameObject* button);
    void OnHelp(cGameObject* control);
    void OnBackToMainMenu(cGameObject* control);
    void OnClose(cGameObject* control);

    // The form's own event slots, fired with the form.
    cSharedPtr<cDelegate>* backToMainMenuEvent;
    cSharedPtr<cDelegate>* helpEvent;
    cSharedPtr<cDelegate>* closeEvent;

private:
    void StepVolume(cGameObject* button, float step);
};
