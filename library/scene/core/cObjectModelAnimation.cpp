// Animation requests over the models of an object's subtree.
#include "scene/core/cObjectModelAnimation.h"

#include "scene/core/ChildParts.h"
#include "scene/core/cGameObject.h"
#include "scene/models/cObjectModel.h"

#include <algorithm>

void cObjectModelAnimation::Play(const std::string& name) {
    // An object without a model skips its own step, but the request still goes on to its children.
    if (cObjectModel* model = owner->model)
        model->PlayAnimation(name);
    ForChildren<&cGameObject::modelAnimation>(owner, [&](cObjectModelAnimation& a) { a.Play(name); });
}

void cObjectModelAnimation::SetClipLoop(const std::string& name, bool loop) {
    // The loop flag is set on every model, whatever animation each one is currently on.
    if (cObjectModel* model = owner->model)
        model->SetAnimationLoop(name, loop);
    ForChildren<&cGameObject::modelAnimation>(owner, [&](cObjectModelAnimation& a) { a.SetClipLoop(name, loop); });
}

void cObjectModelAnimation::SetParameter(const std::string& name, float value) {
    // The parameter is passed to every model in the subtree, without any name test on the current
    // animation.
    if (cObjectModel* model = owner->model)
        model->SetParameter(name, value);
    ForChildren<&cGameObject::modelAnimation>(owner, [&](cObjectModelAnimation& a) { a.SetParameter(name, value); });
}

void cObjectModelAnimation::StopAll() {
    // Every model's animation stops, whatever its name.
    if (cObjectModel* model = owner->model)
        model->StopAnimation();
    ForChildren<&cGameObject::modelAnimation>(owner, [](cObjectModelAnimation& a) { a.StopAll(); });
}

void cObjectModelAnimation::ResumeAll() {
    // Every model is resumed, whatever its current animation.
    if (cObjectModel* model = owner->model)
        model->ResumeAnimation();
    ForChildren<&cGameObject::modelAnimation>(owner, [](cObjectModelAnimation& a) { a.ResumeAll(); });
}

void cObjectModelAnimation::Stop(const std::string& name) {
    // Models on another animation are left as they are. The test repeats at each level.
    if (cObjectModel* model = owner->model; model && model->IsCurrent(name))
        model->StopAnimation();
    ForChildren<&cGameObject::modelAnimation>(owner, [&](cObjectModelAnimation& a) { a.Stop(name); });
}

void cObjectModelAnimation::Resume(const std::string& name) {
    if (cObjectModel* model = owner->model; model && model->IsCurrent(name))
        model->ResumeAnimation();
    ForChildren<&cGameObject::modelAnimation>(owner, [&](cObjectModelAnimation& a) { a.Resume(name); });
}

void cObjectModelAnimation::SetPosition(const std::string& name, float fraction) {
    // Only this level's model is moved here. The children's SetPosition calls repeat the step
    // below.
    SetOwnPosition(name, fraction);
    ForChildren<&cGameObject::modelAnimation>(owner, [&](cObjectModelAnimation& a) { a.SetPosition(name, fraction); });
}

void cObjectModelAnimation::SetOwnPosition(const std::string& name, float fraction) {
    // The fraction is handed to the model only when its current animation has this name.
    if (cObjectModel* model = owner->model; model && model->IsCurrent(name))
        model->SetPosition(fraction);
}

void cObjectModelAnimation::SetPositionAll(float fraction) {
    // This ignores names: every model in the subtree gets the same fraction.
    if (cObjectModel* model = owner->model)
        model->SetPosition(fraction);
    ForChildren<&cGameObject::modelAnimation>(owner, [&](cObjectModelAnimation& a) { a.SetPositionAll(fraction); });
}

void cObjectModelAnimation::SetForward(const std::string& name, bool forward) {
    if (cObjectModel* model = owner->model; model && model->IsCurrent(name))
        model->SetForward(forward);
    ForChildren<&cGameObject::modelAnimation>(owner, [&](cObjectModelAnimation& a) { a.SetForward(name, forward); });
}

void cObjectModelAnimation::SetTime(const std::string& name, float seconds) {
    // A clip of length 0 (or one no model knows) has only its end to show; the division would give NaN.
    const float length = GetLength(name);
    // For example, a largest length of 4 and seconds of 1 give a fraction of 0.25, and that same
    // fraction goes to each model whose current animation is the named one. A length of 0 gives
    // the fraction 1.
    SetPosition(name, length > 0.0f ? seconds / length : 1.0f);
}

bool cObjectModelAnimation::IsPlaying(const std::string& name) const {
    // Only active children are searched past this point, and the first hit ends the search.
    if (cObjectModel* model = owner->model; model && model->IsPlayingNamed(name))
        return true;
    return AnyActiveChild<&cGameObject::modelAnimation>(
        owner, [&](const cObjectModelAnimation& a) { return a.IsPlaying(name); });
}

bool cObjectModelAnimation::IsAnyPlaying() const {
    if (cObjectModel* model = owner->model; model && model->IsPlaying())
        return true;
    return AnyActiveChild<&cGameObject::modelAnimation>(
        owner, [](const cObjectModelAnimation& a) { return a.IsAnyPlaying(); });
}

bool cObjectModelAnimation::IsLooping(const std::string& name) const {
    // The model must be playing the named animation and be looped; a looped model that is only
    // stopped on it does not count.
    if (cObjectModel* model = owner->model; model && model->IsPlayingNamed(name) && model->IsLooped())
        return true;
    return AnyActiveChild<&cGameObject::modelAnimation>(
        owner, [&](const cObjectModelAnimation& a) { return a.IsLooping(name); });
}

float cObjectModelAnimation::GetLength(const std::string& name) const {
    cObjectModel* model = owner->model;
    // A model on another animation contributes 0, so the result is the longest matching length in
    // the subtree.
    const float own = model && model->IsCurrent(name) ? model->GetLength() : 0.0f;
    return LargestOverChildren<&cGameObject::modelAnimation>(
        owner, own, [&](const cObjectModelAnimation& a) { return a.GetLength(name); });
}

float cObjectModelAnimation::GetTime(const std::string& name) const {
    cObjectModel* model = owner->model;
    // This test compares the current name directly, where GetLength uses IsCurrent.
    const float own = model && model->GetCurrentName() == name ? model->GetTime() : 0.0f;
    return LargestOverChildren<&cGameObject::modelAnimation>(
        owner, own, [&](const cObjectModelAnimation& a) { return a.GetTime(name); });
}

float cObjectModelAnimation::GetPlayingLength() const {
    cObjectModel* model = owner->model;
    // Stopped models count as 0, so the result is 0 when nothing in the subtree plays.
    const float own = model && model->IsPlaying() ? model->GetLength() : 0.0f;
    return LargestOverChildren<&cGameObject::modelAnimation>(
        owner, own, [](const cObjectModelAnimation& a) { return a.GetPlayingLength(); });
}

float cObjectModelAnimation::GetPlayingTime() const {
    cObjectModel* model = owner->model;
    // Each playing model's time counts, whatever animation it is on.
    const float own = model && model->IsPlaying() ? model->GetTime() : 0.0f;
    return LargestOverChildren<&cGameObject::modelAnimation>(
        owner, own, [](const cObjectModelAnimation& a) { return a.GetPlayingTime(); });
}

std::string cObjectModelAnimation::GetCurrentName() const {
    // Only the owner's model is read; the children are not consulted.
    return owner->model ? owner->model->GetCurrentName() : std::string();
}
