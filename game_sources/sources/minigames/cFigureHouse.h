// The doll house's own replay: while no doll figure is carried and nothing runs, one second after the last click
// it asks the location's scenario to replay the scene of the next room whose lock is open, rooms in a fixed
// rotation. The requests go through the profile's variables "figurehouse.playing_scene" and "global.doll_status".
#pragma once

#include "scene/core/cGameObject.h"

#include <string>
#include <vector>

class cLocationForm;

class cFigureHouse : public cGameObject {
public:
    cFigureHouse(const std::string& name, cGameObject* parent);
    ~cFigureHouse() override;

    // A click in the location restarts the wait; false.
    bool OnInput() override;
    const char* GetTypeName() override;
    int Update(float dt) override;

    // The player carries one of the doll figures.
    bool IsAnyFigureHeld() const;

    cLocationForm* location = nullptr;
    std::vector<std::string> figures;
    std::vector<std::string> roomScenes;
    std::vector<std::string> locks;
    float idleTimer = 1.0f;
    int32_t nextRoom = 0;
    bool free = true;
};
