// The engine's sound service: the OpenAL device with its sound thread, the live channels of the two
// categories (sound and music), and the category volumes that follow "sound_volume" and "music_volume".
#pragma once

#include "framework/cDelegate.h"
#include "framework/cSharedPtr.h"
#include "framework/cSingletonInstance.h"
#include "platform/CriticalSection.h"
#include "resource_man/cResourceHandle.h"
#include "sound/cSoundImpl.h"

#include <vector>

class cSoundChannel;

class cSoundManager : public cSingletonInstance<cSoundManager> {
public:
    cSoundManager();
    ~cSoundManager() override;

    // A new channel in state New, or null when the resource has no reader. The caller gives it back with
    // DestroyChannel.
    cSoundChannel* CreateChannel(const cResourceHandle& resource, bool music);
    // Deletes the channel; nothing once the manager's destruction has begun.
    void DestroyChannel(cSoundChannel* channel);
    // Takes the channel out of its list; nothing once the manager's destruction has begun.
    void RemoveChannel(cSoundChannel* channel);

    void SetSoundVolumePercent(int percent);
    void SetMusicVolumePercent(int percent);
    float GetCategoryVolume(bool music);

    // The game's per-frame call; no fade or refill runs here (they belong to the sound thread).
    void Update(float dt);
    // The tick, on the sound thread under the device lock: every music channel's, then every sound channel's
    // fade step with the measured time since the last tick.
    void OnFrame();
    // Activation listener: pauses every channel while the window is inactive, resumes after.
    void OnActivate(bool active);
    bool IsDeviceOpen() const { return device_.IsDeviceOpen(); }

    cSoundImpl& GetDevice() { return device_; }
    const std::vector<cSoundChannel*>& GetSoundChannels() const { return soundChannels_; }
    const std::vector<cSoundChannel*>& GetMusicChannels() const { return musicChannels_; }

    // Tests drive the tick by hand: while off, a manager made afterwards leaves its sound thread suspended.
    static void SetThreadEnabled(bool enabled);

private:
    // Settings accessors of "sound_volume" and "music_volume".
    float GetSoundVolume();
    float GetMusicVolume();
    void SetSoundVolume(float volume);
    void SetMusicVolume(float volume);

    double lastTickTime_ = 0.0;
    std::vector<cSoundChannel*> soundChannels_;
    std::vector<cSoundChannel*> musicChannels_;
    cSoundImpl device_;
    float soundVolume_ = 1.0f;
    float musicVolume_ = 1.0f;
    plat::CriticalSection volumeLock_;
    bool alive_ = true;
    cSharedPtr<cDelegate> activationListener_;
};
