// The scene's light records: scene-light objects add and remove them, and each frame's render enables the lights
// whose records were reached while collecting.
#pragma once

#include "graphics/cLight.h"

#include <list>

struct cSceneLightRecord {
    cLight light;
    bool used = false;
};

using cSceneLightList = std::list<cSceneLightRecord>;

// Every record's used flag = false.
void ResetSceneLights(cSceneLightList& lights);
// Lights of used records are enabled, the others disabled.
void ApplySceneLights(cSceneLightList& lights);
