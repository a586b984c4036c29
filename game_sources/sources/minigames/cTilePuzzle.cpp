// The tile puzzle of the lock room.
#include "sources/minigames/cTilePuzzle.h"

#include "framework/MathUtils.h"
#include "scene/core/cGameObject.h"
#include "sources/minigames/MinigameUtils.h"

// Each tile starts 1 to 3 quarters from upright (Random() % 3 + 1), so a puzzle with at least one
// tile never starts solved. Init does not reset `solved`.
void cTilePuzzle::Init(cGameObject* puzzleObject) {
    tiles.clear();
    if (!puzzleObject)
        return;
    std::vector<cGameObject*> objects;
    puzzleObject->node.FindChildrenByProperty(objects, "puzzle", "true");
    for (cGameObject* object : objects) {
        cTile tile;
        tile.tile = object;
        RotateTile(Random() % 3 + 1, tile);
        tiles.push_back(tile);
    }
}

void cTilePuzzle::HandleInput() {
    if (solved)
        return;
    // Every tile under the mouse turns. Pressing both buttons in the same frame turns a tile +1
    // and then -1, so it ends where it was, and the sound plays twice.
    const bool left = MouseWentDown(0);
    const bool right = MouseWentDown(1);
    for (cTile& tile : tiles) {
        if ((!left && !right) || !IsHitByPickRay(tile.tile))
            continue;
        if (left) {
            RotateTile(1, tile);
            PlaySoundOnce("mg_rotate");
        }
        if (right) {
            RotateTile(-1, tile);
            PlaySoundOnce("mg_rotate");
        }
    }
    // `solved` is recomputed on each call. With no tiles it becomes true.
    solved = true;
    for (const cTile& tile : tiles)
        if (tile.turns != 0)
            solved = false;
}

void cTilePuzzle::RotateTile(int32_t delta, cTile& tile) {
    // The double modulo keeps turns in 0..3 for negative deltas: 0 + (-1) gives (-1 % 4 + 4) % 4 =
    // 3.
    tile.turns = ((tile.turns + delta) % 4 + 4) % 4;
    if (!tile.tile)
        return;
    const cVector3 position = tile.tile->transform.localMatrix.GetTranslation();
    cMatrix matrix;
    // Each turn is a quarter turn (π/2). The whole matrix is rebuilt, so only the translation
    // survives from the old one and any other scale or rotation is dropped.
    matrix.InitRotationZ(static_cast<float>(tile.turns) * 1.5707963705062866f);
    matrix.m[3][0] = position.x;
    matrix.m[3][1] = position.y;
    matrix.m[3][2] = position.z;
    tile.tile->transform.SetLocalMatrix(matrix);
}
