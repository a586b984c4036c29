// The object fader's steps. A fade without duration has no share of time left: it is at its end, so the next
// step finishes it instead of dividing 0 by 0.
#include "sources/framework/cObjectFader.h"

#include "scene/core/cGameObject.h"
#include "scene/forms/cGameForm.h"

#include <algorithm>

namespace {

// Used when Fade gets a negative duration.
constexpr float kDefaultDuration = 0.5f;

void SetAlpha(cGameObject* object, float alpha) {
    // The colour becomes white with that alpha, replacing any tint in the local colour.
    object->transform.SetLocalColour(cColor{1.0f, 1.0f, 1.0f, alpha});
}

} // namespace

cObjectFader::cObjectFader(cGameObject* owner) : owner(owner) {
}

cObjectFader::~cObjectFader() {
    awaitedSound.Release();
}

bool cObjectFader::Step(FadeEntry& entry, float dt) {
    entry.timeLeft -= dt;
    // a is the share of time left, clamped to 0..1: with duration 0.5 and 0.2 s left, a is 0.4, so
    // a fade-in shows alpha 0.6 and a fade-out 0.4.
    const float a = entry.duration > 0.0f ? std::clamp(entry.timeLeft / entry.duration, 0.0f, 1.0f) : 0.0f;
    SetAlpha(entry.object, entry.fadeIn ? 1.0f - a : a);
    // The clamp makes a exactly 0 once timeLeft reaches 0 or below, which ends the fade.
    return a == 0.0f;
}

void cObjectFader::Finish(FadeEntry& entry) {
    // A fade-in ends active and opaque, a fade-out inactive and transparent.
    entry.object->properties.active = entry.fadeIn;
    SetAlpha(entry.object, entry.fadeIn ? 1.0f : 0.0f);
}

void cObjectFader::Fade(cGameObject* object, bool fadeIn, float duration) {
    // Any new fade request drops the awaited sound, even for a null object.
    awaitedSound.Release();
    if (!object)
        return;
    if (duration < 0.0f)
        duration = kDefaultDuration;
    for (FadeEntry& entry : fades) {
        if (entry.object != object)
            continue;
        // The same direction again leaves the running fade and its timing untouched.
        if (entry.fadeIn == fadeIn)
            return;
        // The time left is rescaled to the new duration: a fade with duration 0.5 and 0.2 s left,
        // turned with a duration of 1, keeps 0.4 s; Step with 0 recolours at once.
        entry.timeLeft = entry.duration > 0.0f ? duration * entry.timeLeft / entry.duration : 0.0f;
        entry.duration = duration;
        entry.fadeIn = fadeIn;
        Step(entry, 0.0f);
        entry.awaited = true;
        return;
    }
    // A new fade starts with its whole duration left and is awaited.
    fades.push_back({object, fadeIn, duration, duration, true});
    // The object is made active so that a fade-in can be seen and a fade-out starts from full
    // view.
    object->properties.active = true;
    SetAlpha(object, fadeIn ? 0.0f : 1.0f);
    bool force = true;
    // The world colour is updated at once so the starting alpha shows before the next Update.
    object->transform.UpdateWorldColour(force);
}

void cObjectFader::Update(float dt) {
    // The index only moves on when nothing was erased, since erasing shifts the next entry into
    // place i.
    for (size_t i = 0; i < fades.size();) {
        if (Step(fades[i], dt)) {
            Finish(fades[i]);
            fades.erase(fades.begin() + ptrdiff_t(i));
        } else {
            ++i;
        }
    }
}

void cObjectFader::FinishAll() {
    // Every fade jumps to its end state before the list and all waits are cleared.
    for (FadeEntry& entry : fades)
        Finish(entry);
    fades.clear();
    ClearWaits();
}

void cObjectFader::ClearWaits() {
    for (FadeEntry& entry : fades)
        entry.awaited = false;
    awaitedAnimations.clear();
    awaitedSound.Release();
    awaitedForm = nullptr;
}

void cObjectFader::CancelFade(cGameObject* object, bool visible) {
    if (!object)
        return;
    auto found = std::find_if(fades.begin(), fades.end(), [object](const FadeEntry& e) { return e.object == object; });
    if (found != fades.end()) {
        // Finish runs first, then the requested visibility overrides its end state.
        Finish(*found);
        fades.erase(found);
    }
    object->properties.active = visible;
    const cColor& world = object->transform.worldColour;
    // The new local colour takes the world colour's red, green and blue, with alpha 1 or 0.
    object->transform.SetLocalColour(cColor{world.r, world.g, world.b, visible ? 1.0f : 0.0f});
}

bool cObjectFader::HasFade(const cGameObject* object) const {
    return std::any_of(fades.begin(), fades.end(), [object](const FadeEntry& e) { return e.object == object; });
}

void cObjectFader::OnObjectDeleted(cGameObject* object) {
    // All fades of the deleted object go, and the awaited form is forgotten when it is that
    // object.
    fades.erase(std::remove_if(fades.begin(), fades.end(), [object](const FadeEntry& e) { return e.object == object; }),
                fades.end());
    if (awaitedForm && static_cast<cGameObject*>(awaitedForm) == object)
        awaitedForm = nullptr;
}
