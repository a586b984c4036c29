// Small helpers over a game object that many forms and panels share.
#pragma once

#include <string>

#include "scene/core/cGameObject.h"

// Plays the clip on both of the object's animations (the frame clips and the model's), which share clip names;
// nothing for a null object.
inline void PlayBoth(cGameObject* object, const std::string& clip) {
    if (!object)
        return;
    object->animation.Play(clip);
    object->modelAnimation.Play(clip);
}

// Whether either of the object's animations plays anything; false for a null object.
inline bool PlaysAnything(const cGameObject* object) {
    return object && (object->animation.IsAnyPlaying() || object->modelAnimation.IsAnyPlaying());
}

// Whether the pick ray (the mouse) falls on the object's collision shape; false for a null object.
inline bool IsUnderPick(cGameObject* object) {
    return object && object->HitTestPickRay();
}
