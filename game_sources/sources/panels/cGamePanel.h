// The in-game panel form. Here: the panel as the process-wide pointer it publishes, its inventory strip and the
// window its in-game options opened.
#pragma once

#include "scene/forms/cGameForm.h"

class cInventoryPanel;

class cGamePanel : public cGameForm {
public:
    // Publishes itself as gamePanel.
    explicit cGamePanel(cGameObject* parent);
    ~cGamePanel() override;

    // Not owned: part of the panel's tree, or null.
    cInventoryPanel* inventory = nullptr;
    // The window the in-game options opened; the game's shut-down forgets it.
    cGameForm* optionsWindow = nullptr;
};

// The in-game panel, null before the first location.
extern cGamePanel* gamePanel;
