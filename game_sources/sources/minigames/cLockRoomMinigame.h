// The lock room minigame: a room of its own in one window, where items are picked up with the mouse and applied to
// spots of the room, other objects comment or react when clicked, and a code machine and a tile puzzle have rules
// of their own. Solved when the hose is attached, the seed planted, the water shown and three pictures hang.
#pragma once

#include "sources/minigames/cCodeMachine.h"
#include "sources/minigames/cMinigame.h"
#include "sources/minigames/cTilePuzzle.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class cLockRoomMinigame : public cMinigame {
public:
    cLockRoomMinigame(const std::string& name, cGameObject* parent);
    ~cLockRoomMinigame() override;

    bool OnInput() override;
    int Update(float dt) override;
    void Show() override;
    void SelectState(int32_t newState) override;

    // The held item applied to the spot under the mouse named after it; false when there is none.
    bool ApplyItem(const std::string& itemName);

    cCodeMachine codeMachine;
    cTilePuzzle tilePuzzle;
    std::vector<cGameObject*> pickables;
    std::vector<cGameObject*> clickables;
    cGameObject* heldItem = nullptr;
    cGameObject* heldCursorObject = nullptr;
    int32_t gearsPlaced = 0;
    bool fireLit = false;
    bool waterShown = false;
    bool seedPlanted = false;
    bool won = false;
    bool hoseAttached = false;
    bool firstWaterStarted = false;
    bool secondWaterStarted = false;
    std::set<std::string> usedItems;
    int32_t picturesPlaced = 0;

private:
    // Ends holding: the item used up, or (not used) back in the room; the system cursor and the cursor
    // manager's placement back.
    void EndHolding(bool used);
    bool PickUp();
    void ClickObject();
    void Comment(const std::string& dialog);
    bool IsUsed(const char* item) const { return usedItems.count(item) != 0; }
};
