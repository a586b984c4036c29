// The game's sound API: one-shot and looping sounds by resource, one music track at a time with cross-fades,
// suspending and resuming music, and handing finished channels back once per frame. Main thread only.
#pragma once

#include "framework/cSingletonInstance.h"
#include "resource_man/cResourceHandle.h"

#include <vector>

class cSoundChannel;

class cSoundPlayer : public cSingletonInstance<cSoundPlayer> {
public:
    struct MusicEntry {
        cSoundChannel* channel = nullptr;
        // Given back once stopped.
        bool remove = false;
    };

    cSoundPlayer();
    // Gives back the sounds; music channels are left to the sound manager.
    ~cSoundPlayer() override;

    void PlaySound(const cResourceHandle& sound, bool loop, float fadeIn);
    // Fades out every channel of the resource; they stay listed until Update.
    void StopSound(const cResourceHandle& sound, float fade);
    bool HasSound(const cResourceHandle& sound);
    // Fading in or playing.
    bool IsSoundPlaying(const cResourceHandle& sound);
    // Fades out every track and starts this one, looping, with a 1 s fade-in; a track that already plays this
    // resource goes on instead.
    void PlayMusic(const cResourceHandle& music, float fadeOut);
    // Brings a listed track of this resource back to the front at full level, fading out the others.
    void ResumeMusic(const cResourceHandle& music, float fadeOut);
    // Fades out the current track but keeps it listed, to be resumed.
    void SuspendMusic(float fade);
    void ResumeCurrentMusic(float fadeIn);
    void StopMusic(float fade);
    bool IsMusicPlaying();
    bool IsMusicSuspended();
    // Gives back every sound channel; nothing once the player has been destroyed.
    void ReleaseSounds();
    // Gives back finished sounds and stopped music marked for removal.
    void Update();

    // Callers pass it as the fade-out of music changes; the player never reads it.
    float musicFadeTime = 1.1f;

    const std::vector<cSoundChannel*>& GetSounds() const { return sounds_; }
    const std::vector<MusicEntry>& GetMusic() const { return music_; }

private:
    std::vector<cSoundChannel*> sounds_;
    std::vector<MusicEntry> music_;
};
