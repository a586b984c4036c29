// Helpers of the minigame tests: the scene tests' control fixture (injected input, hit areas, events and sounds)
// with the sounds the minigames play, and the sound player stepped once per frame as the game does.
#pragma once

#include "ControlFixture.h"

#include "framework/MathUtils.h"
#include "graphics/mesh/GSceneRecords.h"
#include "platform/Random.h"
#include "scene/core/cAnimationPlayer.h"

#include <memory>
#include <string>
#include <vector>

namespace minigametest {

inline const char* const kMinigameSounds[] = {
    "l3_02_krutilka", "l2_2_2_diski", "l2_2_2_kolco", "l2_2_2_klac", "l3_01_peremesh", "l3_01_cloun",
    "l3_01_srubanie", "metal_take",   "can_open",     "mg_smeh",     "plastic_put",    "mg_zajigalka",
    "mg_tube",        "mg_lock",      "mg_cat",       "mg_proector", "mg_pot",         "mg_candy",
    "mg_fire",        "mg_ballon",    "mg_leika",     "mg_fish",     "mg_girja",       "mg_coin",
    "mg_garden",      "mg_startfire", "mg_finish",    "mg_bataries", "mg_zerno",       "mg_rotate"};

inline const cGSceneObjectClip kClipWithoutKeys{};

// Gives the object an animation player whose clips only keep time: (name, length in seconds, looping).
inline void GiveClips(cGameObject* object, std::initializer_list<std::tuple<const char*, float, bool>> clips) {
    if (!object->animation.player) {
        object->animation.player = std::make_unique<cAnimationPlayer>(&object->transform, "");
        object->animation.player->objectClip = &kClipWithoutKeys;
    }
    for (const auto& [name, length, loop] : clips)
        object->animation.player->clips[name] = {0.0f, 1.0f, length, loop};
}

// The object's current own clip while it plays, else empty.
inline std::string PlayingClip(const cGameObject* object) {
    const cAnimationPlayer* player = object->animation.player.get();
    return player && player->playing ? player->currentName : std::string();
}

class MinigameTest : public scenetest::ControlTest {
protected:
    void SetUp() override {
        scenetest::ControlTest::SetUp();
        plat::SeedRand(1);
        const std::vector<uint8_t> wav = soundtest::MakeWav(soundtest::CountingPcm(800));
        for (const char* name : kMinigameSounds) {
            sounds_.push_back(std::make_unique<soundtest::MemorySound>(name, wav));
            cResourceManager::GetSoundTable()[name] = sounds_.back()->Resource();
        }
    }
    void TearDown() override {
        std::vector<cGameObject*>& children = scene->root.node.children;
        while (!children.empty())
            delete children.back();
        cSoundPlayer::Instance()->ReleaseSounds();
        for (const auto& sound : sounds_)
            cResourceManager::GetSoundTable().erase(sound->Resource()->GetName());
        sounds_.clear();
        scenetest::ControlTest::TearDown();
    }

    // A frame as the game runs it: input, the tree's update, then the sound player hands back stopped sounds.
    void GameFrame(float dt = 0.0f) {
        Frame(dt);
        cSoundPlayer::Instance()->Update();
    }
    // The pointer at (x, y) in scene units with the left button down or up; the scene cursor follows.
    void MouseFrame(float x, float y, bool down, float dt = 0.0f) {
        PointAt(x, y);
        scene->cursorPosition[0] = x;
        scene->cursorPosition[1] = y;
        input.Button(0, down);
        GameFrame(dt);
    }
    // Names of the minigame sounds now listed by the sound player.
    bool IsSoundListed(const std::string& name) {
        for (cSoundChannel* channel : cSoundPlayer::Instance()->GetSounds())
            if (channel->GetResource() && channel->GetResource()->GetName() == name &&
                channel->GetState() != cSoundChannel::Stopped)
                return true;
        return false;
    }

private:
    std::vector<std::unique_ptr<soundtest::MemorySound>> sounds_;
};

} // namespace minigametest
