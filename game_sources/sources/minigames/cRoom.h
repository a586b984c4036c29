// One room of the doll house. Its look is the child named after its state, which lives in the profile variable
// "global." + the room's name: "chain" (also a room never set), "dark_good", "dark_evil", "good" or "evil". The
// old look plays "hide" before it goes. Carrying the room's first item turns it "evil", the second "good"; using
// either on it, or a click with an empty cursor once every room is closed, plays its scene: the property
// "animation" set to "start" runs "begin", "play" and "loop" on the shown child.
#pragma once

#include "scene/objects/cGameGeometry.h"

#include <string>
#include <vector>

class cRoom : public cGameGeometry {
public:
    cRoom(const std::string& name, cGameObject* parent);
    ~cRoom() override;

    void OnLoaded() override;
    bool OnInput() override;
    const char* GetTypeName() override;
    int Update(float dt) override;

    // Shows the child of the state alone; an empty value becomes "chain", written back.
    void SetState(std::string& value);
    // The variable of room 1..5 holds a closed state.
    static bool IsRoomClosed(int32_t number);
    // "global." + the room's name, read anew each time: the profile may be replaced under the room.
    std::string& StateVariable();

    std::vector<std::string> items;
    std::string state;
    cGameObject* leavingChild = nullptr;
    cGameObject* currentChild = nullptr;
    // Bound to the property "animation".
    std::string animation;
};
