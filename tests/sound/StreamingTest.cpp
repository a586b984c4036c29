// Streaming through OpenAL Soft's null driver in real time: buffer queueing, the end of a sound and the saved
// play position. These tests wait for the device to play, polling with a deadline.
#include "SoundFixture.h"

#include "platform/Thread.h"

#include <chrono>

namespace {

// Waits until the condition holds or ten seconds have passed.
template <class Condition> bool WaitFor(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        plat::SleepMilliseconds(10);
    }
    return true;
}

ALint SourceInt(cSoundChannel* channel, ALenum what) {
    ALint value = 0;
    alGetSourcei(channel->GetRecord()->source, what, &value);
    return value;
}

} // namespace

TEST_F(SoundFixture, ShortSoundQueuesWholeSecondsAndStopsAtThreeSeconds) {
    cSoundChannel* channel = manager_->CreateChannel(Wav(2.5f), false);
    channel->Restart(0.0f);
    ASSERT_TRUE(channel->HasSource());
    EXPECT_EQ(channel->GetQueued(), 3);
    std::vector<ALint> sizes;
    for (uint32_t buffer : channel->GetRecord()->buffers) {
        ALint size = 0;
        alGetBufferi(buffer, AL_SIZE, &size);
        sizes.push_back(size);
    }
    EXPECT_EQ(sizes, (std::vector<ALint>{16000, 16000, 8000}));

    ASSERT_TRUE(WaitFor([&] { return SourceInt(channel, AL_SOURCE_STATE) == AL_STOPPED; }));
    EXPECT_EQ(SourceInt(channel, AL_BUFFERS_PROCESSED), 3);
    Tick(0.2);
    EXPECT_TRUE(channel->IsStopped());
    // Every finished buffer counts as one second.
    EXPECT_EQ(channel->GetSampleCounter(), 3 * 8000);
    EXPECT_FALSE(channel->HasSource());
    manager_->DestroyChannel(channel);
}

TEST_F(SoundFixture, StoppedChannelResumesFromWhereItStopped) {
    cSoundChannel* channel = manager_->CreateChannel(Wav(6.0f), false);
    channel->Restart(0.0f);
    // Stop once the first buffer has played, before the tick has taken it off the source.
    ASSERT_TRUE(WaitFor([&] { return SourceInt(channel, AL_BUFFERS_PROCESSED) >= 1; }));
    channel->Stop();
    const int64_t saved = channel->GetSampleCounter();
    EXPECT_GE(saved, 8000);
    EXPECT_LT(saved, 16000);
    EXPECT_NEAR(channel->GetPosition(), saved / 8000.0f, 1e-6f);

    // The first sample queued on resume is the one after the saved position.
    channel->Play(0.0f);
    ASSERT_TRUE(channel->HasSource());
    const std::vector<uint8_t>& data = channel->GetRecord()->data[0];
    EXPECT_EQ(data[0] | data[1] << 8, saved % 32000 + 1);
    EXPECT_GE(channel->GetPosition(), saved / 8000.0f);
    manager_->DestroyChannel(channel);
}
