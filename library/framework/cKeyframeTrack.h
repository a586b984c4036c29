// A key-frame track: timed keys of a full matrix and a colour, blended over time and applied to one target.
#pragma once

#include "framework/cColor.h"
#include "framework/cDelegate.h"
#include "framework/cKeyframeTarget.h"
#include "framework/cMatrix.h"
#include "framework/cSharedPtr.h"

#include <cstddef>
#include <vector>

struct cKeyframe {
    float time = 0.0f;
    cMatrix matrix;
    cColor color{1.0f, 1.0f, 1.0f, 1.0f};
};

class cKeyframeTrack {
public:
    // The owner fills these directly; keys are appended in ascending time.
    int matrixMode = 0; // 1: the current matrix goes to the target
    int colorMode = 0;  // 1: the current colour becomes the target's local colour; 2: times its world colour
    std::vector<cKeyframe> keys;
    float time = 0.0f;
    bool playing = false;
    bool worldMatrix = false; // the matrix goes to the target as its world matrix, else as its local one
    // Invoked with the track (a cKeyframeTrack*) when it reaches its last key.
    cSharedPtr<cDelegate> endHandler;
    cKeyframeTarget* target = nullptr;

    // Results of the last evaluation.
    cMatrix currentMatrix;
    cColor currentColor{1.0f, 1.0f, 1.0f, 1.0f};

    // A key with opaque white.
    static cKeyframe MakeKey(const cMatrix& matrix, float time);
    static cKeyframe MakeKeyColor(const cMatrix& matrix, const cColor& color, float time);

    // The key a time falls after: the last key not later than it (the first key for a time before every key),
    // or keys.size() when no key is later than the time.
    size_t FindKey(float time) const;
    // While playing: evaluates at the current time, applies the result to the target, then advances by dt.
    void Update(float dt);
    // Starts playing from the current time and shows its state at once.
    void Play();
    // Stops, rewinds and removes every key.
    void Clear();

private:
    void Blend(const cKeyframe& k0, const cKeyframe& k1);
    void ApplyToTarget();
};
