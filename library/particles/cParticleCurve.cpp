// Evaluation of particle curves: plain, range, pulse and pulse range, for the three kinds of key.
#include "particles/cParticleCurve.h"

cColor QuantiseColour(const cColor& colour) {
    cColor out;
    // A round trip through the packed ARGB form rounds each channel to the precision that form
    // holds.
    out.SetColorFromArgb(PackColorArgb(colour.a, colour.r, colour.g, colour.b));
    return out;
}

namespace {

float Mix(float a, float b, float c) {
    // c = 0 gives a and c = 1 gives b; for example, Mix(2, 6, 0.25) = 3.
    return (1.0f - c) * a + c * b;
}
cVector3 Mix(const cVector3& a, const cVector3& b, float c) {
    return {Mix(a.x, b.x, c), Mix(a.y, b.y, c), Mix(a.z, b.z, c)};
}
cColor Mix(const cColor& a, const cColor& b, float c) {
    return QuantiseColour({Mix(a.r, b.r, c), Mix(a.g, b.g, c), Mix(a.b, b.b, c), Mix(a.a, b.a, c)});
}

// Interpolation between two keys of a plain curve; colours step by the difference and are quantised.
float Interpolate(float a, float b, float w) {
    return Mix(a, b, w);
}
cVector3 Interpolate(const cVector3& a, const cVector3& b, float w) {
    return Mix(a, b, w);
}
cColor Interpolate(const cColor& a, const cColor& b, float w) {
    cColor out;
    return QuantiseColour(a.Lerp(out, b, w));
}

} // namespace

template <class Key> typename Key::Value cParticleCurve<Key>::Neutral() {
    // An empty colour curve yields opaque white, so it does not tint; the other kinds yield zero.
    if constexpr (std::is_same_v<Value, cColor>)
        return cColor{1.0f, 1.0f, 1.0f, 1.0f};
    else
        return Value{};
}

template <class Key> typename Key::Value cParticleCurve<Key>::Blend(const Value& a, const Value& b, float c) {
    return Mix(a, b, c);
}

template <class Key> typename Key::Value cParticleCurve<Key>::Evaluate(float t) const {
    const size_t n = keys.size();
    // With no keys the neutral value is returned; with one key that key's value holds at every
    // time.
    if (n == 0)
        return Neutral();
    if (n == 1)
        return keys[0].value;
    // u is the index UpperBound gives for t: at or past n the last value is returned, at 0 the
    // first. For keys at 0, 1 and 2 with values 10, 20 and 40, where UpperBound(1.5) is 2, a = 0.5
    // and the result is 30.
    const size_t u = UpperBound(t);
    if (u >= n)
        return keys[n - 1].value;
    if (u == 0)
        return keys[0].value;
    const Key& k0 = keys[u - 1];
    const Key& k1 = keys[u];
    const float a = (t - k0.time) / (k1.time - k0.time);
    return Interpolate(k0.value, k1.value, a);
}

template <class Key> typename Key::Value cParticleCurve<Key>::EvaluateRange(float t, float c) const {
    const size_t n = keys.size();
    // Keys come in lower and upper pairs, and c chooses a point between them. Two keys form a
    // single pair that holds at every time.
    if (n < 2)
        return Neutral();
    if (n == 2)
        return Blend(keys[0].value, keys[1].value, c);
    const size_t u = UpperBound(t);
    // At or past the last pair, and before the second pair, the nearest pair is used without
    // blending over time.
    if (u >= n - 1)
        return Blend(keys[n - 2].value, keys[n - 1].value, c);
    if (u <= 1)
        return Blend(keys[0].value, keys[1].value, c);
    // Here 2 <= u <= n - 2: the pair before t begins at u - 2, the pair after at u.
    const float a = (t - keys[u - 1].time) / (keys[u].time - keys[u - 1].time);
    const Value lower = Blend(keys[u - 2].value, keys[u].value, a);
    const Value upper = Blend(keys[u - 1].value, keys[u + 1].value, a);
    return Blend(lower, upper, c);
}

template <class Key> size_t cParticleCurve<Key>::FindPulse(float time, float frameTime) const {
    const float start = time - frameTime;
    // f is the first key UpperBound finds after the start of the frame's window.
    const size_t f = UpperBound(start);
    if (f >= keys.size())
        return kNone;
    // If searching from f for the end time still gives f, no key falls inside the window and there
    // is no pulse.
    if (UpperBound(time, f) == f)
        return kNone;
    return f;
}

template <class Key>
bool cParticleCurve<Key>::EvaluatePulseRange(float time, float frameTime, float c, Value& out) const {
    const size_t f = FindPulse(time, frameTime);
    if (f == kNone)
        return false;
    // A pulse key without its upper partner gives the neutral value.
    out = f + 1 < keys.size() ? Blend(keys[f].value, keys[f + 1].value, c) : Neutral();
    return true;
}

template <class Key> float cParticleCurve<Key>::GetDuration() const {
    if (keys.empty())
        return 0.0f;
    // The largest key time is returned rather than the last, so it holds even when keys are out of
    // order; an empty curve gives 0.
    float longest = keys[0].time;
    for (const Key& key : keys)
        longest = std::max(longest, key.time);
    return longest;
}

template class cParticleCurve<cScalarKey>;
template class cParticleCurve<cVectorKey>;
template class cParticleCurve<cColorKey>;
