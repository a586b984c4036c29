// The "sound_control" object: plays sounds when its animation clock passes the key values of its cues
// ("sound1", "sound2", ...: "time, name[, loop]").
#pragma once

#include "resource_man/cResourceHandle.h"
#include "scene/core/cGameObject.h"

#include <string>
#include <vector>

class cGameSoundControl : public cGameObject {
public:
    struct cCue {
        // In the key values of the object's animation.
        float time = 0.0f;
        bool loop = false;
        cResourceHandle sound;
    };

    cGameSoundControl(const std::string& name, cGameObject* parent);
    ~cGameSoundControl() override;

    // Reads the cues, up to the first empty "sound<N>".
    void OnLoaded() override;
    // Plays the cues whose time the clock passed since the previous update.
    int Update(float dt) override;
    const char* GetTypeName() override;

    // One cue from its text; the name is what AssignSound gets.
    static cCue ParseCue(const std::string& text, std::string& name);
    // The key value at the previous key of the object's current object clip, 0 without one.
    float AnimationClock() const;

    std::vector<cCue> cues;
    float lastTime = 0.0f;
    bool firstUpdate = true;
};
