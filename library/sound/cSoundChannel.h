// One playing instance of a "sound" resource: its fade state machine, its volume and its OpenAL source.
#pragma once

#include "platform/CriticalSection.h"
#include "resource_man/cResourceHandle.h"
#include "sound/cSoundSource.h"

class cSoundManager;

class cSoundChannel : public cSoundSource {
public:
    enum State { New, FadingIn, Playing, FadingOut, Stopped };

    // A fade time at or below this means at once.
    static constexpr float kFadeThreshold = 0.0001f;

    // Made only by cSoundManager::CreateChannel, on a loaded resource with a reader.
    cSoundChannel(cSoundManager* manager, cSoundImpl* device, const cResourceHandle& resource, bool music);
    // Stops and gives back the source, then leaves the manager's list.
    ~cSoundChannel() override;

    // The stream has ended or no source is held: Stop.
    void OnEnd() override;

    // From FadingOut with a fade: reverses into a fade-in from the level reached. From FadingOut or Stopped
    // otherwise: takes a fresh source and plays on from the saved position. New, FadingIn, Playing: nothing.
    void Play(float fadeIn);
    // Stop, back to the start, then Play.
    void Restart(float fadeIn);
    // A fade-out from FadingIn or Playing when both the time and the last fade's duration are above the
    // threshold; otherwise stops at once and gives back the source.
    void FadeOut(float seconds);
    void Stop();
    void SetLooping(bool loop);
    // Also sets the gain at once, even during a fade.
    void SetVolume(float volume);
    float GetVolume();
    bool IsPlaying();
    bool IsStopped();
    // Seconds played, from the sample counter and the held source's offset.
    float GetPosition();
    // A copy of the read position, taken under the channel's lock (a movie's decoders are shared with it).
    cSoundReadPosition GetReadPosition();
    // The tick's work: the fade step and the refill of the streamed buffers.
    void UpdateFade(float dt);
    void PauseForDeactivation();
    void ResumeAfterDeactivation();

    State GetState();
    float GetRemainingFade();
    float GetFadeDuration();
    bool IsMusic() const { return music_; }
    cResource* GetResource() const { return resource_.Get(); }

private:
    // category volume × f: during a fade f = clamp(volume × fraction, 0, 1), otherwise f is given whole.
    void ApplyGain(float level, bool clampLevel);
    float CategoryVolume() const;

    plat::CriticalSection lock_;
    cSoundManager* manager_;
    cResourceHandle resource_;
    State state_ = New;
    bool pausedByDeactivation_ = false;
    float volume_ = 1.0f;
    bool music_ = false;
    float remainingFade_ = 0.0f;
    float fadeDuration_ = 0.0f;
};
