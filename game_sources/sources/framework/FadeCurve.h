// Piecewise-linear curves of (time, value) keys: the shape of a sub-location's fade and the zoom of the camera's
// key-frame paths.
#pragma once

#include <cstddef>
#include <vector>

struct FadeCurveKey {
    float time = 0.0f;
    float value = 0.0f;
};

using FadeCurve = std::vector<FadeCurveKey>;

// The first key's value at or before 0 and before the first key, the last one's after the end, linear between;
// an empty curve gives 0.
float EvaluateFadeCurve(const FadeCurve& keys, float t);
// The index of the key before the first key whose time is greater than t; keys.size() when no key's time is.
size_t FindFadeCurveKey(const FadeCurve& keys, float t);
// Appends a key; callers add them in rising time order.
void AddFadeCurveKey(FadeCurve& keys, float time, float value);
void ClearFadeCurve(FadeCurve& keys);
