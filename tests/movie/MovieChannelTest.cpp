// A movie's sound through a real channel on OpenAL Soft's null driver: the channel pulls converted PCM from the
// movie decoder of its read position, and restarting the channel restarts the picture with a new decoder.
#include "MovieTestSupport.h"

#include "framework/cSingleton.h"
#include "movie/cMovieDecoder.h"
#include "movie/cMovieFrameTarget.h"
#include "movie/cTheoraStream.h"
#include "movie/cVorbisStream.h"
#include "sound/cSoundChannel.h"
#include "sound/cSoundManager.h"

#include <AL/al.h>

namespace movietest {
namespace {

class MovieChannelTest : public ::testing::Test {
protected:
    void SetUp() override {
        cSingleton::DestroyAll();
        cSoundManager::SetThreadEnabled(false);
        manager_ = cSoundManager::Instance();
        ASSERT_TRUE(manager_->IsDeviceOpen()) << "OpenAL Soft's null driver did not open";
    }
    void TearDown() override {
        cSingleton::DestroyAll();
        cSoundManager::SetThreadEnabled(true);
    }

    cSoundManager* manager_ = nullptr;
    cMovieFrameTarget target_;
};

TEST_F(MovieChannelTest, TheChannelPlaysTheMoviesConvertedSound) {
    struct Case {
        float seconds;
        int queued;
        bool soundLeft;
    };
    // The first three seconds are read when the channel starts: a shorter sound is read to its end at once.
    for (const Case& c : {Case{4.0f, 3, true}, Case{2.0f, 2, false}}) {
        SCOPED_TRACE(c.seconds);
        MemoryMovie movie("m", Encode(SmallMovie(c.seconds, 22050, 1)));
        cSoundChannel* channel = manager_->CreateChannel(movie.Handle(), false);
        ASSERT_NE(channel, nullptr);
        channel->Restart(0.0f);
        ASSERT_TRUE(channel->HasSource());
        EXPECT_EQ(channel->GetQueued(), c.queued);
        // Each buffer holds one second of stereo 44100 Hz.
        ALint size = 0;
        alGetBufferi(channel->GetRecord()->buffers[0], AL_SIZE, &size);
        EXPECT_EQ(size, 176400);
        cSoundReadPosition position = channel->GetReadPosition();
        ASSERT_NE(position.movieDecoder, nullptr);
        EXPECT_EQ(position.movieDecoder->GetVorbisStream()->IsAudioActive(), c.soundLeft);
        EXPECT_TRUE(movie.Stream()->IsRunning(position));
        manager_->DestroyChannel(channel);
    }
}

TEST_F(MovieChannelTest, RestartingTheChannelRestartsThePicture) {
    MemoryMovie movie("m", Encode(SmallMovie(2.0f, 22050, 1)));
    cSoundChannel* channel = manager_->CreateChannel(movie.Handle(), false);
    ASSERT_NE(channel, nullptr);
    channel->Restart(0.0f);
    cSoundReadPosition first = channel->GetReadPosition();
    ASSERT_NE(first.movieDecoder, nullptr);
    for (int i = 0; i < 8; ++i) {
        movie.Stream()->Advance(first, 0.1f);
        movie.Stream()->DecodeFrame(first, target_);
    }
    EXPECT_GE(first.movieDecoder->GetTheoraStream()->GetFrameCounter(), 8);

    channel->Restart(0.0f);
    cSoundReadPosition second = channel->GetReadPosition();
    ASSERT_NE(second.movieDecoder, nullptr);
    EXPECT_NE(second.movieDecoder, first.movieDecoder);
    // Only this test still holds the old decoder.
    EXPECT_EQ(first.movieDecoder.use_count(), 1);
    EXPECT_FLOAT_EQ(movie.Stream()->GetTime(second), 0.0f);
    movie.Stream()->DecodeFrame(second, target_);
    EXPECT_EQ(second.movieDecoder->GetTheoraStream()->GetFrameCounter(), 1);
    EXPECT_NEAR(second.movieDecoder->GetTheoraStream()->GetFrameTime(), 0.1, 1e-9);
    manager_->DestroyChannel(channel);
}

TEST(MovieWithoutSoundDeviceTest, TheMovieRunsOnItsPictureAlone) {
    cSingleton::DestroyAll();
    MemoryMovie movie("m", Encode(SmallMovie(1.0f, 22050, 1)));
    cSoundReadPosition position;
    movie.Stream()->GetStartPosition(position);
    ASSERT_NE(position.movieDecoder->GetVorbisStream(), nullptr);
    EXPECT_FALSE(position.movieDecoder->GetVorbisStream()->IsAudioActive());
    cMovieFrameTarget target;
    int ticks = 0;
    for (; ticks < 40 && movie.Stream()->IsRunning(position); ++ticks) {
        movie.Stream()->DecodeFrame(position, target);
        movie.Stream()->Advance(position, 0.1f);
    }
    // Its clock reaches its length, 1 s, after ten ticks.
    EXPECT_EQ(ticks, 10);
}

// Ticks of 0.1 s of frame time, with nothing drawn, until the movie stops running (at most 100).
int TicksUntilTheEnd(cMovieStream* stream, cSoundReadPosition& position) {
    int ticks = 0;
    for (; ticks < 100 && stream->IsRunning(position); ++ticks)
        stream->Advance(position, 0.1f);
    return ticks;
}

// The frames' clock ends a movie at its length, as its file's last pages tell it, whatever its sound does and
// though its picture is never drawn: here the sound has no device.
TEST(MovieWithoutSoundDeviceTest, TheMovieEndsAtItsLengthUndrawn) {
    cSingleton::DestroyAll();
    for (const float seconds : {1.0f, 3.0f}) {
        MemoryMovie movie("m", Encode(SmallMovie(seconds, 22050, 1)));
        cSoundReadPosition position;
        movie.Stream()->GetStartPosition(position);
        EXPECT_EQ(TicksUntilTheEnd(movie.Stream(), position), int(seconds * 10)) << seconds;
    }
}

// The same with a device whose channel does not move on: nothing refills it (no sound thread) and the test's
// ticks outrun the device's own clock, so its sound is still to come when the frames' time is over.
TEST_F(MovieChannelTest, TheMovieEndsAtItsLengthThoughItsSoundLags) {
    MemoryMovie movie("m", Encode(SmallMovie(4.0f, 22050, 1)));
    cSoundChannel* channel = manager_->CreateChannel(movie.Handle(), false);
    ASSERT_NE(channel, nullptr);
    channel->Restart(0.0f);
    cSoundReadPosition position = channel->GetReadPosition();
    ASSERT_TRUE(position.movieDecoder->GetVorbisStream()->IsAudioActive());
    EXPECT_EQ(TicksUntilTheEnd(movie.Stream(), position), 40);
    manager_->DestroyChannel(channel);
}

} // namespace
} // namespace movietest
