// The skulls minigame: five numbered skulls on six places joined by lines; a clicked skull slides into the first
// free place its place lists, and the puzzle opens when places 1 to 5 hold their own skulls.
#pragma once

#include "framework/cKeyframeTrack.h"
#include "sources/minigames/cMinigame.h"
#include "sources/minigames/cObjectKeyframeTarget.h"

#include <list>
#include <vector>

class cSkullsMinigame : public cMinigame {
public:
    struct cPlace {
        cGameObject* place = nullptr;
        cGameObject* skull = nullptr;
        // Indices of the places a skull here may slide to, in the order given.
        std::vector<int> neighbours;
    };
    struct cMove {
        int from = -1;
        int to = -1;
        cGameObject* skull = nullptr;
        cKeyframeTrack track;
        cObjectKeyframeTarget target;
    };

    cSkullsMinigame(const std::string& name, cGameObject* parent);

    bool OnInput() override;
    int Update(float dt) override;

    bool IsSkullHome(const cPlace& place) const;

    std::vector<cPlace> places;
    std::list<cMove> moves;
    bool won = false;
};
