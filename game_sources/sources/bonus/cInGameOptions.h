// The small menu the panel's menu button opens while playing: back to the main menu, close, the engine's options
// menu and the strategy guide.
#pragma once

#include "scene/forms/cModalForm.h"
#include "scene/menus/cOptionsLauncher.h"

#include <string>

class cInGameOptions : public cModalForm {
public:
    // Built from the named scene and queued under the default camera, not shown.
    explicit cInGameOptions(const std::string& sceneName);

    bool OnInput() override;

    void OnMainMenu(cGameObject* control);
    void OnClose(cGameObject* control);
    void OnOptions(cGameObject* control);
    void OnStrategy(cGameObject* control);

    // Not owned: buttons of the window.
    cGameObject* mainMenuButton = nullptr;
    cGameObject* closeButton = nullptr;
    cGameObject* optionsButton = nullptr;
    // The engine's options menu.
    cOptionsLauncher optionsLauncher;
};
