// The game's main menu: the engine's main menu with the game's sounds. Here: the window the main-menu launcher
// makes, published as the process-wide main menu.
#pragma once

#include "scene/menus/cGameMainMenu.h"

class cMainMenuForm : public cGameMainMenu {
public:
    // The engine's menu (it queues itself under the default camera); a non-empty name renames it.
    cMainMenuForm(const std::string& name, cGameObject* parent);
    ~cMainMenuForm() override;

    // The start button of the main game or of the bonus chapter, and the bonus-content button, by the mode.
    void UpdateState(bool unlocked);

    // The game's main menu, or null while none exists.
    static inline cMainMenuForm* instance = nullptr;
};
