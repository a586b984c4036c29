// The "animation" command.
#include "sources/scenario/cAnimationCmd.h"

#include "framework/XmlNode.h"
#include "framework/cLog.h"
#include "scene/core/cGameObject.h"
#include "sources/framework/LocationLookups.h"
#include "sources/framework/cGameProfile.h"
#include "sources/framework/cLocationForm.h"
#include "sources/framework/cObjectFader.h"
#include "sources/scenario/ObjectCommandSupport.h"
#include "sources/scenario/ScriptValues.h"

// The match is exact and case-sensitive, so "Start" or an empty word stops.
int32_t cAnimationCmd::ModeOf(const std::string& word) {
    if (word == "start")
        return kStart;
    if (word == "resume")
        return kResume;
    if (word == "backward")
        return kBackward;
    if (word == "finish")
        return kFinish;
    return kStop;
}

cGameObject* cAnimationCmd::Target(const Item& item, std::string& animation, std::string& path) {
    // Both values are resolved before the location check, so Start still has the path for its
    // fallback when no location is found.
    ResolveArgument(item.path, path, this);
    ResolveArgument(item.animation, animation, this);
    cLocationForm* location = CommandLocation(this);
    if (!location)
        return nullptr;
    if (path.empty())
        return location;
    // A path that names no object returns null, and Start then falls back to the profile.
    return ResolveObjectPathFrom(path, location);
}

void cAnimationCmd::Start() {
    cLocationForm* location = CommandLocation(this);
    for (const Item& item : items) {
        std::string animation;
        std::string path;
        cGameObject* target = Target(item, animation, path);
        if (!target) {
            // The path may name a location that is not open: its saved animation states change instead.
            if (currentGameProfile &&
                currentGameProfile->SetObjectAnimPlaying(path, animation, item.mode != kStop, item.mode == kStart)) {
                currentGameProfile->SetObjectAnimForward(path, animation, item.mode != kBackward);
                continue;
            }
            KLOG(kLogError, "Location '%s' error. Object '%s' not found\n", CommandLocationName(this).c_str(),
                 path.c_str());
            continue;
        }
        // The fader's waits are cleared once for each item whose object was found.
        if (location && location->fader)
            location->fader->ClearWaits();
        // Forward is reset for every item, so an earlier backward run does not carry over.
        // kBackward then sets it back to false and falls through into resume.
        target->animation.SetForward(true);
        switch (item.mode) {
        case kStart:
            target->modelAnimation.Play(animation);
            target->animation.Play(animation);
            break;
        case kBackward:
            target->animation.SetForward(false);
            [[fallthrough]];
        case kResume:
            // An empty animation name resumes every animation on the object.
            if (animation.empty()) {
                target->modelAnimation.ResumeAll();
                target->animation.ResumeAll();
            } else {
                target->modelAnimation.Resume(animation);
                target->animation.Resume(animation);
            }
            break;
        case kFinish:
            // Looping is turned off on both animation sets.
            target->modelAnimation.PlayLooped(animation, false);
            target->animation.SetLoop(animation, false);
            break;
        // Reached by kStop, which ModeOf also returns for unknown words. As with resume, an empty
        // name stops all animations.
        default:
            if (animation.empty()) {
                target->modelAnimation.StopAll();
                target->animation.StopAll();
            } else {
                target->modelAnimation.Stop(animation);
                target->animation.Stop(animation);
            }
            break;
        }
    }
}

int32_t cAnimationCmd::Update() {
    // Always done at once. Waiting for the animations goes through IsIdle.
    return 1;
}

void cAnimationCmd::LoadItem(const XmlNode& element) {
    std::string word;
    // Attribute names do not matter, only their order: with attributes "start", "walk", "door",
    // the object "door" starts "walk". A missing second or third attribute leaves that field
    // empty.
    if (!GetAttributeAt(element, 0, word))
        return;
    Item item;
    item.mode = ModeOf(word);
    GetAttributeAt(element, 1, item.animation);
    GetAttributeAt(element, 2, item.path);
    items.push_back(std::move(item));
}

bool cAnimationCmd::IsIdle() {
    // Items whose object cannot be found are skipped. Looping animations are skipped too, since
    // they never end on their own.
    for (const Item& item : items) {
        std::string animation;
        std::string path;
        cGameObject* target = Target(item, animation, path);
        if (!target)
            continue;
        if (target->modelAnimation.IsLooping(animation) || target->animation.IsLooping(animation))
            continue;
        if (target->modelAnimation.IsPlaying(animation) || target->animation.IsPlaying(animation))
            return false;
    }
    return true;
}

const char* cAnimationCmd::GetTag() const {
    return "animation";
}

void cAnimationCmd::CollectHintSteps(cHintStep& parentStep) {
    cCommand::CollectHintSteps(AddContextHintStep(parentStep, 7));
}

// Items "walk" and "open" append "(walk,open,)" after the base text, with a comma after each name.
void cAnimationCmd::Describe(std::string& text) {
    cCommand::Describe(text);
    text += "(";
    for (const Item& item : items)
        text += item.animation + ",";
    text += ")";
}
