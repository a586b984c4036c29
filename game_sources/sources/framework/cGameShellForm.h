// The in-game shell: the game's loading screen. Its load steps, on the loader thread while the logos play, build
// the game's standing interface (effect layer, diary, location loader, the launchers and the main menu); when the
// loading screen leaves it opens the main menu.
#pragma once

#include "scene/forms/cLoadingScreen.h"

#include <atomic>
#include <cstdint>

class cGameObject;

class cGameShellForm : public cLoadingScreen {
public:
    // The loading screen with its logos and its "game_loading" scene; "on_complete" opens the main menu.
    cGameShellForm();
    // Deletes the effect layer when loading never handed it to the scene.
    ~cGameShellForm() override;

    // One step per call; the tenth and later calls set loadDone.
    void LoadStep() override;
    // The close command now only asks to quit; the effect layer goes under the default camera.
    void OnLoadComplete() override;
    // Shows the main menu (made at the last step), plays "firstrun" on it and takes the "hand" cursor.
    void OnComplete(cGameObject* form);

    // The effect layer while it is not in the scene yet.
    cGameForm* effectLayerOwned = nullptr;
    // Written by the loader thread.
    std::atomic<int32_t> step{0};
};

// The shell's form "effect": parent of the help manager, the diary and the top-level locations. Set at load step 1.
extern cGameForm* effectLayer;

// The handlers the shell installs on the launchers and the main menu window.
void OnMainMenuOpened(cGameForm* window);
void OnMainMenuGame(cGameObject* menu);
void OpenCredits(cGameObject* button);
void OnExtraContentOpened(cGameForm* window);
void OnStrategyGuideOpened(cGameForm* window);
bool RequestQuitOnClose(cGameObject* ignored);
