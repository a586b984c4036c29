// The window every minigame runs in: built from the scene resource of the minigame's name in front of the
// location, it keeps the result the scenario reads, the current minigame, the panel's minigame page, the parking
// of a full-screen minigame's location, an opening dialogue and the end sequence after which it closes itself.
#pragma once

#include "resource_man/cResourceHandle.h"
#include "sources/framework/cGameWindow.h"

#include <cstdint>
#include <string>
#include <vector>

class cLocationForm;

class cMinigame : public cGameWindow {
public:
    cMinigame(const std::string& name, cGameObject* parent);
    ~cMinigame() override;

    // The plain object's: "on_input", and the children get input in every state; each minigame has its own rules.
    bool OnInput() override { return cGameObject::OnInput(); }
    int Update(float dt) override;
    void Show() override;
    void Hide() override;
    void SelectState(int32_t newState) override;

    // A dialogue over the minigame, which takes no input until the dialogue is over.
    void StartDialog(const std::string& locationName, const std::string& dialogName);
    // The end clips on both animation components, then the end sound.
    void PlayEndSequence();
    // Solved (or skipped): "win", the panel's end effect and the end sequence.
    void Win();

    // The shown minigame, or null.
    static cMinigame* GetCurrent() { return current_; }

    // Set by the "game" command before Show when it asks for "fullscreen"; cleared when the window disappears.
    cLocationForm* boundLocation = nullptr;
    std::string result;
    std::string titleTextId;
    std::vector<std::string> endAnimations;
    cResourceHandle endSound;
    // Set by a derived minigame whose scene lacks what its rules index: it then takes no input.
    bool unplayable = false;

protected:
    // Whether the minigame's own rules may read this frame's input.
    bool AcceptsInput() const { return !unplayable && result != "win"; }

private:
    // The panel back from its minigame mode: the inventory page, the hint doll, the diary and house buttons.
    void ReleasePanel();

    static inline cMinigame* current_ = nullptr;
    // Disabled by StartDialog until the dialogue manager is idle again.
    bool waitingForDialog_ = false;
};

// A dialogue over a minigame: cleared when its cloud counter is 1, nothing while busy, else the tooltip cleared and
// the dialogue shown. Nothing without a dialogue manager.
void ShowMinigameDialog(const std::string& locationName, const std::string& dialogName);
