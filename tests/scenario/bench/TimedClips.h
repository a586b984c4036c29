// Animation clips that only keep time, for objects made in code.
#pragma once

#include "graphics/mesh/GSceneRecords.h"
#include "scene/core/cAnimationPlayer.h"
#include "scene/core/cGameObject.h"

#include <memory>
#include <string>

namespace scenariotest {

inline const cGSceneObjectClip kClipWithoutKeys{};

// Gives the object a clip of that length in seconds, looping or not.
inline void GiveClip(cGameObject* object, const std::string& name, float length, bool loop) {
    if (!object->animation.player) {
        object->animation.player = std::make_unique<cAnimationPlayer>(&object->transform, "");
        object->animation.player->objectClip = &kClipWithoutKeys;
    }
    object->animation.player->clips[name] = {0.0f, 1.0f, length, loop};
}

} // namespace scenariotest
