// A request to play a clip on a mesh animator: which clip, how strongly, and how fast it fades in and out.
#pragma once

#include <string>

struct cAnimationRequest {
    float weight = 1.0f; // target weight of a skin track
    std::string clipName;
    float fadeIn = 0.0f;  // seconds
    float fadeOut = 0.0f; // seconds
};
