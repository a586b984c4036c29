// The game panel's list of trail movers: records queued during a frame join the list at the next step; finished
// or removed records leave it.
#pragma once

#include "sources/panels/cTrailMover.h"

#include <memory>
#include <vector>

class cGameObject;

class cEffectList {
public:
    explicit cEffectList(cGameObject* owner) : owner(owner) {}

    // Takes the record; it is stepped from the next Update on.
    void Add(std::unique_ptr<cTrailMover> record);
    void Update(float dt);

    cGameObject* owner;
    std::vector<std::unique_ptr<cTrailMover>> records;
    std::vector<std::unique_ptr<cTrailMover>> queued;
};
