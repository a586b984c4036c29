// The clown minigame: the player walks a figure over a board of cells from the start to the finish, one step in
// any of eight directions; clowns guard their cell and one quadrant and turn a quarter after every step. A step
// onto a guarded cell is refused; a clown turning onto the figure catches it and the board starts again.
#pragma once

#include "framework/cKeyframeTrack.h"
#include "sources/minigames/ClownBoard.h"
#include "sources/minigames/cMinigame.h"
#include "sources/minigames/cObjectKeyframeTarget.h"

#include <cstdint>
#include <vector>

class cClownMinigame : public cMinigame {
public:
    struct cClown {
        cGameObject* object = nullptr;
        int32_t facing = 0;
        // Index into the cells.
        int cell = -1;
    };

    enum : int32_t { kIdle = 0, kMoving = 1, kTurning = 2, kCaught = 3 };

    cClownMinigame(const std::string& name, cGameObject* parent);

    bool OnInput() override;
    int Update(float dt) override;

    // The figure back on the start, the clowns made anew at their first facings.
    void Reset();
    void TurnClown(cClown& clown, bool animated);
    bool IsGuarded(int cell, const cClown& clown) const;
    // The first cell whose box holds the point strictly, or -1.
    int CellAt(float x, float y) const;

    bool finished = false;
    std::vector<cClownCell> cells;
    std::vector<cClown> clowns;
    cKeyframeTrack personTrack;
    int startCell = -1;
    int finishCell = -1;
    cGameObject* select = nullptr;
    int currentCell = -1;
    int32_t phase = kIdle;

private:
    cMatrix CellMatrix(int cell) const;
    bool IsGuardedByAny(int cell) const;
    void StartStep(int cell);

    cObjectKeyframeTarget personTarget_;
};
