// Without a sound device (a driver list that matches nothing): one log line, and every caller goes on silently.
#include "SoundFixture.h"

#include "sound/cSoundPlayer.h"

TEST(NoDevice, EverythingGoesOnSilently) {
    cSingleton::DestroyAll();
    cSoundManager::SetThreadEnabled(false);
    soundtest::ManualClock clock;
    cSoundManager* manager = nullptr;
    {
        soundtest::LogCapture log;
        manager = cSoundManager::Instance();
        EXPECT_TRUE(log.Contains("cSoundImpl: Error!! Unable Initialize sound device!"));
        // The missing device is the whole story: no library error follows it.
        EXPECT_FALSE(log.Contains("OpenALC error"));
    }
    EXPECT_FALSE(manager->IsDeviceOpen());
    {
        soundtest::MemorySound sound("tone", soundtest::MakeWav(soundtest::CountingPcm(8000)));
        cSoundPlayer* player = cSoundPlayer::Instance();
        player->PlaySound(sound.Handle(), true, 0.0f);
        player->PlayMusic(sound.Handle(), 1.0f);
        EXPECT_TRUE(player->IsSoundPlaying(sound.Handle()));
        clock.Advance(0.2);
        manager->GetDevice().Tick();
        EXPECT_FALSE(player->IsSoundPlaying(sound.Handle()));
        EXPECT_FALSE(player->IsMusicPlaying());
        player->Update();
        EXPECT_FALSE(player->HasSound(sound.Handle()));
        cSingleton::DestroyAll();
    }
    cSoundManager::SetThreadEnabled(true);
}
