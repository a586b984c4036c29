// Switching the scene's lights on and off per frame.
#include "scene/objects/SceneLights.h"

void ResetSceneLights(cSceneLightList& lights) {
    for (cSceneLightRecord& record : lights)
        record.used = false;
}

void ApplySceneLights(cSceneLightList& lights) {
    for (cSceneLightRecord& record : lights) {
        if (record.used)
            record.light.Enable();
        else
            record.light.Disable();
    }
}
