// The movie stream and its decoders: the frame clock of a silent movie, frames skipped when the sound is ahead,
// the post-processing step-down, sound converted to stereo 44100 Hz, the first streams claimed, damaged files.
#include "MovieTestSupport.h"

#include "framework/cSingleton.h"
#include "movie/cMovieDecoder.h"
#include "movie/cMovieFrameTarget.h"
#include "movie/cTheoraStream.h"
#include "movie/cVorbisStream.h"
#include "platform/DebugOutput.h"

#include <algorithm>
#include <cmath>

namespace movietest {
namespace {

// Each test starts and ends with every singleton destroyed, so no sound manager or other shared
// instance carries over between tests; target_ is the frame target that every DecodeFrame here
// writes into.
class MovieStreamTest : public ::testing::Test {
protected:
    void SetUp() override { cSingleton::DestroyAll(); }
    void TearDown() override { cSingleton::DestroyAll(); }

    // Every converted byte of the position's sound.
    static std::vector<uint8_t> ReadAllSound(cMovieStream& stream, cSoundReadPosition& position) {
        std::vector<uint8_t> all;
        // 176400 bytes is one second of the converted sound: 44100 frames × 2 channels × 2 bytes.
        std::vector<uint8_t> buffer(176400);
        // At most 100 reads, about 100 seconds, so a stream that never returns a short read still
        // ends the loop.
        for (int i = 0; i < 100; ++i) {
            const uint32_t got = stream.Read(position, buffer.data(), static_cast<uint32_t>(buffer.size()));
            all.insert(all.end(), buffer.begin(), buffer.begin() + got);
            // A short read marks the end. A sound that ends exactly on a buffer boundary costs one
            // more read, which returns 0.
            if (got < buffer.size())
                break;
        }
        return all;
    }

    cMovieFrameTarget target_;
};

TEST_F(MovieStreamTest, SilentMoviePlaysOnTheFrameClockAndStopsAfterItsLastFrame) {
    MemoryMovie movie("silent", Encode(SmallMovie(1.0f)));
    ASSERT_NE(movie.Stream(), nullptr);
    // A silent movie gets no sound reader on its resource.
    EXPECT_EQ(movie.Resource()->GetReader(), nullptr);
    EXPECT_FALSE(movie.Stream()->HasAudio());
    EXPECT_EQ(movie.Stream()->GetWidth(), 64);
    EXPECT_EQ(movie.Stream()->GetHeight(), 48);

    cSoundReadPosition position;
    cMovieStream& clock = *movie.Stream();
    clock.GetStartPosition(position);
    ASSERT_NE(position.movieDecoder, nullptr);
    const cTheoraStream* theora = position.movieDecoder->GetTheoraStream();
    ASSERT_NE(theora, nullptr);
    EXPECT_EQ(position.movieDecoder->GetVorbisStream(), nullptr);

    // One frame per tick of a tenth of a second: ten frames, then the movie ends.
    int frames = 0;
    float endedAt = -1.0f;
    // Stops at the first tick on which the movie no longer runs, or after 30 ticks if it never
    // ends.
    for (int tick = 0; tick < 30 && endedAt < 0.0f; ++tick) {
        // The frame is decoded before IsRunning is checked, so the last frame is counted on the
        // tick that sees the end.
        clock.DecodeFrame(position, target_);
        frames = theora->GetFrameCounter();
        if (!clock.IsRunning(position))
            endedAt = clock.GetTime(position);
        clock.Advance(position, 0.1f);
    }
    EXPECT_EQ(frames, 10);
    // The ±0.06 s window accepts an end seen on the clock at 1.0 s or at 1.1 s.
    EXPECT_NEAR(endedAt, 1.05f, 0.06f);
    // Frame time is when the frame ends: ten frames of 0.1 s end at 1.0 s, as the first one ends
    // at 0.1 s.
    EXPECT_NEAR(theora->GetFrameTime(), 1.0, 1e-9);
}

TEST_F(MovieStreamTest, SoundAheadOfTheClockSkipsTheFramesBetween) {
    MemoryMovie movie("m", Encode(SmallMovie(2.0f)));
    cSoundReadPosition position;
    movie.Stream()->GetStartPosition(position);
    cMovieDecoder& decoder = *position.movieDecoder;
    decoder.DecodeFrame(target_);
    const cTheoraStream& theora = *decoder.GetTheoraStream();
    EXPECT_EQ(theora.GetFrameCounter(), 1);
    EXPECT_NEAR(theora.GetFrameTime(), 0.1, 1e-9);

    // The sound says 1.23 s: the next frame shown is the one on screen then (ending at 1.3 s), and the eleven
    // in between are decoded but never reach the clock.
    decoder.AdvanceClockTo(1.23);
    // A time earlier than the clock does not move it back, so the clock stays at 1.23.
    decoder.AdvanceClockTo(0.5);
    EXPECT_DOUBLE_EQ(decoder.GetClock(), 1.23);
    decoder.DecodeFrame(target_);
    // The frames that were skipped do not count, so the counter only goes from 1 to 2.
    EXPECT_EQ(theora.GetFrameCounter(), 2);
    // 1.23 s falls in the frame covering 1.2 to 1.3 s.
    EXPECT_NEAR(theora.GetFrameTime(), 1.3, 1e-9);
}

TEST_F(MovieStreamTest, LateFramesStepPostProcessingDownToZeroAndNeverBackUp) {
    MemoryMovie movie("m", Encode(SmallMovie(3.0f)));
    cSoundReadPosition position;
    movie.Stream()->GetStartPosition(position);
    cMovieDecoder& decoder = *position.movieDecoder;
    const cTheoraStream& theora = *decoder.GetTheoraStream();
    const int maximum = theora.GetPostProcessingMaximum();
    // At least two levels are needed for a step-down to be seen before the level reaches zero.
    ASSERT_GT(maximum, 1);
    EXPECT_EQ(theora.GetPostProcessingLevel(), maximum);

    std::vector<int> levels;
    // Each draw comes three frames late, then the decoder keeps up.
    for (int i = 1; i <= 8; ++i) {
        // The clock is set to 0.3, 0.6 … 2.4 s, each 0.3 s past the previous draw.
        decoder.SetClock(0.3 * i);
        decoder.DecodeFrame(target_);
        levels.push_back(theora.GetPostProcessingLevel());
    }
    for (int i = 0; i < 10; ++i) {
        // The clock now moves one frame per draw, so the decoder keeps up.
        decoder.Advance(0.1);
        decoder.DecodeFrame(target_);
        levels.push_back(theora.GetPostProcessingLevel());
    }
    // The level never rises between draws, even once frames are no longer late.
    for (size_t i = 1; i < levels.size(); ++i)
        EXPECT_LE(levels[i], levels[i - 1]) << "at draw " << i;
    EXPECT_EQ(levels.back(), 0);
}

TEST_F(MovieStreamTest, SoundArrivesAsStereo44100OfTheRightLength) {
    struct Case {
        int rate;
        int channels;
    };
    // Mono 22050 Hz is resampled up, stereo 48000 Hz down, and stereo 44100 Hz needs no
    // resampling.
    for (const Case& c : {Case{22050, 1}, Case{48000, 2}, Case{44100, 2}}) {
        SCOPED_TRACE(c.rate);
        MemoryMovie movie("m", Encode(SmallMovie(1.0f, c.rate, c.channels)));
        ASSERT_NE(movie.Resource()->GetReader(), nullptr);
        const cSoundFormat format = movie.Stream()->GetFormat();
        // Format tag 1 is PCM. 176400 is 44100 × 4, and blockAlign is 2 channels × 2 bytes.
        EXPECT_EQ(format.formatTag, 1);
        EXPECT_EQ(format.channels, 2);
        EXPECT_EQ(format.samplesPerSec, 44100u);
        EXPECT_EQ(format.avgBytesPerSec, 176400u);
        EXPECT_EQ(format.blockAlign, 4);
        EXPECT_EQ(format.bitsPerSample, 16);
        EXPECT_EQ(format.extraSize, 18);

        cSoundReadPosition position;
        movie.Stream()->GetStartPosition(position);
        const std::vector<uint8_t> sound = ReadAllSound(*movie.Stream(), position);
        EXPECT_TRUE(position.endReached);
        // One second of 4-byte frames, give or take the resampler's rounding.
        EXPECT_NEAR(static_cast<double>(sound.size()), 176400.0, 176400.0 * 0.005);
        EXPECT_EQ(sound.size() % 4, 0u);
        // Both channels carry the mono tone alike, and the tone is there (not silence or noise past the end).
        double energy = 0.0;
        size_t differing = 0;
        for (size_t i = 0; i + 3 < sound.size(); i += 4) {
            // Samples are little-endian 16-bit: bytes i and i+1 are the left channel, i+2 and i+3
            // the right.
            const auto left = static_cast<int16_t>(sound[i] | sound[i + 1] << 8);
            const auto right = static_cast<int16_t>(sound[i + 2] | sound[i + 3] << 8);
            differing += std::abs(left - right) > 64 ? 1 : 0;
            energy += double(left) * left;
        }
        // RMS over all frames, scaled so that 32767 is 1.0.
        const double rms = std::sqrt(energy / (sound.size() / 4.0)) / 32767.0;
        // A sine of peak 0.3 has an RMS of 0.3/√2 ≈ 0.212.
        EXPECT_NEAR(rms, 0.3 / std::sqrt(2.0), 0.05);
        // size/400 is the frame count divided by 100, so fewer than 1% of frames may have channels
        // more than 64 apart.
        EXPECT_LT(differing, sound.size() / 400);
    }
}

TEST_F(MovieStreamTest, OnlyTheFirstTheoraAndVorbisStreamsAreClaimed) {
    // Two movies multiplexed: every first page of the 64x48 movie with sound, then the 32x32 silent one's, then
    // the rest of both.
    MovieRecipe small = SmallMovie(1.0f);
    // The second movie is 32 × 32, so GetWidth shows which Theora stream was claimed.
    small.width = small.height = 32;
    small.name = "other";
    const auto first = SplitPages(Encode(SmallMovie(1.0f, 22050, 1)));
    const auto second = SplitPages(Encode(small));
    std::vector<uint8_t> bytes;
    auto append = [&](const std::vector<uint8_t>& page) { bytes.insert(bytes.end(), page.begin(), page.end()); };
    // Byte 5 of an Ogg page holds the header-type flags, and the value 2 marks a stream's first
    // page.
    auto isFirst = [](const std::vector<uint8_t>& page) { return (page[5] & 2) != 0; };
    // All first pages come before any other page, which is how Ogg lays out streams that are
    // multiplexed together.
    for (const auto* pages : {&first, &second})
        for (const auto& page : *pages)
            if (isFirst(page))
                append(page);
    for (const auto* pages : {&first, &second})
        for (const auto& page : *pages)
            if (!isFirst(page))
                append(page);

    MemoryMovie movie("m", bytes);
    EXPECT_EQ(movie.Stream()->GetWidth(), 64);
    EXPECT_TRUE(movie.Stream()->HasAudio());
    cSoundReadPosition position;
    movie.Stream()->GetStartPosition(position);
    cMovieDecoder& decoder = *position.movieDecoder;
    // 20 ticks of 0.1 s is 2 s, twice the claimed movie's length, so the counter must stop at its
    // 10 frames.
    for (int i = 0; i < 20; ++i) {
        decoder.DecodeFrame(target_);
        decoder.Advance(0.1);
    }
    EXPECT_EQ(decoder.GetTheoraStream()->GetFrameCounter(), 10);
    EXPECT_FALSE(decoder.GetTheoraStream()->HasMoreFrames());
}

TEST_F(MovieStreamTest, DamagedFilesFailTheLoadOrEndTheMovie) {
    const std::vector<uint8_t>& good = Encode(SmallMovie(1.0f, 22050, 1));
    std::vector<std::vector<uint8_t>> damaged;
    // The cuts are empty, 27 bytes (the fixed part of one Ogg page header), a few partial pages,
    // half the file, and the file minus one byte.
    for (size_t size : {size_t(0), size_t(27), size_t(200), size_t(4000), good.size() / 2, good.size() - 1})
        damaged.emplace_back(good.begin(), good.begin() + std::min(size, good.size()));
    // Bytes flipped all over, and garbage after a valid start.
    for (size_t step : {size_t(97), size_t(1013)}) {
        std::vector<uint8_t> flipped = good;
        // Every 97th or every 1013th byte is XORed with 0x5A.
        for (size_t i = step; i < flipped.size(); i += step)
            flipped[i] ^= 0x5A;
        damaged.push_back(flipped);
    }
    std::vector<uint8_t> noise(20000);
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<uint8_t>(i * 7919 >> 3);
    damaged.push_back(noise);

    for (size_t i = 0; i < damaged.size(); ++i) {
        SCOPED_TRACE(i);
        MemoryMovie movie("m", damaged[i]);
        cMovieStream* stream = movie.Stream();
        // Inputs that fail to load are skipped. The noise is one of these, and it is checked on
        // its own below.
        if (!stream)
            continue;
        cSoundReadPosition position;
        stream->GetStartPosition(position);
        std::vector<uint8_t> buffer(176400);
        // Up to ten seconds of sound are read first, stopping at the first short read.
        for (int n = 0; n < 10 && stream->Read(position, buffer.data(), uint32_t(buffer.size())) == buffer.size();)
            ++n;
        int ticks = 0;
        for (; ticks < 100 && stream->IsRunning(position); ++ticks) {
            stream->DecodeFrame(position, target_);
            stream->Advance(position, 0.1f);
        }
        // Every damaged movie that loads still stops running within 100 ticks, 10 s of movie time.
        EXPECT_LT(ticks, 100);
    }
    // Nothing usable at all fails the load.
    MemoryMovie empty("m", noise);
    EXPECT_EQ(empty.Stream(), nullptr);
}

TEST_F(MovieStreamTest, AMovieCutShortEndsAndSaysSoOnce) {
    std::vector<std::string> log;
    // The hook collects each line of debug output into log. It is cleared at the end, since the
    // lambda refers to the local log.
    plat::SetDebugOutputHook([&log](const char* text) { log.emplace_back(text); });
    for (const MovieRecipe& recipe : {SmallMovie(1.0f), SmallMovie(1.0f, 22050, 1)}) {
        const std::vector<uint8_t>& whole = Encode(recipe);
        for (const bool cut : {false, true}) {
            SCOPED_TRACE(std::string(recipe.audioRate ? "sound" : "silent") + (cut ? " cut" : " whole"));
            log.clear();
            MemoryMovie movie("cut_movie",
                              {whole.begin(), whole.begin() + (cut ? whole.size() * 6 / 10 : whole.size())});
            ASSERT_NE(movie.Stream(), nullptr);
            cSoundReadPosition position;
            movie.Stream()->GetStartPosition(position);
            // The sound is read to its end before any frame is decoded.
            ReadAllSound(*movie.Stream(), position);
            int ticks = 0;
            for (; ticks < 40 && movie.Stream()->IsRunning(position); ++ticks) {
                movie.Stream()->DecodeFrame(position, target_);
                movie.Stream()->Advance(position, 0.1f);
            }
            EXPECT_LT(ticks, 40) << "the movie ends";
            if (!cut) {
                // Only a whole movie is sure to yield all ten frames.
                EXPECT_EQ(position.movieDecoder->GetTheoraStream()->GetFrameCounter(), 10);
            }
            // Both streams run out, on their own threads in a game; one line between them.
            for (int i = 0; i < 3; ++i)
                movie.Stream()->DecodeFrame(position, target_);
            const auto mentions = std::count_if(log.begin(), log.end(), [](const std::string& line) {
                return line.find("\"cut_movie\" is cut short") != std::string::npos;
            });
            // A cut movie is reported exactly once, even after three more decodes past the end. A
            // whole movie is never reported.
            EXPECT_EQ(mentions, cut ? 1 : 0);
        }
    }
    // Removed here so that later output does not write into log once it is gone.
    plat::SetDebugOutputHook(nullptr);
}

} // namespace
} // namespace movietest
