// The fixture of the channel, manager and player tests: a fresh sound manager whose tick and clock the test
// drives by hand, on OpenAL Soft's null driver.
#pragma once

#include "SoundTestSupport.h"

#include "framework/cSingleton.h"
#include "sound/cSoundChannel.h"
#include "sound/cSoundManager.h"

#include <AL/al.h>

class SoundFixture : public ::testing::Test {
protected:
    void SetUp() override {
        cSingleton::DestroyAll();
        cSoundManager::SetThreadEnabled(false);
        clock_ = std::make_unique<soundtest::ManualClock>();
        manager_ = cSoundManager::Instance();
        ASSERT_TRUE(manager_->IsDeviceOpen()) << "OpenAL Soft's null driver did not open";
    }
    void TearDown() override {
        cSingleton::DestroyAll();
        sounds_.clear();
        clock_.reset();
        cSoundManager::SetThreadEnabled(true);
    }

public:
    // A WAV sound of that many seconds at 8000 Hz, 16-bit mono.
    const cResourceHandle& Wav(float seconds) {
        const auto samples = static_cast<uint32_t>(seconds * 8000.0f);
        sounds_.push_back(
            std::make_unique<soundtest::MemorySound>("wav", soundtest::MakeWav(soundtest::CountingPcm(samples))));
        return sounds_.back()->Handle();
    }

    // Moves the clock on and runs one tick of the sound thread.
    void Tick(double seconds) {
        clock_->Advance(seconds);
        manager_->GetDevice().Tick();
    }

    static ALint SourceState(cSoundChannel* channel) {
        ALint state = 0;
        if (channel->GetRecord())
            alGetSourcei(channel->GetRecord()->source, AL_SOURCE_STATE, &state);
        return state;
    }

    static float SourceGain(cSoundChannel* channel) {
        ALfloat gain = -1.0f;
        if (channel->GetRecord())
            alGetSourcef(channel->GetRecord()->source, AL_GAIN, &gain);
        return gain;
    }

protected:
    cSoundManager* manager_ = nullptr;
    std::unique_ptr<soundtest::ManualClock> clock_;
    // Outlive the manager's channels: DestroyAll in TearDown deletes those first.
    std::vector<std::unique_ptr<soundtest::MemorySound>> sounds_;
};
