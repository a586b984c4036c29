// The in-game panel that stays on screen while a location is open.
#pragma once

#include "scene/forms/cGameForm.h"

#include <memory>

class cInventoryPanel;

class cGamePanel : public cGameForm {
public:
    explicit cGamePanel(cGameObject* parent);
    ~cGamePanel() override;

    std::unique_ptr<cInventoryPanel> inventoryPanel;
    // The window the in-game options opened; the game's shut-down forgets it.
    cGameForm* optionsWindow = nullptr;
};
