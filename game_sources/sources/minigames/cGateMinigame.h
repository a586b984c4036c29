// The gate minigame: four disks that turn a quarter per click, some turning a partner back the same way; the gate
// opens when all stand at angle 0.
#pragma once

#include "sources/minigames/cDragRotator.h"
#include "sources/minigames/cMinigame.h"

#include <vector>

class cGateMinigame : public cMinigame {
public:
    cGateMinigame(const std::string& name, cGameObject* parent);

    bool OnInput() override;
    int Update(float dt) override;
    void Show() override;
    // A disk that turned since the last step turns its partner back by as much; then every angle is recorded.
    void Couple();

    std::vector<cDragRotator> disks;
    std::vector<float> lastAngles;
    bool won = false;
    bool started = false;
};
