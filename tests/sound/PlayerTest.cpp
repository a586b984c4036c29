// The sound player: sounds by resource, one music track with cross-fades, suspending and resuming, and the
// per-frame hand-back of finished channels.
#include "SoundFixture.h"

#include "sound/cSoundPlayer.h"

using State = cSoundChannel::State;

namespace {

class PlayerTest : public SoundFixture {
protected:
    void SetUp() override {
        SoundFixture::SetUp();
        player_ = cSoundPlayer::Instance();
    }
    // Runs the sound thread's tick, then the player's frame.
    void Frame(double seconds) {
        Tick(seconds);
        player_->Update();
    }
    // Starts a track and runs frames until its 1 s fade-in is over; returns its channel.
    cSoundChannel* PlayMusicToFullLevel(const cResourceHandle& music) {
        player_->PlayMusic(music, 3.0f);
        Frame(1.1);
        Frame(0.2);
        return player_->GetMusic().back().channel;
    }
    cSoundPlayer* player_ = nullptr;
};

TEST_F(PlayerTest, MusicSwitchFadesTheOldTrackOutAndTheNewOneIn) {
    const cResourceHandle& a = Wav(10.0f);
    const cResourceHandle& b = Wav(10.0f);
    cSoundChannel* first = PlayMusicToFullLevel(a);
    EXPECT_EQ(first->GetState(), State::Playing);

    player_->PlayMusic(b, 3.0f);
    ASSERT_EQ(player_->GetMusic().size(), 2u);
    EXPECT_TRUE(player_->GetMusic()[0].remove);
    EXPECT_EQ(first->GetState(), State::FadingOut);
    EXPECT_FLOAT_EQ(first->GetFadeDuration(), 3.0f);
    cSoundChannel* second = player_->GetMusic().back().channel;
    EXPECT_EQ(second->GetResource(), b.Get());
    EXPECT_EQ(second->GetState(), State::FadingIn);
    EXPECT_FLOAT_EQ(second->GetFadeDuration(), 1.0f);

    Frame(1.5);
    EXPECT_EQ(player_->GetMusic().size(), 2u);
    Frame(1.6);
    Frame(0.2);
    ASSERT_EQ(player_->GetMusic().size(), 1u);
    EXPECT_EQ(player_->GetMusic()[0].channel, second);
    EXPECT_EQ(second->GetState(), State::Playing);
    EXPECT_EQ(manager_->GetMusicChannels(), std::vector<cSoundChannel*>{second});

    // The same track again goes on; a music track loops past its end.
    player_->PlayMusic(b, 3.0f);
    EXPECT_EQ(player_->GetMusic().size(), 1u);
    for (int i = 0; i < 60; ++i)
        Frame(0.2);
    EXPECT_TRUE(player_->IsMusicPlaying());
}

TEST_F(PlayerTest, SuspendedTrackResumesOrIsReplaced) {
    const cResourceHandle& a = Wav(10.0f);
    PlayMusicToFullLevel(a);
    player_->SuspendMusic(1.0f);
    EXPECT_FALSE(player_->IsMusicSuspended());
    Frame(1.1);
    Frame(0.2);
    EXPECT_TRUE(player_->IsMusicSuspended());
    EXPECT_EQ(player_->GetMusic().size(), 1u);
    player_->ResumeCurrentMusic(0.5f);
    EXPECT_EQ(player_->GetMusic().back().channel->GetState(), State::FadingIn);
    EXPECT_FALSE(player_->IsMusicSuspended());

    // PlayMusic of a suspended track starts it anew and gives the old entry back.
    player_->SuspendMusic(0.0f);
    cSoundChannel* suspended = player_->GetMusic().back().channel;
    player_->PlayMusic(a, 3.0f);
    ASSERT_EQ(player_->GetMusic().size(), 2u);
    EXPECT_NE(player_->GetMusic().back().channel, suspended);
    player_->Update();
    EXPECT_EQ(player_->GetMusic().size(), 1u);
}

// A sub-location closing within the cross-fade asks for the parent's track while it still fades out: the track
// must come back, not be taken for playing and left to fall silent.
TEST_F(PlayerTest, PlayMusicOfATrackStillFadingOutStartsItAgain) {
    const cResourceHandle& parent = Wav(10.0f);
    const cResourceHandle& child = Wav(10.0f);
    cSoundChannel* first = PlayMusicToFullLevel(parent);
    player_->PlayMusic(child, 1.0f);
    Frame(0.3);
    ASSERT_EQ(first->GetState(), State::FadingOut);

    player_->PlayMusic(parent, 1.0f);
    cSoundChannel* back = player_->GetMusic().back().channel;
    EXPECT_EQ(back->GetResource(), parent.Get());
    EXPECT_FALSE(player_->GetMusic().back().remove);
    EXPECT_EQ(back->GetState(), State::FadingIn);
    for (int i = 0; i < 10; ++i)
        Frame(0.2);
    ASSERT_EQ(player_->GetMusic().size(), 1u);
    EXPECT_EQ(player_->GetMusic()[0].channel, back);
    EXPECT_EQ(back->GetState(), State::Playing);

    // A suspended track fading out is started again too.
    player_->SuspendMusic(1.0f);
    Frame(0.2);
    player_->PlayMusic(parent, 1.0f);
    EXPECT_EQ(player_->GetMusic().back().channel->GetState(), State::FadingIn);
    EXPECT_FALSE(player_->GetMusic().back().remove);
}

TEST_F(PlayerTest, ResumeMusicBringsAFadingTrackBackAtFullLevel) {
    const cResourceHandle& a = Wav(10.0f);
    const cResourceHandle& b = Wav(10.0f);
    cSoundChannel* first = PlayMusicToFullLevel(a);
    player_->PlayMusic(b, 3.0f);
    Frame(0.5);
    player_->ResumeMusic(a, 2.0f);
    ASSERT_EQ(player_->GetMusic().size(), 2u);
    EXPECT_EQ(player_->GetMusic().back().channel, first);
    EXPECT_FALSE(player_->GetMusic().back().remove);
    // Play with 0 on a fading-out channel stops and restarts it at full level from where it stood.
    EXPECT_EQ(first->GetState(), State::Playing);
    EXPECT_TRUE(player_->GetMusic().front().remove);
    EXPECT_EQ(player_->GetMusic().front().channel->GetState(), State::FadingOut);
}

TEST_F(PlayerTest, SoundsStayListedUntilTheFrameAfterTheyStop) {
    const cResourceHandle& loop = Wav(1.0f);
    const cResourceHandle& other = Wav(1.0f);
    player_->PlaySound(loop, true, 0.0f);
    EXPECT_TRUE(player_->IsSoundPlaying(loop));
    EXPECT_FALSE(player_->HasSound(other));
    player_->StopSound(loop, 0.0f);
    EXPECT_FALSE(player_->IsSoundPlaying(loop));
    EXPECT_TRUE(player_->HasSound(loop));
    player_->Update();
    EXPECT_FALSE(player_->HasSound(loop));
    EXPECT_TRUE(manager_->GetSoundChannels().empty());

    // A fading sound is listed but no longer counts as playing; ReleaseSounds gives everything back.
    player_->PlaySound(other, false, 0.5f);
    Frame(0.6);
    Frame(0.2);
    player_->StopSound(other, 1.0f);
    EXPECT_TRUE(player_->HasSound(other));
    EXPECT_FALSE(player_->IsSoundPlaying(other));
    player_->ReleaseSounds();
    EXPECT_FALSE(player_->HasSound(other));
    EXPECT_TRUE(manager_->GetSoundChannels().empty());

    // Empty handles are no sound.
    player_->PlaySound(cResourceHandle(), false, 0.0f);
    player_->PlayMusic(cResourceHandle(), 1.0f);
    EXPECT_TRUE(player_->GetSounds().empty());
    EXPECT_TRUE(player_->GetMusic().empty());
}

} // namespace
