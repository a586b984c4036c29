// "animation": starts, resumes, reverses, lets finish or stops named animations on objects of the location, and
// through IsIdle lets a zero delay below it wait for the ones that do not loop.
#pragma once

#include "sources/scenario/cCommand.h"

#include <string>
#include <vector>

class cGameObject;

class cAnimationCmd : public cCommand {
public:
    enum { kStart = 0, kResume, kBackward, kFinish, kStop };

    struct Item {
        int32_t mode = kStop;
        // Either may name a "#" variable; an empty path is the location form itself.
        std::string animation;
        std::string path;
    };

    void Start() override;
    int32_t Update() override;
    // By the position of the attributes: mode, animation, object path; an item without attributes is ignored.
    void LoadItem(const XmlNode& element) override;
    // False while a started animation that does not loop still plays.
    bool IsIdle() override;
    const char* GetTag() const override;
    void CollectHintSteps(cHintStep& parentStep) override;
    void Describe(std::string& text) override;

    // "start", "resume", "backward", "finish"; any other word stops.
    static int32_t ModeOf(const std::string& word);

    std::vector<Item> items;

private:
    // The item's object (null when none is loaded) and its resolved animation name.
    cGameObject* Target(const Item& item, std::string& animation, std::string& path);
};
