// Evaluation of key-frame tracks: matrix blending that keeps the keys' scale, colour blending, end handling.
#include "framework/cKeyframeTrack.h"

#include <algorithm>

cKeyframe cKeyframeTrack::MakeKey(const cMatrix& matrix, float time) {
    cKeyframe key{time, matrix, {}};
    key.color.SetColorFromArgb(0xFFFFFFFFu);
    return key;
}

cKeyframe cKeyframeTrack::MakeKeyColor(const cMatrix& matrix, const cColor& color, float time) {
    return {time, matrix, color};
}

size_t cKeyframeTrack::FindKey(float t) const {
    const auto later = std::upper_bound(keys.begin(), keys.end(), t,
                                        [](float value, const cKeyframe& key) { return value < key.time; });
    if (later == keys.end())
        return keys.size();
    return later == keys.begin() ? 0 : static_cast<size_t>(later - keys.begin()) - 1;
}

void cKeyframeTrack::Update(float dt) {
    if (!playing)
        return;
    bool finished = false;
    if (keys.empty()) {
        // Nothing to show: the track ends without touching its target.
        playing = false;
        finished = true;
    } else {
        const size_t k = FindKey(time);
        if (k >= keys.size()) {
            const cKeyframe& last = keys.back();
            time = last.time;
            playing = false;
            finished = true;
            currentMatrix = last.matrix;
            currentColor = last.color;
        } else if (time < keys[k].time || k + 1 >= keys.size()) {
            // Before the first key the track holds the first key's state.
            currentMatrix = keys[k].matrix;
            currentColor = keys[k].color;
        } else {
            Blend(keys[k], keys[k + 1]);
        }
        ApplyToTarget();
        time += dt;
    }
    // Last of all: the handler may clear or destroy this track, so nothing of it is touched afterwards.
    if (finished && endHandler) {
        const cSharedPtr<cDelegate> handler = endHandler;
        handler->Invoke(this);
    }
}

void cKeyframeTrack::Play() {
    playing = true;
    Update(0.0f);
}

void cKeyframeTrack::Clear() {
    time = 0.0f;
    playing = false;
    keys.clear();
}

void cKeyframeTrack::Blend(const cKeyframe& k0, const cKeyframe& k1) {
    // FindKey gives k0.time <= time < k1.time, so the span is not empty.
    const float f = (time - k0.time) / (k1.time - k0.time);

    cVector3 s0, s1;
    k0.matrix.GetScale(s0);
    k1.matrix.GetScale(s1);
    const cVector3 scale = s0 + (s1 - s0) * f;

    cMatrix difference, step, blended;
    k1.matrix.Subtract(difference, k0.matrix);
    difference.Scaled(step, f);
    k0.matrix.Add(blended, step);

    // An element-wise blend of two rotations shortens the rows; give them the blended scale back. Rows that
    // vanished (keys half a turn apart) have no direction left to scale and stay as they are.
    cVector3 shrunk;
    blended.GetScale(shrunk);
    const auto ratio = [](float wanted, float actual) { return actual > 1e-6f ? wanted / actual : 1.0f; };
    blended.ScaleRows({ratio(scale.x, shrunk.x), ratio(scale.y, shrunk.y), ratio(scale.z, shrunk.z)});
    currentMatrix = blended;

    k0.color.Lerp(currentColor, k1.color, f);
}

void cKeyframeTrack::ApplyToTarget() {
    if (!target)
        return;
    if (matrixMode == 1)
        target->SetKeyframeMatrix(currentMatrix, worldMatrix);
    if (colorMode == 1) {
        target->SetKeyframeLocalColor(currentColor);
    } else if (colorMode == 2) {
        const cColor world = target->GetKeyframeWorldColor();
        target->SetKeyframeLocalColor(
            {currentColor.r * world.r, currentColor.g * world.g, currentColor.b * world.b, currentColor.a * world.a});
    }
}
