// The doll house's replay rotation.
#include "sources/minigames/cFigureHouse.h"

#include "sources/framework/LocationLookups.h"
#include "sources/framework/cGameLogic.h"
#include "sources/framework/cLocationForm.h"
#include "sources/minigames/MinigameUtils.h"
#include "sources/minigames/PuzzleObjectUtils.h"
#include "sources/panels/cInventoryPanel.h"

namespace {

// Seconds of quiet before the next room's scene is replayed.
constexpr float kIdleWait = 1.0f;

} // namespace

// The figures, scenes and locks are parallel lists: room i plays roomScenes[i] and checks
// locks[i].
cFigureHouse::cFigureHouse(const std::string& name, cGameObject* parent)
    : cGameObject(name, parent), figures{"(2)boy", "(3)slimeman", "(4)woman_doll"},
      roomScenes{"room1_scene1", "room6_scene1", "room2_scene1"}, locks{"lock1", "lock6", "lock2"} {
}

cFigureHouse::~cFigureHouse() = default;

const char* cFigureHouse::GetTypeName() {
    return "figurehouse_hardcode";
}

bool cFigureHouse::IsAnyFigureHeld() const {
    for (const std::string& figure : figures)
        if (HasInventoryItem(figure, 1))
            return true;
    return false;
}

bool cFigureHouse::OnInput() {
    location = currentLocationForm;
    // A click that the location's logic took restarts the wait, so play is not interrupted by a
    // replay.
    if (MouseWentDown(0) && location && location->logic && location->logic->clickThisFrame)
        idleTimer = kIdleWait;
    return false;
}

int cFigureHouse::Update(float dt) {
    const int result = cGameObject::Update(dt);
    location = currentLocationForm;
    std::string* playing = PuzzleVariable("figurehouse.playing_scene");
    std::string* status = PuzzleVariable("global.doll_status");
    // Without both puzzle variables, nothing is replayed.
    if (!playing || !status)
        return result;
    const bool held = IsAnyFigureHeld();
    free = !held && *status != "scene";
    idleTimer -= dt;
    // A replay needs no figure held, nothing playing and a doll status of "clear".
    if (free && !held && *playing == "nothing" && *status == "clear") {
        // Waits until the timer has gone below zero.
        if (idleTimer >= 0.0f || roomScenes.empty())
            return result;
        // Rooms take turns in order, 0, 1, 2 and then 0 again.
        const size_t room = static_cast<size_t>(nextRoom) % roomScenes.size();
        cGameObject* lock = location ? ResolveObjectPathFrom(locks[room], location) : nullptr;
        // A room's scene replays only while its lock exists and is inactive; otherwise that room
        // is skipped.
        if (lock && !lock->IsActive()) {
            *playing = roomScenes[room];
            *status = "replay";
        }
        // The room advances even when skipped, and the timer stays below zero, so the next frame
        // tries the next room at once.
        nextRoom = static_cast<int32_t>((room + 1) % roomScenes.size());
        return result;
    }
    // Any other state restarts the full wait.
    idleTimer = kIdleWait;
    return result;
}
