// The sound service: channel lists, category volumes bound to the settings, the tick and activation.
#include "sound/cSoundManager.h"

#include "framework/cMemberDelegate.h"
#include "framework/cNameRegistry.h"
#include "framework/cSettings.h"
#include "framework/cTextProperty.h"
#include "framework/win32/cWin32Application.h"
#include "platform/Clock.h"
#include "sound/cSoundChannel.h"
#include "sound/cSoundResource.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

namespace {
// Read only by the constructor: turned off beforehand, the thread stays suspended and ticks come
// only from direct Tick calls.
bool g_threadEnabled = true;
const char* const kVolumeKeys[] = {"music_volume", "sound_volume"};

// Percent of a stored volume, truncated toward zero on the float's exact value: 0.7 gives 69.
int ToPercent(float volume) {
    return static_cast<int>(static_cast<double>(volume) * 100.0);
}

// The counter the application's clock is built on, in seconds. The tick takes its steps from here rather than from
// the application service, which the main thread makes and tears down (before this manager, at exit) while the
// sound thread runs.
double CounterSeconds() {
    return static_cast<double>(plat::QueryCounter()) / static_cast<double>(plat::QueryFrequency());
}
} // namespace

void cSoundManager::SetThreadEnabled(bool enabled) {
    g_threadEnabled = enabled;
}

cSoundManager::cSoundManager() {
    cSettings* settings = cSettings::Instance();
    // atof gives 0 for empty or unreadable text, so a missing setting starts its category silent.
    const float music = static_cast<float>(std::atof(settings->GetText("music_volume").c_str()));
    const float sound = static_cast<float>(std::atof(settings->GetText("sound_volume").c_str()));

    RegisterSoundResources();

    device_.SetTick([this] { OnFrame(); });

    for (const char* key : kVolumeKeys)
        settings->AddSavedKey(key);
    cPropertyMap& properties = settings->GetPropertyMap();
    // From here the settings read and write the volumes through this manager's getters and
    // setters.
    properties.BindFloatCallbacks("music_volume", this, &cSoundManager::GetMusicVolume, &cSoundManager::SetMusicVolume);
    properties.BindFloatCallbacks("sound_volume", this, &cSoundManager::GetSoundVolume, &cSoundManager::SetSoundVolume);

    // Each stored volume passes through whole percent: 0.7 gives 69 and is held as 0.69.
    SetSoundVolumePercent(ToPercent(sound));
    SetMusicVolumePercent(ToPercent(music));

    activationListener_ = MakeDelegate(this, &cSoundManager::OnActivate);
    cWin32Application::Instance()->AddListener(activationListener_);
    {
        std::lock_guard hold(device_.GetDeviceLock());
        // Written under the lock the tick holds, so the first tick's step is measured from here.
        lastTickTime_ = CounterSeconds();
    }
    // The thread starts once everything its tick reads is in place.
    if (g_threadEnabled)
        device_.Resume();
}

cSoundManager::~cSoundManager() {
    device_.Stop();
    if (cWin32Application::Exists())
        cWin32Application::Instance()->RemoveListener(activationListener_);
    // The settings keep the volumes as text: their properties must not point into this object any more.
    if (cSettings::Exists() && cNameRegistry::Exists()) {
        cSettings* settings = cSettings::Instance();
        // Each value is read while the bound callbacks still answer, then a plain text property
        // replaces them and takes the text back, so the setting outlives the manager.
        for (const char* key : kVolumeKeys) {
            const std::string text = settings->GetText(key);
            settings->GetPropertyMap().InstallProperty(cNameRegistry::Instance()->GetId(key),
                                                       std::make_unique<cTextProperty>());
            settings->SetTextValue(key, text);
        }
    }
    {
        std::lock_guard hold(device_.GetDeviceLock());
        // Deleting a channel unlinks it, so each pass walks a copy.
        const std::vector<cSoundChannel*> music = musicChannels_;
        for (cSoundChannel* channel : music)
            delete channel;
        const std::vector<cSoundChannel*> sounds = soundChannels_;
        for (cSoundChannel* channel : sounds)
            delete channel;
        alive_ = false;
        musicChannels_.clear();
        soundChannels_.clear();
    }
}

cSoundChannel* cSoundManager::CreateChannel(const cResourceHandle& resource, bool music) {
    auto* sound = resource.GetAs<cSoundResource>();
    // No channel is made without a sound resource that has a reader; the manager's lists hold
    // every channel until DestroyChannel or the manager's destructor deletes it.
    if (!sound || !sound->GetReader())
        return nullptr;
    auto* channel = new cSoundChannel(this, &device_, resource, music);
    std::lock_guard hold(device_.GetDeviceLock());
    (music ? musicChannels_ : soundChannels_).push_back(channel);
    return channel;
}

void cSoundManager::DestroyChannel(cSoundChannel* channel) {
    std::lock_guard hold(device_.GetDeviceLock());
    if (alive_)
        delete channel;
}

void cSoundManager::RemoveChannel(cSoundChannel* channel) {
    std::lock_guard hold(device_.GetDeviceLock());
    if (!alive_)
        return;
    // Only the first match leaves the music list, while the erase-remove takes every copy out of
    // the sound list.
    auto music = std::find(musicChannels_.begin(), musicChannels_.end(), channel);
    if (music != musicChannels_.end()) {
        musicChannels_.erase(music);
        return;
    }
    soundChannels_.erase(std::remove(soundChannels_.begin(), soundChannels_.end(), channel), soundChannels_.end());
}

void cSoundManager::SetSoundVolumePercent(int percent) {
    // The device lock keeps the list from changing while walked; SetVolume(GetVolume()) reapplies
    // each channel's volume with the new category factor, setting the whole volume even mid-fade
    // until the next tick.
    std::lock_guard hold(device_.GetDeviceLock());
    {
        std::lock_guard volume(volumeLock_);
        soundVolume_ = static_cast<float>(percent) / 100.0f;
    }
    for (cSoundChannel* channel : soundChannels_)
        channel->SetVolume(channel->GetVolume());
}

void cSoundManager::SetMusicVolumePercent(int percent) {
    std::lock_guard hold(device_.GetDeviceLock());
    {
        std::lock_guard volume(volumeLock_);
        musicVolume_ = static_cast<float>(percent) / 100.0f;
    }
    for (cSoundChannel* channel : musicChannels_)
        channel->SetVolume(channel->GetVolume());
}

float cSoundManager::GetCategoryVolume(bool music) {
    // Only the volume lock is taken, so a channel can read the factor inside its own lock without
    // the device lock.
    std::lock_guard volume(volumeLock_);
    return music ? musicVolume_ : soundVolume_;
}

float cSoundManager::GetSoundVolume() {
    return GetCategoryVolume(false);
}

float cSoundManager::GetMusicVolume() {
    return GetCategoryVolume(true);
}

void cSoundManager::SetSoundVolume(float volume) {
    // An unchanged value is not reapplied; another is truncated to a whole percent, so 0.555 is
    // held as 0.55.
    if (volume != GetCategoryVolume(false))
        SetSoundVolumePercent(ToPercent(volume));
}

void cSoundManager::SetMusicVolume(float volume) {
    if (volume != GetCategoryVolume(true))
        SetMusicVolumePercent(ToPercent(volume));
}

void cSoundManager::Update(float) {
    // Takes and drops the device lock only, so a caller waits for a running tick to finish.
    std::lock_guard hold(device_.GetDeviceLock());
}

void cSoundManager::OnFrame() {
    // Runs under the device lock from Tick; a counter going backwards gives a step of 0, and steps
    // are about the 200 ms sleep plus the tick's own time.
    const double now = CounterSeconds();
    float dt = static_cast<float>(now - lastTickTime_);
    if (dt < 0.0f)
        dt = 0.0f;
    lastTickTime_ = now;
    for (cSoundChannel* channel : musicChannels_)
        if (channel)
            channel->UpdateFade(dt);
    for (cSoundChannel* channel : soundChannels_)
        if (channel)
            channel->UpdateFade(dt);
}

void cSoundManager::OnActivate(bool active) {
    std::lock_guard hold(device_.GetDeviceLock());
    // The pause flag in each channel makes repeated activations or deactivations harmless.
    for (auto* list : {&musicChannels_, &soundChannels_}) {
        for (cSoundChannel* channel : *list) {
            if (active)
                channel->ResumeAfterDeactivation();
            else
                channel->PauseForDeactivation();
        }
    }
}
