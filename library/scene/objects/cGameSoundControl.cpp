// The sound-control object: cue parsing and the firing window.
#include "scene/objects/cGameSoundControl.h"

#include "framework/cFrameworkUtils.h"
#include "scene/core/cAnimationPlayer.h"
#include "sound/cSoundPlayer.h"

cGameSoundControl::cGameSoundControl(const std::string& name, cGameObject* parent) : cGameObject(name, parent) {
}

cGameSoundControl::~cGameSoundControl() = default;

const char* cGameSoundControl::GetTypeName() {
    return "sound_control";
}

// The name is cleared first. Text without a comma gives a default cue: time 0, no loop, no sound
// assigned, and an empty name.
cGameSoundControl::cCue cGameSoundControl::ParseCue(const std::string& text, std::string& name) {
    cCue cue;
    name.clear();
    const size_t comma = text.find(',');
    if (comma == std::string::npos)
        return cue;
    // For "1.5, splash, loop": the time is 1.5, rest becomes "splash, loop", the word after the
    // second comma is "loop" so loop is true, and the name is "splash".
    cue.time = float(StringToDouble(text.substr(0, comma).c_str()));
    std::string rest = text.substr(comma + 1);
    TrimString(rest);
    const size_t second = rest.find(',');
    if (second != std::string::npos) {
        std::string word = rest.substr(second + 1);
        TrimString(word);
        // Only the exact word "loop" (after trimming) sets looping; any other third field leaves
        // it false.
        cue.loop = word == "loop";
        // Blanks before this comma stay part of the name.
        rest.resize(second);
    }
    name = rest;
    cue.sound.AssignSound(name);
    return cue;
}

void cGameSoundControl::OnLoaded() {
    // Numbering starts at "sound1"; the first empty or absent entry ends the list, so a gap hides
    // every later cue.
    for (int n = 1;; ++n) {
        std::string text;
        properties.map.GetText("sound" + std::to_string(n), text);
        if (text.empty())
            break;
        std::string name;
        cues.push_back(ParseCue(text, name));
    }
}

float cGameSoundControl::AnimationClock() const {
    const cAnimationPlayer* player = animation.player.get();
    // Without a player, an object clip, a current animation or keys, the clock reads 0.
    if (!player || !player->objectClip || !player->current || !player->keys)
        return 0.0f;
    const int index = player->previousIndex;
    if (index < 0 || index >= player->keyCount)
        return 0.0f;
    return player->keys[index];
}

int cGameSoundControl::Update(float dt) {
    // The previous clock value is taken before the base update advances the animation.
    const float from = lastTime;
    cGameObject::Update(dt);
    if (firstUpdate) {
        // Cues the clock stands past at the start are not played.
        firstUpdate = false;
        lastTime = AnimationClock();
        return 0;
    }
    // While no animation plays, lastTime is kept, so the window resumes from where the clock
    // stopped.
    if (!animation.IsAnyPlaying())
        return 0;
    lastTime = AnimationClock();
    // The window is (from, lastTime]: a cue exactly at from already fired last time. If the clock
    // went backwards (a restart), from is above lastTime and nothing fires in that update.
    for (const cCue& cue : cues)
        if (from < cue.time && cue.time <= lastTime)
            cSoundPlayer::Instance()->PlaySound(cue.sound, cue.loop, 0.0f);
    return 0;
}
