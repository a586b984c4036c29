// Animation requests over the players of an object's subtree.
#include "scene/core/cObjectAnimation.h"

#include "scene/core/ChildParts.h"
#include "scene/core/cAnimationPlayer.h"
#include "scene/core/cGameObject.h"

#include <algorithm>

// The player stays empty until SetAnimationSet runs, so until then each request skips this level
// and only reaches the children.
cObjectAnimation::cObjectAnimation(cGameObject* owner) : owner(owner) {
}

// The destructor is defined here, where cAnimationPlayer is a complete type, because the
// unique_ptr member needs that type to delete the player.
cObjectAnimation::~cObjectAnimation() = default;

void cObjectAnimation::SetAnimationSet(const std::string& name) {
    // Any previous player is destroyed together with its current clip, time and flags. The new one
    // drives the owner's transform.
    player = std::make_unique<cAnimationPlayer>(&owner->transform, name);
}

void cObjectAnimation::Play(const std::string& name) {
    if (player)
        player->Play(name);
    // Each child's own Play recurses in turn, so the request reaches the whole subtree, each
    // level's player before its children.
    ForChildren<&cGameObject::animation>(owner, [&](cObjectAnimation& a) { a.Play(name); });
}

void cObjectAnimation::Stop(const std::string& name) {
    // A player whose current clip has another name keeps running. The name test is repeated at
    // every level of the subtree.
    if (player && player->currentName == name)
        player->Stop();
    ForChildren<&cGameObject::animation>(owner, [&](cObjectAnimation& a) { a.Stop(name); });
}

void cObjectAnimation::StopAll() {
    if (player)
        player->Stop();
    ForChildren<&cGameObject::animation>(owner, [](cObjectAnimation& a) { a.StopAll(); });
}

void cObjectAnimation::Resume(const std::string& name) {
    if (player && player->currentName == name)
        player->Resume();
    ForChildren<&cGameObject::animation>(owner, [&](cObjectAnimation& a) { a.Resume(name); });
}

void cObjectAnimation::ResumeAll() {
    if (player)
        player->Resume();
    ForChildren<&cGameObject::animation>(owner, [](cObjectAnimation& a) { a.ResumeAll(); });
}

void cObjectAnimation::Seek(const std::string& name, float seconds) {
    // Only this level's player is sought here. The children's Seek calls repeat the SeekOwn step
    // at each level below.
    SeekOwn(name, seconds);
    ForChildren<&cGameObject::animation>(owner, [&](cObjectAnimation& a) { a.Seek(name, seconds); });
}

void cObjectAnimation::SeekOwn(const std::string& name, float seconds) {
    if (player && player->currentName == name)
        player->Seek(seconds);
}

void cObjectAnimation::SeekFraction(const std::string& name, float fraction) {
    // The length is the largest over the subtree, so every player gets the same seconds. For
    // example, with clips of 2 and 4 seconds and a fraction of 0.5, both players are sought to 2
    // seconds, so the fraction holds only for the longest clip.
    Seek(name, GetClipLength(name) * fraction);
}

void cObjectAnimation::SetLoop(const std::string& name, bool loop) {
    // Unlike Stop or Seek, the loop flag is passed by name whatever clip is current, so it can be
    // set before the clip plays.
    if (player)
        player->SetLoop(name, loop);
    ForChildren<&cGameObject::animation>(owner, [&](cObjectAnimation& a) { a.SetLoop(name, loop); });
}

void cObjectAnimation::SetForward(bool forward) {
    if (player)
        player->forward = forward;
    ForChildren<&cGameObject::animation>(owner, [&](cObjectAnimation& a) { a.SetForward(forward); });
}

void cObjectAnimation::SetClipForward(const std::string& name, bool forward) {
    if (player && player->currentName == name)
        player->forward = forward;
    ForChildren<&cGameObject::animation>(owner, [&](cObjectAnimation& a) { a.SetClipForward(name, forward); });
}

void cObjectAnimation::SetBase(bool recursive) {
    // The base is taken from the local matrix as it is now, so call this after the object has been
    // placed.
    if (player)
        player->SetBase(owner->transform.localMatrix);
    // Without recursive, the children's players keep their old base.
    if (recursive)
        ForChildren<&cGameObject::animation>(owner, [](cObjectAnimation& a) { a.SetBase(true); });
}

bool cObjectAnimation::IsPlaying(const std::string& name) const {
    // The own player must be both playing and on the named clip. Past that, only active children
    // are asked, and the search stops at the first true answer.
    if (player && player->playing && player->currentName == name)
        return true;
    return AnyActiveChild<&cGameObject::animation>(owner, [&](const cObjectAnimation& a) { return a.IsPlaying(name); });
}

bool cObjectAnimation::IsAnyPlaying() const {
    if (player && player->playing)
        return true;
    return AnyActiveChild<&cGameObject::animation>(owner, [](const cObjectAnimation& a) { return a.IsAnyPlaying(); });
}

bool cObjectAnimation::IsLooping(const std::string& name) const {
    // A player that has the name but no current clip does not count as looping.
    if (player && player->currentName == name && player->current && player->current->loop)
        return true;
    return AnyActiveChild<&cGameObject::animation>(owner, [&](const cObjectAnimation& a) { return a.IsLooping(name); });
}

bool cObjectAnimation::HasCurrentClip(const std::string& name) const {
    if (player && player->currentName == name)
        return true;
    // Unlike the queries above, this walks the children directly, so inactive children are
    // searched as well.
    for (cGameObject* child : owner->node.children)
        if (child->animation.HasCurrentClip(name))
            return true;
    return false;
}

float cObjectAnimation::GetClipLength(const std::string& name) const {
    // A missing player contributes 0, so a subtree without any players gives 0.
    const float own = player ? player->GetClipLength(name) : 0.0f;
    return LargestOverChildren<&cGameObject::animation>(
        owner, own, [&](const cObjectAnimation& a) { return a.GetClipLength(name); });
}

float cObjectAnimation::GetCurrentLength() const {
    // Only the current clip's length counts here, whatever its name.
    const float own = player && player->current ? player->current->length : 0.0f;
    return LargestOverChildren<&cGameObject::animation>(owner, own,
                                                        [](const cObjectAnimation& a) { return a.GetCurrentLength(); });
}

float cObjectAnimation::GetTime(const std::string& name) const {
    const float own = player ? player->GetTime(name) : 0.0f;
    return LargestOverChildren<&cGameObject::animation>(owner, own,
                                                        [&](const cObjectAnimation& a) { return a.GetTime(name); });
}

float cObjectAnimation::GetMaxTime() const {
    // The own value comes from GetOwnTime, so a reversed clip counts from its end at every level.
    return LargestOverChildren<&cGameObject::animation>(owner, GetOwnTime(),
                                                        [](const cObjectAnimation& a) { return a.GetMaxTime(); });
}

float cObjectAnimation::GetOwnTime() const {
    if (!player || !player->current)
        return 0.0f;
    // For example, a reversed clip of length 3 at time 1 gives 2.
    return player->reversed ? player->current->length - player->time : player->time;
}

std::string cObjectAnimation::GetCurrentAnimationName() const {
    // Only this level's player is read; the children are not consulted.
    return player ? player->currentName : std::string();
}
