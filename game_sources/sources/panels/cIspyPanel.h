// The hidden-object part of the in-game panel. Here: the calls the panel and the location make of it.
#pragma once

class cGameObject;
class cGamePanel;
class cLocationForm;

class cIspyPanel {
public:
    explicit cIspyPanel(cGamePanel* owner) : owner(owner) {}

    void Update(float) {}
    // The location's input step with the hovered object (or null); nothing is found without a list.
    void HandleInput(cGameObject*) { foundThisFrame = false; }
    void Reset() {}
    void BindLocation(cLocationForm*) {}
    void RestoreScenes() {}
    void RemoveTempObjects() {}

    cGamePanel* owner;
    // An item of the list was found in this frame's input.
    bool foundThisFrame = false;
};
