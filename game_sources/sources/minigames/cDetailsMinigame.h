// The details minigame: four details of a door dragged round their centres, each allowed only into the upper half
// of its circle and lit while within 0.05 rad of its own target; the door opens when all four are lit.
#pragma once

#include "framework/cSharedPtr.h"
#include "sources/minigames/cDragRotator.h"
#include "sources/minigames/cMinigame.h"

#include <vector>

class cDelegate;

class cDetailsMinigame : public cMinigame {
public:
    cDetailsMinigame(const std::string& name, cGameObject* parent);

    bool OnInput() override;
    int Update(float dt) override;
    void Show() override;

    // Sorted by the depth of their objects, nearest (smallest z) first.
    std::vector<cDragRotator> details;
    bool won = false;
    bool started = false;

private:
    void OnDetailReleased(cGameObject*) {}
    void UpdateLamps();
    bool AnyLampClipPlaying();
    bool AllOnTarget() const;
};
