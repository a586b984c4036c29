// The channel's fade state machine and its gain rule.
#include "sound/cSoundChannel.h"

#include "sound/cSoundFormatReader.h"
#include "sound/cSoundManager.h"
#include "sound/cSoundResource.h"

#include <algorithm>
#include <mutex>

namespace {
cSoundFormatReader* ReaderOf(const cResourceHandle& resource) {
    auto* sound = resource.GetAs<cSoundResource>();
    return sound ? sound->GetReader() : nullptr;
}
} // namespace

cSoundChannel::cSoundChannel(cSoundManager* manager, cSoundImpl* device, const cResourceHandle& resource, bool music)
    : cSoundSource(device, ReaderOf(resource)), manager_(manager), resource_(resource), music_(music) {
}

// The source goes back under the channel's lock, so no UpdateFade on this channel can refill it
// meanwhile; RemoveChannel, which takes the device lock, runs only after that lock is dropped,
// which keeps the tick's order of device lock first, then channel lock.
cSoundChannel::~cSoundChannel() {
    {
        std::lock_guard hold(lock_);
        ReleaseSource();
    }
    if (manager_)
        manager_->RemoveChannel(this);
    resource_.Release();
}

void cSoundChannel::OnEnd() {
    Stop();
}

// Without a manager the category factor is 1, so the gain is the channel's own level.
float cSoundChannel::CategoryVolume() const {
    return manager_ ? manager_->GetCategoryVolume(music_) : 1.0f;
}

// Example: music category 0.5, volume 0.8, a fade halfway through gives level 0.4 and gain 0.2.
// SetVolume and Play pass the level unclamped, so a volume above 1 reaches SetGain whole.
void cSoundChannel::ApplyGain(float level, bool clampLevel) {
    if (clampLevel)
        level = std::clamp(level, 0.0f, 1.0f);
    SetGain(CategoryVolume() * level);
}

void cSoundChannel::Play(float fadeIn) {
    std::lock_guard hold(lock_);
    // Example: a 2 s fade-out with 0.5 s left is at 25%; Play(1) sets remainingFade_ to 1 × (1 −
    // 0.25) = 0.75, and UpdateFade's fade-in fraction (1 − 0.75) / 1 starts again at 25%.
    if (fadeIn > kFadeThreshold && fadeDuration_ > kFadeThreshold && state_ == FadingOut) {
        // The level goes back up from where the fade-out had brought it.
        remainingFade_ = fadeIn * (1.0f - remainingFade_ / fadeDuration_);
        fadeDuration_ = fadeIn;
        state_ = FadingIn;
        return;
    }
    // New, FadingIn and Playing return here; a New channel reaches playback through Restart, whose
    // Stop first moves it to Stopped.
    if (state_ != FadingOut && state_ != Stopped)
        return;
    // The source is taken and Refill runs before PlaySource, so the source starts with what Refill
    // supplies.
    AcquireSource();
    Refill(true);
    // Duration and remaining time start equal, so the first UpdateFade step gives the fraction dt
    // / fadeIn of the volume.
    if (fadeIn > kFadeThreshold) {
        SetGain(0.0f);
        state_ = FadingIn;
        remainingFade_ = fadeDuration_ = fadeIn;
    } else {
        ApplyGain(volume_, false);
        state_ = Playing;
    }
    PlaySource();
}

void cSoundChannel::Restart(float fadeIn) {
    std::lock_guard hold(lock_);
    // Stop leaves the state Stopped, so the Play below never takes the fade-reversal branch and
    // always takes a fresh source; the zeroed counter makes GetPosition count from the start.
    Stop();
    if (reader_)
        reader_->GetStartPosition(position_);
    sampleCounter_ = 0;
    Play(fadeIn);
}

void cSoundChannel::FadeOut(float seconds) {
    std::lock_guard hold(lock_);
    if (seconds > kFadeThreshold && fadeDuration_ > kFadeThreshold) {
        // Example: a 2 s fade-in with 1.5 s left is at 25%; FadeOut(1) sets remainingFade_ to 1 ×
        // (1 − 0.75) = 0.25, and the fade-out fraction 0.25 / 1 carries on down from 25%.
        if (state_ == FadingIn) {
            // The level goes on down from where the fade-in had brought it.
            remainingFade_ = seconds * (1.0f - remainingFade_ / fadeDuration_);
            fadeDuration_ = seconds;
            state_ = FadingOut;
        } else if (state_ == Playing) {
            remainingFade_ = fadeDuration_ = seconds;
            state_ = FadingOut;
        }
        // From New, Stopped or an ongoing fade-out, a timed request changes nothing; a running
        // fade-out keeps its own time.
        return;
    }
    state_ = Stopped;
    PauseSource();
    ReleaseSource();
}

void cSoundChannel::Stop() {
    // A time of 0 is under the threshold, so this always takes the immediate branch: Stopped,
    // paused and the source given back.
    FadeOut(0.0f);
}

void cSoundChannel::SetLooping(bool loop) {
    std::lock_guard hold(lock_);
    position_.loop = loop;
}

void cSoundChannel::SetVolume(float volume) {
    std::lock_guard hold(lock_);
    volume_ = volume;
    ApplyGain(volume, false);
}

float cSoundChannel::GetVolume() {
    std::lock_guard hold(lock_);
    return volume_;
}

bool cSoundChannel::IsPlaying() {
    std::lock_guard hold(lock_);
    return state_ == FadingIn || state_ == Playing || state_ == FadingOut;
}

bool cSoundChannel::IsStopped() {
    std::lock_guard hold(lock_);
    return state_ == Stopped;
}

cSoundChannel::State cSoundChannel::GetState() {
    std::lock_guard hold(lock_);
    return state_;
}

float cSoundChannel::GetRemainingFade() {
    std::lock_guard hold(lock_);
    return remainingFade_;
}

float cSoundChannel::GetFadeDuration() {
    std::lock_guard hold(lock_);
    return fadeDuration_;
}

float cSoundChannel::GetPosition() {
    std::lock_guard hold(lock_);
    if (!reader_)
        return 0.0f;
    const uint32_t rate = reader_->GetFormat().samplesPerSec;
    // The rate check keeps a format without a rate from dividing by zero.
    if (rate == 0)
        return 0.0f;
    // Example: rate 44100, counter 88200 and a source offset of 22050 give 110250 samples, 2.5 s.
    const int64_t samples = sampleCounter_ + (HasSource() ? GetSampleOffset() : 0);
    return static_cast<float>(static_cast<double>(samples) / rate);
}

cSoundReadPosition cSoundChannel::GetReadPosition() {
    std::lock_guard hold(lock_);
    return position_;
}

void cSoundChannel::UpdateFade(float dt) {
    std::lock_guard hold(lock_);
    // While paused by deactivation, neither the fade time nor the gain moves and no refill runs.
    if (pausedByDeactivation_)
        return;
    switch (state_) {
    case FadingIn:
        // Example: duration 1, volume 0.8, 0.3 s left and dt 0.2 leave 0.1 s and level 0.8 × 0.9 =
        // 0.72; the tick after the time runs out sets the whole volume and Playing.
        if (remainingFade_ > 0.0f) {
            remainingFade_ -= dt;
            ApplyGain(volume_ * (fadeDuration_ - remainingFade_) / fadeDuration_, true);
        } else {
            ApplyGain(volume_, false);
            state_ = Playing;
            remainingFade_ = 0.0f;
        }
        Refill(false);
        break;
    case Playing:
        Refill(false);
        break;
    case FadingOut:
        // A step that takes the time below zero gives a negative level, which the clamp turns into
        // 0; the next tick then stops the channel.
        if (remainingFade_ > 0.0f) {
            remainingFade_ -= dt;
            ApplyGain(volume_ * remainingFade_ / fadeDuration_, true);
            Refill(false);
        } else {
            remainingFade_ = 0.0f;
            Stop();
        }
        break;
    case New:
    case Stopped:
        break;
    }
}

void cSoundChannel::PauseForDeactivation() {
    std::lock_guard hold(lock_);
    // The flag makes repeated deactivations harmless and lets ResumeAfterDeactivation play only
    // sources paused this way.
    if (pausedByDeactivation_)
        return;
    PauseSource();
    pausedByDeactivation_ = true;
}

void cSoundChannel::ResumeAfterDeactivation() {
    std::lock_guard hold(lock_);
    if (!pausedByDeactivation_)
        return;
    PlaySource();
    pausedByDeactivation_ = false;
}
