// The location's music, persistent and ambient sounds, and the game-wide sound and music switches.
#include "sources/framework/cLocationSound.h"

#include "framework/MathUtils.h"
#include "framework/cFrameworkUtils.h"
#include "sound/cSoundPlayer.h"
#include "sources/framework/LocationLinks.h"
#include "sources/framework/cLocationForm.h"
#include "sources/framework/cSublocationList.h"

#include <algorithm>

namespace {

// Game-wide switches kept as profile variables holding "true" or "false", so they outlive any one
// location; SuspendAll, ResumeAll, SuspendMusic and ResumeMusic write them.
const char* const kSoundStopped = "global.__sys_sound_stopped";
const char* const kMusicStopped = "global.__sys_music_stopped";

cSoundPlayer* Player() {
    return cSoundPlayer::Instance();
}

// Callers test the handle before use, so a name that does not resolve plays and stops nothing.
cResourceHandle Sound(const std::string& name) {
    cResourceHandle handle;
    handle.AssignSound(name);
    return handle;
}

void SetVariable(const char* name, const char* value) {
    // Without a profile the variable is missing and the write is dropped.
    if (std::string* variable = ProfileVariable(name))
        *variable = value;
}

bool VariableIsTrue(const char* name) {
    const std::string* variable = ProfileVariable(name);
    // Only the exact text "true" counts; a missing variable reads as not stopped.
    return variable && *variable == "true";
}

// Every persistent sound without a channel starts looping with a 1 s fade-in.
void StartPersistentSounds() {
    if (const std::vector<std::string>* list = PersistentSounds())
        for (const std::string& name : *list)
            if (cResourceHandle sound = Sound(name); sound && !Player()->HasSound(sound))
                Player()->PlaySound(sound, true, 1.0f);
}

void FadePersistentSounds(float fade) {
    // Only sounds still playing are stopped; the list stays, so StartPersistentSounds can start
    // them again.
    if (const std::vector<std::string>* list = PersistentSounds())
        for (const std::string& name : *list)
            if (cResourceHandle sound = Sound(name); sound && Player()->HasSound(sound))
                Player()->StopSound(sound, fade);
}

} // namespace

bool IsMusicStopped() {
    return VariableIsTrue(kMusicStopped);
}

bool IsSoundStopped() {
    return VariableIsTrue(kSoundStopped);
}

cLocationSound::cLocationSound(cLocationForm* location) : location(location) {
}

void cLocationSound::AddAmbientSound(const std::string& soundName, float weight) {
    ambientSounds.emplace_back(Sound(soundName), weight);
    // totalWeight is the sum of all weights; Update divides it by the count to get the mean
    // weight.
    totalWeight += weight;
}

void cLocationSound::Update(float dt) {
    if (!active || IsSoundStopped())
        return;
    ambientTimer -= dt;
    // The choice waits until the timer has gone below zero; with no ambient sounds the timer just
    // keeps falling.
    if (!(ambientTimer < 0.0f) || ambientSounds.empty())
        return;
    // Sounds heavier than a random share of the mean weight are candidates. With weights 1 and 3
    // the mean is 2; a draw of 0.75 gives a threshold of 1.5, so only the weight-3 sound
    // qualifies, while a draw below 0.5 admits both, which favours heavier sounds.
    const float threshold = RandomUnit() * totalWeight / static_cast<float>(ambientSounds.size());
    std::vector<size_t> candidates;
    for (size_t i = 0; i < ambientSounds.size(); ++i)
        if (ambientSounds[i].second > threshold)
            candidates.push_back(i);
    size_t chosen = 0;
    // When no weight beats the threshold, the pick falls back to any sound with equal chance.
    if (!candidates.empty())
        chosen = candidates[static_cast<size_t>(Random()) % candidates.size()];
    else
        chosen = static_cast<size_t>(Random()) % ambientSounds.size();
    const cResourceHandle& sound = ambientSounds[chosen].first;
    // Still playing: the timer stays run out and the next frame chooses again.
    if (!sound || Player()->HasSound(sound))
        return;
    Player()->PlaySound(sound, false, 0.5f);
    // The next wait is the interval plus or minus 20%: with ambientInterval 10 it lies between 8
    // and 12 s; an interval of 0 makes a choice on every frame.
    ambientTimer = RandomBetween(0.8f * ambientInterval, 1.2f * ambientInterval);
}

std::string cLocationSound::MusicVariable() const {
    const std::string* variable = ProfileVariable(location->name + ".music");
    return variable ? *variable : std::string();
}

void cLocationSound::SetMusic(const std::string& track) {
    // The track is written to the location's music variable even while music is switched off, so
    // ResumeMusic finds it later.
    if (std::string* variable = ProfileVariable(location->name + ".music"))
        *variable = track;
    if (IsMusicStopped()) {
        Player()->SuspendMusic(1.0f);
        return;
    }
    if (cResourceHandle music = Sound(track))
        Player()->PlayMusic(music, 1.0f);
}

void cLocationSound::Start() {
    active = true;
    // A zero timer makes the first ambient choice on the next Update.
    ambientTimer = 0.0f;
    if (IsMusicStopped())
        SuspendMusic(*this);
    else
        SetMusic(MusicVariable());
    if (!IsSoundStopped())
        StartPersistentSounds();
    // An open sub-location's own sound is started as well.
    if (location->sublocations && location->sublocations->openSublocation &&
        location->sublocations->openSublocation->ambience)
        location->sublocations->openSublocation->ambience->Start();
}

void cLocationSound::Stop() {
    // A top-level location fades its persistent sounds over 3 s; a sub-location leaves them
    // playing and gives the parent its track back by re-reading the parent's music variable.
    if (!location->parentLocation) {
        FadePersistentSounds(3.0f);
        return;
    }
    if (cLocationSound* parent = location->parentLocation->ambience.get())
        parent->SetMusic(parent->MusicVariable());
}

void cLocationSound::SuspendAll() {
    FadePersistentSounds(1.0f);
    for (const auto& [sound, weight] : ambientSounds)
        if (sound && Player()->HasSound(sound))
            Player()->StopSound(sound, 1.0f);
    // With active false and the switch stored, Update returns at once until ResumeAll or Start.
    active = false;
    SetVariable(kSoundStopped, "true");
}

void cLocationSound::ResumeAll() {
    StartPersistentSounds();
    SetVariable(kSoundStopped, "false");
    active = true;
    // The timer reset lets ambient sounds come back on the next Update.
    ambientTimer = 0.0f;
}

void cLocationSound::StopSound(const std::string& soundName) {
    // Leaving the list first keeps a later StartPersistentSounds from starting the sound again; a
    // fade of 0 stops it at once.
    if (std::vector<std::string>* list = PersistentSounds())
        if (auto at = std::find(list->begin(), list->end(), soundName); at != list->end())
            list->erase(at);
    if (cResourceHandle sound = Sound(soundName); sound && Player()->HasSound(sound))
        Player()->StopSound(sound, 0.0f);
}

void SetPersistentSound(bool loop, const std::string& soundName) {
    cResourceHandle sound = Sound(soundName);
    // A one-shot sound plays without a fade and is not recorded, so no later start repeats it.
    if (!loop) {
        if (sound)
            Player()->PlaySound(sound, false, 0.0f);
        return;
    }
    if (std::vector<std::string>* list = PersistentSounds())
        if (std::find(list->begin(), list->end(), soundName) == list->end())
            list->push_back(soundName);
    if (sound && !Player()->IsSoundPlaying(sound))
        Player()->PlaySound(sound, true, 0.0f);
}

// The switch is stored before the music fades out over 1 s.
void SuspendMusic(cLocationSound&) {
    SetVariable(kMusicStopped, "true");
    Player()->SuspendMusic(1.0f);
}

void ResumeMusic(cLocationSound& sound) {
    SetVariable(kMusicStopped, "false");
    // The track named by this location's music variable is resumed; a name that does not resolve
    // resumes nothing, but the switch is still cleared.
    if (cResourceHandle music = Sound(sound.MusicVariable()))
        Player()->ResumeMusic(music, 1.0f);
}
