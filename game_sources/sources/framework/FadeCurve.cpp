// The fade-curve lookups.
#include "sources/framework/FadeCurve.h"

// A key whose time equals t counts as before t. For keys at 0, 1 and 2, t = 1 and t = 1.5 both
// give index 1.
size_t FindFadeCurveKey(const FadeCurve& keys, float t) {
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i].time > t)
            return i == 0 ? 0 : i - 1;
    // This is reached when t is at or past the last key's time.
    return keys.size();
}

float EvaluateFadeCurve(const FadeCurve& keys, float t) {
    if (keys.empty())
        return 0.0f;
    // A curve whose first key has a negative time still returns the first value for any t at or
    // below 0.
    if (t <= 0.0f || t < keys.front().time)
        return keys.front().value;
    const size_t index = FindFadeCurveKey(keys, t);
    // This also covers index == size, which happens when t is at or past the last key.
    if (index + 1 >= keys.size())
        return keys.back().value;
    const FadeCurveKey& a = keys[index];
    const FadeCurveKey& b = keys[index + 1];
    // The search guarantees a.time <= t < b.time, so the span is not empty.
    return a.value + (b.value - a.value) * (t - a.time) / (b.time - a.time);
}

void AddFadeCurveKey(FadeCurve& keys, float time, float value) {
    keys.push_back({time, value});
}

void ClearFadeCurve(FadeCurve& keys) {
    keys.clear();
}
