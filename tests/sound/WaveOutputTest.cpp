// A generated tone played through OpenAL Soft's wave driver, on the real sound thread and clock, is found in
// the file the driver wrote, with its frequency and its length.
#include "SoundTestSupport.h"

#include "framework/cSingleton.h"
#include "platform/Thread.h"
#include "sound/cSoundChannel.h"
#include "sound/cSoundManager.h"
#include "sound/cSoundPlayer.h"

#include <cmath>
#include <fstream>
#include <iterator>

namespace {

// The 16-bit mono samples of the wave file the driver wrote (its "data" chunk to the end of the file).
std::vector<int16_t> ReadPlayed(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::vector<int16_t> samples;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const uint32_t size = bytes[at + 4] | bytes[at + 5] << 8 | bytes[at + 6] << 16 | uint32_t(bytes[at + 7]) << 24;
        if (std::equal(bytes.begin() + at, bytes.begin() + at + 4, "data")) {
            for (size_t i = at + 8; i + 1 < bytes.size(); i += 2)
                samples.push_back(static_cast<int16_t>(bytes[i] | bytes[i + 1] << 8));
            break;
        }
        if (std::equal(bytes.begin() + at, bytes.begin() + at + 4, "fmt ")) {
            // PCM, or the extensible form (0xFFFE) that names PCM in its sub-format.
            const int tag = bytes[at + 8] | bytes[at + 9] << 8;
            EXPECT_TRUE(tag == 1 || tag == 0xFFFE) << tag;
            EXPECT_EQ(bytes[at + 10] | bytes[at + 11] << 8, 1) << "mono output";
            EXPECT_EQ(bytes[at + 22] | bytes[at + 23] << 8, 16) << "16-bit output";
        }
        at += 8 + size;
    }
    return samples;
}

} // namespace

TEST(WaveOutput, PlayedToneIsInTheWrittenFile) {
    constexpr uint32_t kRate = 22050;
    constexpr float kHz = 440.0f;
    constexpr float kSeconds = 0.6f;
    cSingleton::DestroyAll();
    {
        // The manager registers the readers, so it comes before the sound.
        ASSERT_TRUE(cSoundManager::Instance()->IsDeviceOpen());
        cSoundPlayer* player = cSoundPlayer::Instance();
        soundtest::MemorySound tone("tone",
                                    soundtest::MakeWav(soundtest::TonePcm(kSeconds, kHz, kRate), {.rate = kRate}));
        // Some silence first, so the tone has a clear start in the file.
        plat::SleepMilliseconds(200);
        player->PlaySound(tone.Handle(), false, 0.0f);
        for (int i = 0; i < 500 && player->HasSound(tone.Handle()); ++i) {
            plat::SleepMilliseconds(10);
            player->Update();
        }
        EXPECT_FALSE(player->HasSound(tone.Handle()));
        plat::SleepMilliseconds(200);
        // Closing the device finishes the file.
        cSingleton::DestroyAll();
    }

    const std::vector<int16_t> played = ReadPlayed(KARVEL_WAVE_FILE);
    ASSERT_GT(played.size(), size_t(kRate));
    size_t first = played.size();
    size_t last = 0;
    for (size_t i = 0; i < played.size(); ++i) {
        if (std::abs(played[i]) > 3000) {
            first = std::min(first, i);
            last = i;
        }
    }
    ASSERT_LT(first, last);
    EXPECT_NEAR(double(last - first) / kRate, kSeconds, 0.02);
    size_t crossings = 0;
    for (size_t i = first + 1; i <= last; ++i)
        if ((played[i - 1] < 0) != (played[i] < 0))
            ++crossings;
    EXPECT_NEAR(crossings / 2.0 / (double(last - first) / kRate), kHz, 5.0);
}
