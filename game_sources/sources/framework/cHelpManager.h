// The tutorial: one tip at a time, a window with a localised text and a check box that switches the tutorial
// off, hung on an arrow pointing at the object the tip talks about, while one object blinks. Each player sees
// a tip once.
#pragma once

#include "scene/core/cDeleteObserver.h"
#include "scene/forms/cGameForm.h"

#include <map>
#include <string>

class cHelpManager : public cGameForm, public cDeleteObserver {
public:
    explicit cHelpManager(cGameObject* parent);
    ~cHelpManager() override;

    bool OnInput() override;
    int Update(float dt) override;
    void Show() override;
    void Hide() override;

    // Shows the tip unless the tutorial is off or the player has seen it; the target's children are lit and the
    // arrow of that key points at it; the pulse object (may be null) blinks until it is clicked.
    void ShowTip(const std::string& key, const std::string& name, cGameObject* target, cGameObject* pulse);
    // Shows a tip on how the game is played rather than a tutorial step: it comes whether the tutorial is on or
    // off, once per player, and its box shows the player's choice about the tutorial.
    void ShowPlayTip(const std::string& key, const std::string& name, cGameObject* target);
    // "on_click" of the "skiptutor" check box: ticked switches the tutorial off for the player.
    void OnSkipTutorClicked(cGameObject* checkbox);

    void OnObjectDeleted(cGameObject* object) override;

    cGameForm* helpForm = nullptr;
    cGameObject* pulseObject = nullptr;
    std::map<std::string, cGameObject*> arrows;
    std::string tipName;
    std::string arrowKey;
    float ignoreClicksTimer = 0.0f;
    bool dismissed = false;
    bool tipShown = false;
    bool pulseRising = false;

private:
    void ForgetPulse();
    void Present(const std::string& key, const std::string& name, cGameObject* target, cGameObject* pulse);
    void Dismiss();
};

// The help manager, while it exists.
extern cHelpManager* helpManager;
