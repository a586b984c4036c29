// The saved state of one animation of a location's object: which clip, where in it, and whether it runs.
#pragma once

#include <string>

struct cAnimationState {
    std::string name;
    // Object animations: the player's own time in seconds. Model animations: the fraction of the clip's length.
    float time = 0.0f;
    bool playing = false;
    // Object animations only.
    bool backward = false;
};
