// The in-game panel that stays on screen while a location is open.
#pragma once

#include "scene/forms/cGameForm.h"

#include <memory>
#include <string>
#include <vector>

class cGameCursorManager;
class cInventoryPanel;

class cGamePanel : public cGameForm {
public:
    explicit cGamePanel(cGameObject* parent);
    ~cGamePanel() override;

    // Builds the effect scene of that name as the child "endeffect" and plays its "play_effect"; a missing scene
    // does nothing.
    void StartEffect(const std::string& sceneName);
    // One of the panel's windows or a message box is open. Here: the answer tests give it.
    bool IsWindowOpen() const { return windowOpen; }

    std::unique_ptr<cInventoryPanel> inventoryPanel;
    // The game cursor: a child of the panel, deleted with it.
    cGameCursorManager* cursorManager = nullptr;
    // The inventory page, "inv_panel" among the panel's children; null when the panel has none.
    cGameObject* invPanel = nullptr;
    // Effects started by StartEffect, children of the panel.
    std::vector<cGameObject*> runningEffects;
    bool windowOpen = false;
    // The window the in-game options opened; the game's shut-down forgets it.
    cGameForm* optionsWindow = nullptr;
};
