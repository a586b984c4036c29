// The keyframe curves of particle modifiers: three kinds of key (scalar, vector, colour) and the curve that holds
// keys of one kind, read as a plain curve (one point per key) or as a range (lower and upper key pairs).
#pragma once

#include "framework/cColor.h"
#include "framework/cVector3.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

struct cScalarKey {
    using Value = float;
    float value = 0.0f;
    float time = 0.0f;
};

struct cVectorKey {
    using Value = cVector3;
    cVector3 value;
    float time = 0.0f;
};

struct cColorKey {
    using Value = cColor;
    cColor value;
    float time = 0.0f;
};

// A curve whose keys lie in ascending time (nothing sorts them). Every search is the upper bound over time.
// A curve with too few keys for the way it is read yields the neutral value (0, white for colours) instead of
// reading outside its keys.
template <class Key> class cParticleCurve {
public:
    using Value = typename Key::Value;
    static constexpr size_t kNone = SIZE_MAX;

    std::vector<Key> keys;

    // The plain curve at t: the end keys outside the keys' times, a linear blend between them.
    Value Evaluate(float t) const;
    // The range curve at t, blended by c between its lower and upper curve.
    Value EvaluateRange(float t, float c) const;
    // The first key with time - frameTime < key time <= time, or kNone.
    size_t FindPulse(float time, float frameTime) const;
    // The pair that begins at the pulse key, blended by c; false without a pulse.
    bool EvaluatePulseRange(float time, float frameTime, float c, Value& out) const;
    // The largest key time, 0 without keys.
    float GetDuration() const;

    static Value Neutral();
    // (1 - c) x a + c x b; colours quantised to 1/255.
    static Value Blend(const Value& a, const Value& b, float c);

private:
    // Index of the first key whose time is greater than t, searching from first.
    size_t UpperBound(float t, size_t first = 0) const {
        return static_cast<size_t>(std::upper_bound(keys.begin() + static_cast<ptrdiff_t>(first), keys.end(), t,
                                                    [](float value, const Key& key) { return value < key.time; }) -
                                   keys.begin());
    }
};

extern template class cParticleCurve<cScalarKey>;
extern template class cParticleCurve<cVectorKey>;
extern template class cParticleCurve<cColorKey>;

// A colour rounded through its packed ARGB form, so every channel is a multiple of 1/255.
cColor QuantiseColour(const cColor& colour);
