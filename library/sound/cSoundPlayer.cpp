// Sounds and music of the game, over the sound manager's channels.
#include "sound/cSoundPlayer.h"

#include "sound/cSoundChannel.h"
#include "sound/cSoundManager.h"

namespace {
// Process-wide and never cleared: ReleaseSounds may be reached after the player is gone.
bool g_playerDestroyed = false;
// The fade-in of every track PlayMusic starts, whatever fade-out the caller passes.
constexpr float kMusicFadeIn = 1.0f;

// Channels are given back through the manager only while it lives; once it is gone it has deleted them.
void GiveBack(cSoundChannel* channel) {
    if (cSoundManager::Exists())
        cSoundManager::Instance()->DestroyChannel(channel);
}
} // namespace

// Clears the flag so that a player made after an earlier one was destroyed can give its sounds
// back again.
cSoundPlayer::cSoundPlayer() {
    g_playerDestroyed = false;
}

cSoundPlayer::~cSoundPlayer() {
    // ReleaseSounds must run before the flag is set, because it returns at once once the flag is
    // true; the music list is only cleared, its channels are not given back here.
    ReleaseSounds();
    g_playerDestroyed = true;
    sounds_.clear();
    music_.clear();
}

void cSoundPlayer::PlaySound(const cResourceHandle& sound, bool loop, float fadeIn) {
    if (!sound)
        return;
    // Each call makes a new channel, so one sound can be listed several times; a null handle or a
    // resource without a reader lists nothing.
    cSoundChannel* channel = cSoundManager::Instance()->CreateChannel(sound, false);
    if (!channel)
        return;
    channel->SetLooping(loop);
    channel->Restart(fadeIn);
    sounds_.push_back(channel);
}

void cSoundPlayer::StopSound(const cResourceHandle& sound, float fade) {
    if (!sound)
        return;
    // Matching is by resource pointer, so every channel of the sound fades, including ones already
    // fading out.
    for (cSoundChannel* channel : sounds_)
        if (channel->GetResource() == sound.Get())
            channel->FadeOut(fade);
}

bool cSoundPlayer::HasSound(const cResourceHandle& sound) {
    if (!sound)
        return false;
    for (cSoundChannel* channel : sounds_)
        if (channel->GetResource() == sound.Get())
            return true;
    return false;
}

bool cSoundPlayer::IsSoundPlaying(const cResourceHandle& sound) {
    if (!sound)
        return false;
    for (cSoundChannel* channel : sounds_) {
        if (channel->GetResource() != sound.Get())
            continue;
        // A channel that is fading out is not counted, although HasSound still finds it until
        // Update gives it back.
        const cSoundChannel::State state = channel->GetState();
        if (state == cSoundChannel::FadingIn || state == cSoundChannel::Playing)
            return true;
    }
    return false;
}

void cSoundPlayer::PlayMusic(const cResourceHandle& music, float fadeOut) {
    if (!music)
        return;
    // Only a track still on its way up counts as already playing: one fading out (switched away from or
    // suspended) would fall silent, so the track starts anew beside it.
    for (const MusicEntry& entry : music_) {
        const cSoundChannel::State state = entry.channel->GetState();
        if (entry.channel->GetResource() == music.Get() && !entry.remove &&
            (state == cSoundChannel::FadingIn || state == cSoundChannel::Playing))
            return;
    }
    // Every listed entry, suspended ones included, is marked so that Update gives it back once it
    // has stopped.
    for (MusicEntry& entry : music_) {
        entry.channel->FadeOut(fadeOut);
        entry.remove = true;
    }
    cSoundChannel* channel = cSoundManager::Instance()->CreateChannel(music, true);
    // When no channel can be made, the old tracks have already been set fading, so no current
    // track is left.
    if (!channel)
        return;
    channel->SetLooping(true);
    channel->Restart(kMusicFadeIn);
    music_.push_back({channel, false});
}

void cSoundPlayer::ResumeMusic(const cResourceHandle& music, float fadeOut) {
    if (!music)
        return;
    // Takes the first entry of the resource, even one marked for removal; erasing it and pushing
    // it again moves it to the back, the entry that SuspendMusic, ResumeCurrentMusic and StopMusic
    // act on, with its remove flag cleared.
    auto found = music_.begin();
    while (found != music_.end() && found->channel->GetResource() != music.Get())
        ++found;
    if (found == music_.end()) {
        // With no listed track of this resource, the music starts afresh through PlayMusic.
        PlayMusic(music, fadeOut);
        return;
    }
    cSoundChannel* channel = found->channel;
    music_.erase(found);
    for (MusicEntry& entry : music_) {
        entry.channel->FadeOut(fadeOut);
        entry.remove = true;
    }
    channel->Play(0.0f);
    music_.push_back({channel, false});
}

void cSoundPlayer::SuspendMusic(float fade) {
    // The entry is not marked for removal, so Update keeps it after it stops and it can be played
    // again.
    if (!music_.empty())
        music_.back().channel->FadeOut(fade);
}

void cSoundPlayer::ResumeCurrentMusic(float fadeIn) {
    if (!music_.empty())
        music_.back().channel->Play(fadeIn);
}

void cSoundPlayer::StopMusic(float fade) {
    if (music_.empty())
        return;
    // Only the back entry is touched; the older ones were already marked when it was started.
    music_.back().channel->FadeOut(fade);
    music_.back().remove = true;
}

bool cSoundPlayer::IsMusicPlaying() {
    // Older tracks still fading out after a switch count as well.
    for (const MusicEntry& entry : music_)
        if (entry.channel->IsPlaying())
            return true;
    return false;
}

bool cSoundPlayer::IsMusicSuspended() {
    // Only the back track is checked; an empty list is never suspended.
    return !music_.empty() && !music_.back().channel->IsPlaying();
}

void cSoundPlayer::ReleaseSounds() {
    if (g_playerDestroyed)
        return;
    for (cSoundChannel* channel : sounds_)
        GiveBack(channel);
    sounds_.clear();
}

void cSoundPlayer::Update() {
    // New lists are built and swapped in rather than erasing while iterating; the kept order stays
    // the same.
    std::vector<cSoundChannel*> kept;
    for (cSoundChannel* channel : sounds_) {
        // Sounds are given back as soon as they stop playing; music only when it is both marked
        // and stopped.
        if (channel->IsPlaying())
            kept.push_back(channel);
        else
            GiveBack(channel);
    }
    sounds_.swap(kept);
    std::vector<MusicEntry> keptMusic;
    for (const MusicEntry& entry : music_) {
        if (entry.remove && entry.channel->IsStopped())
            GiveBack(entry.channel);
        else
            keptMusic.push_back(entry);
    }
    music_.swap(keptMusic);
}
