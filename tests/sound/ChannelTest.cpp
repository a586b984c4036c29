// The channel's fade state machine, its gain rule, the category volumes from the settings, deactivation and
// the source pool, with the tick and the clock driven by hand.
#include "SoundFixture.h"

#include "framework/cSettings.h"

#include <functional>

namespace {

using State = cSoundChannel::State;

struct Expected {
    State state;
    float remaining;
    float duration;
};

} // namespace

// Each case scripts a fresh sound channel and checks what it leaves behind; the channel is
// destroyed before the next case, so no state carries over.
TEST_F(SoundFixture, FadeStateMachine) {
    struct Case {
        const char* what;
        std::function<void(cSoundChannel*, SoundFixture*)> script;
        Expected expected;
    } cases[] = {
        {"Play on a new channel changes nothing",
         [](cSoundChannel* c, SoundFixture*) { c->Play(1.0f); },
         {State::New, 0.0f, 0.0f}},
        {"restart without fade plays at full level",
         [](cSoundChannel* c, SoundFixture*) { c->Restart(0.0f); },
         {State::Playing, 0.0f, 0.0f}},
        {"a channel that never faded stops at once when faded out",
         [](cSoundChannel* c, SoundFixture*) {
             c->Restart(0.0f);
             // With no fade-in on record, the fade-out is skipped: the channel goes straight to
             // Stopped and both times stay 0.
             c->FadeOut(1.0f);
         },
         {State::Stopped, 0.0f, 0.0f}},
        {"after a fade-in, fade-outs run over their time",
         [](cSoundChannel* c, SoundFixture* f) {
             c->Restart(0.5f);
             f->Tick(0.6);
             f->Tick(0.2);
             // The two ticks, 0.8 s in all, run past the 0.5 s fade-in, so the 1 s fade-out starts
             // from full level and has all of its second left.
             c->FadeOut(1.0f);
         },
         {State::FadingOut, 1.0f, 1.0f}},
        {"a fade-out half-way through a 2 s fade-in continues from one half",
         [](cSoundChannel* c, SoundFixture* f) {
             c->Restart(2.0f);
             f->Tick(1.0);
             // One second into the 2 s fade-in the level is 1/2, so the 1 s fade-out starts
             // half-way down: 0.5 × 1 s = 0.5 s remain.
             c->FadeOut(1.0f);
         },
         {State::FadingOut, 0.5f, 1.0f}},
        {"Play during a fade-out reverses it",
         [](cSoundChannel* c, SoundFixture* f) {
             c->Restart(0.5f);
             f->Tick(0.6);
             f->Tick(0.2);
             c->FadeOut(1.0f);
             f->Tick(0.75);
             // After 0.75 s of the 1 s fade-out the level is 0.25; Play turns round from there,
             // leaving 1 − 0.25 = 0.75 s of a 1 s fade-in.
             c->Play(1.0f);
         },
         {State::FadingIn, 0.75f, 1.0f}},
        {"Play on a playing channel changes nothing",
         [](cSoundChannel* c, SoundFixture*) {
             c->Restart(0.5f);
             c->Play(2.0f);
         },
         {State::FadingIn, 0.5f, 0.5f}},
        {"a finished fade-in plays",
         [](cSoundChannel* c, SoundFixture* f) {
             c->Restart(0.5f);
             f->Tick(0.6);
             f->Tick(0.2);
         },
         {State::Playing, 0.0f, 0.5f}},
        {"a finished fade-out stops",
         [](cSoundChannel* c, SoundFixture* f) {
             c->Restart(0.5f);
             f->Tick(0.6);
             f->Tick(0.2);
             c->FadeOut(0.3f);
             f->Tick(0.4);
             // The 0.6 s of ticks outlast the 0.3 s fade-out; the stopped channel keeps 0.3 as its
             // last fade duration.
             f->Tick(0.2);
         },
         {State::Stopped, 0.0f, 0.3f}},
        {"a stopped channel fades in anew",
         [](cSoundChannel* c, SoundFixture*) {
             c->Restart(0.0f);
             c->Stop();
             // From Stopped, Play starts a fresh fade-in with all of its 0.4 s to run.
             c->Play(0.4f);
         },
         {State::FadingIn, 0.4f, 0.4f}},
    };
    for (const Case& c : cases) {
        cSoundChannel* channel = manager_->CreateChannel(Wav(10.0f), false);
        ASSERT_TRUE(channel);
        c.script(channel, this);
        EXPECT_EQ(channel->GetState(), c.expected.state) << c.what;
        EXPECT_NEAR(channel->GetRemainingFade(), c.expected.remaining, 1e-5f) << c.what;
        EXPECT_NEAR(channel->GetFadeDuration(), c.expected.duration, 1e-5f) << c.what;
        // Whatever state a case ends in, holding a device source must match IsPlaying.
        EXPECT_EQ(channel->HasSource(), channel->IsPlaying()) << c.what;
        manager_->DestroyChannel(channel);
    }
    // Destroying each channel hands its source back, so the pool is full again after all ten
    // cases.
    EXPECT_EQ(manager_->GetDevice().GetFreeSourceCount(), size_t(cSoundImpl::kSourceCount));
}

// The cases show the rule: gain is the category percent over 100, times volume × fade fraction,
// with that product capped at 1 only while a fade runs. Loud during the fade: 0.5 × min(2 × 0.75,
// 1) = 0.5; at full level: 0.5 × 2 = 1.
TEST_F(SoundFixture, GainIsCategoryTimesClampedVolumeTimesFraction) {
    struct Case {
        const char* what;
        int categoryPercent;
        float volume;
        float fadeIn;
        double elapsed;
        float gain;
    } cases[] = {
        {"start of a fade-in", 50, 1.0f, 2.0f, 0.0, 0.0f},
        {"a quarter in", 50, 1.0f, 2.0f, 0.5, 0.125f},
        {"loud volume clamped during the fade", 50, 2.0f, 2.0f, 1.5, 0.5f},
        {"loud volume unclamped at full level", 50, 2.0f, 0.0f, 0.0, 1.0f},
        {"quiet volume at full level", 100, 0.3f, 0.0f, 0.0, 0.3f},
    };
    for (const Case& c : cases) {
        manager_->SetSoundVolumePercent(c.categoryPercent);
        cSoundChannel* channel = manager_->CreateChannel(Wav(10.0f), false);
        channel->SetVolume(c.volume);
        channel->Restart(c.fadeIn);
        if (c.elapsed > 0.0)
            Tick(c.elapsed);
        EXPECT_NEAR(channel->GetGain(), c.gain, 1e-6f) << c.what;
        // The same value must also have reached the channel's device source.
        EXPECT_NEAR(SourceGain(channel), c.gain, 1e-6f) << c.what;
        manager_->DestroyChannel(channel);
    }
}

TEST_F(SoundFixture, VolumeSettingsBecomeTruncatedPercents) {
    struct Case {
        const char* text;
        float volume;
        const char* stored;
    } cases[] = {
        {"0.690000", 0.68f, "0.680000"}, {"0.7", 0.69f, "0.690000"},  {"1", 1.0f, "1.000000"},
        {"0.5", 0.5f, "0.500000"},       {"0.25", 0.25f, "0.250000"}, {"loud", 0.0f, "0.000000"},
    };
    cSettings* settings = cSettings::Instance();
    for (const Case& c : cases) {
        settings->SetText("sound_volume", c.text);
        // Volumes are truncated to whole percents. In binary, 0.69 and 0.7 are held just below
        // themselves, so they become 68 % and 69 %. Text that is not a number gives 0.
        EXPECT_FLOAT_EQ(manager_->GetCategoryVolume(false), c.volume) << c.text;
        // The setting is written back as the truncated value with six decimals.
        EXPECT_EQ(settings->GetText("sound_volume"), c.stored) << c.text;
    }
    EXPECT_FLOAT_EQ(manager_->GetCategoryVolume(true), 1.0f);

    // Writing the value the category already has does nothing: the channel keeps the gain set by hand.
    settings->SetText("music_volume", "0.5");
    cSoundChannel* channel = manager_->CreateChannel(Wav(10.0f), true);
    channel->Restart(0.0f);
    EXPECT_FLOAT_EQ(channel->GetGain(), 0.5f);
    channel->SetGain(0.3f);
    settings->SetText("music_volume", "0.5");
    EXPECT_FLOAT_EQ(channel->GetGain(), 0.3f);
    // A different value is applied again and replaces the hand-set gain with the category's 0.25.
    settings->SetText("music_volume", "0.25");
    EXPECT_FLOAT_EQ(channel->GetGain(), 0.25f);
    manager_->DestroyChannel(channel);
}

TEST_F(SoundFixture, StoredVolumesApplyWhenTheManagerIsMade) {
    // DestroyAll drops the fixture's manager, so the settings below exist before a new manager is
    // made, and manager_ must be fetched again.
    cSingleton::DestroyAll();
    cSettings::Instance()->SetText("sound_volume", "0.7");
    cSettings::Instance()->SetText("music_volume", "0.5");
    manager_ = cSoundManager::Instance();
    EXPECT_FLOAT_EQ(manager_->GetCategoryVolume(false), 0.69f);
    EXPECT_FLOAT_EQ(manager_->GetCategoryVolume(true), 0.5f);
    const std::vector<std::string>& saved = cSettings::Instance()->GetSavedKeys();
    // Once the new manager has read them, both keys are among the saved ones.
    EXPECT_NE(std::find(saved.begin(), saved.end(), "sound_volume"), saved.end());
    EXPECT_NE(std::find(saved.begin(), saved.end(), "music_volume"), saved.end());
}

TEST_F(SoundFixture, DeactivationPausesWithoutAdvancingFades) {
    cSoundChannel* channel = manager_->CreateChannel(Wav(10.0f), false);
    channel->Restart(2.0f);
    Tick(0.5);
    const float gain = channel->GetGain();
    manager_->OnActivate(false);
    EXPECT_EQ(SourceState(channel), AL_PAUSED);
    // Deactivation paused the source; these ticks leave the fade where it stood, 2 − 0.5 = 1.5 s
    // to go, and the source gain unchanged.
    Tick(1.0);
    Tick(1.0);
    EXPECT_EQ(channel->GetState(), State::FadingIn);
    EXPECT_FLOAT_EQ(channel->GetRemainingFade(), 1.5f);
    EXPECT_FLOAT_EQ(SourceGain(channel), gain);
    manager_->OnActivate(true);
    EXPECT_EQ(SourceState(channel), AL_PLAYING);
    Tick(0.5);
    EXPECT_FLOAT_EQ(channel->GetRemainingFade(), 1.0f);
    manager_->DestroyChannel(channel);
}

TEST_F(SoundFixture, SeventeenthChannelGetsNoSourceUntilOneIsFree) {
    std::vector<cSoundChannel*> channels;
    const cResourceHandle& sound = Wav(10.0f);
    // This makes one channel more than the pool has sources, each started without a fade.
    for (int i = 0; i < cSoundImpl::kSourceCount + 1; ++i) {
        channels.push_back(manager_->CreateChannel(sound, false));
        channels.back()->Restart(0.0f);
    }
    cSoundChannel* last = channels.back();
    EXPECT_FALSE(last->HasSource());
    // Without a source the channel plays on paper until the next tick finds nothing to feed.
    EXPECT_TRUE(last->IsPlaying());
    Tick(0.2);
    EXPECT_TRUE(last->IsStopped());
    for (int i = 0; i < cSoundImpl::kSourceCount; ++i)
        EXPECT_EQ(channels[i]->GetState(), State::Playing) << i;

    // Stopping one channel returns its source, which the restart of the last channel then takes.
    channels[3]->Stop();
    last->Restart(0.0f);
    EXPECT_TRUE(last->HasSource());
    Tick(0.2);
    EXPECT_EQ(last->GetState(), State::Playing);
    for (cSoundChannel* channel : channels)
        manager_->DestroyChannel(channel);
    EXPECT_TRUE(manager_->GetSoundChannels().empty());
}

TEST_F(SoundFixture, ManagerKeepsChannelsInTheirCategoryLists) {
    cSoundChannel* sound = manager_->CreateChannel(Wav(1.0f), false);
    cSoundChannel* music = manager_->CreateChannel(Wav(1.0f), true);
    EXPECT_EQ(manager_->GetSoundChannels(), std::vector<cSoundChannel*>{sound});
    EXPECT_EQ(manager_->GetMusicChannels(), std::vector<cSoundChannel*>{music});
    // An empty handle gives no channel, and so do 64 bytes that no reader accepts.
    EXPECT_EQ(manager_->CreateChannel(cResourceHandle(), false), nullptr);
    soundtest::MemorySound broken("broken", std::vector<uint8_t>(64, 7));
    EXPECT_EQ(manager_->CreateChannel(broken.Handle(), false), nullptr);
    manager_->DestroyChannel(music);
    EXPECT_TRUE(manager_->GetMusicChannels().empty());
    // The rest is deleted with the manager.
}
