// The lock room's tile puzzle: tiles that turn a quarter at a time, left click forward and right click back,
// solved when every tile stands upright.
#pragma once

#include <cstdint>
#include <vector>

class cGameObject;

class cTilePuzzle {
public:
    struct cTile {
        int32_t turns = 0;
        cGameObject* tile = nullptr;
    };

    // The puzzle's children with "puzzle" = "true"; each starts one to three quarters away from upright, drawn
    // from the engine's random generator.
    void Init(cGameObject* puzzleObject);
    // Turns every tile under the mouse on a click, then tests whether all stand upright.
    void HandleInput();
    // turns := (turns + delta) mod 4, shown as a rotation about z around the tile's own position.
    void RotateTile(int32_t delta, cTile& tile);

    bool solved = false;
    std::vector<cTile> tiles;
};
