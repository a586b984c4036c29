// The WAV and Ogg Vorbis readers and the reader registry, on bytes in memory and on files of a data folder.
#include "SoundTestSupport.h"
#include "cTempFolder.h"

#include "framework/cSingleton.h"
#include "resource_man/cResourceManager.h"
#include "sound/cOggFormatReader.h"
#include "sound/cSoundReaderRegistry.h"
#include "sound/cWavFormatReader.h"

#include <filesystem>
#include <fstream>

using namespace soundtest;

namespace {

// Create takes the stream by reference; the refused-stream test below shows that a refusing reader
// leaves it with the caller at its old offset.
std::unique_ptr<cSoundFormatReader> OpenWav(const std::vector<uint8_t>& bytes) {
    std::unique_ptr<cStream> stream = MemoryStream(bytes);
    return cWavFormatReader::Create(stream);
}

std::unique_ptr<cSoundFormatReader> OpenOgg(const std::vector<uint8_t>& bytes) {
    std::unique_ptr<cStream> stream = MemoryStream(bytes);
    return cOggFormatReader::Create(stream);
}

// Every singleton is destroyed before and after each test, so registries and managers from another
// test never leak in.
class ReaderTest : public ::testing::Test {
protected:
    void SetUp() override { cSingleton::DestroyAll(); }
    void TearDown() override { cSingleton::DestroyAll(); }
};

// A header is accepted only with a 16-byte fmt chunk, a PCM tag, a data chunk and a playable
// channel count and rate. Some refusals log the reason given in the case.
TEST_F(ReaderTest, WavHeadersAreAcceptedOnlyInThePlayablePcmForm) {
    const std::vector<uint8_t> pcm = CountingPcm(800);
    struct Case {
        const char* what;
        WavLayout layout;
        bool accepted;
        const char* logged;
    } cases[] = {
        {"16-byte fmt", {}, true, nullptr},
        {"18-byte fmt", {.fmtSize = 18}, false, nullptr},
        {"14-byte fmt", {.fmtSize = 14}, false, nullptr},
        {"8-bit stereo", {.channels = 2, .bits = 8}, true, nullptr},
        {"not PCM", {.tag = 3, .bits = 32}, false, "is not PCM"},
        {"no data chunk", {.dataChunk = false}, false, "without a data chunk"},
        {"six channels", {.channels = 6}, false, "not playable"},
        {"zero rate", {.rate = 0}, false, "not playable"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        std::unique_ptr<cSoundFormatReader> reader = OpenWav(MakeWav(pcm, c.layout));
        EXPECT_EQ(reader != nullptr, c.accepted) << c.what;
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged)) << c.what;
        }
    }
    // A file that ends after its first four bytes is refused too.
    EXPECT_EQ(OpenWav({'R', 'I', 'F', 'F'}), nullptr);
}

TEST_F(ReaderTest, RefusedStreamIsLeftWhereItWas) {
    std::vector<uint8_t> bytes = {1, 2, 3, 4, 5, 6, 7, 8};
    const std::vector<uint8_t> wav = MakeWav(CountingPcm(100), {.fmtSize = 18});
    bytes.insert(bytes.end(), wav.begin(), wav.end());
    std::unique_ptr<cStream> stream = MemoryStream(bytes);
    stream->Seek(8, cStream::kSeekBegin);
    // The bytes from offset 8 are a WAV with an 18-byte fmt chunk, which the WAV reader refuses;
    // the Ogg reader refuses them as well.
    EXPECT_EQ(cWavFormatReader::Create(stream), nullptr);
    EXPECT_EQ(cOggFormatReader::Create(stream), nullptr);
    ASSERT_TRUE(stream);
    // Both refusals leave the caller's stream in place and at offset 8.
    EXPECT_EQ(stream->Seek(0, cStream::kSeekCurrent), 8u);
}

TEST_F(ReaderTest, WavReadNearTheEndStopsWithoutLoopAndWrapsWithLoop) {
    // 2 s at 8000 Hz; the read starts 0.4 s before the end and asks for one second.
    const uint32_t rate = 8000;
    std::unique_ptr<cSoundFormatReader> reader = OpenWav(MakeWav(CountingPcm(2 * rate)));
    ASSERT_TRUE(reader);
    EXPECT_FLOAT_EQ(reader->GetLength(), 2.0f);
    const uint32_t second = reader->GetFormat().avgBytesPerSec;
    for (bool loop : {false, true}) {
        cSoundReadPosition position;
        position.loop = loop;
        // Sample 1.6 × 8000 = 12800 lies 0.4 s before the end. A second's bytes come to 16000
        // here, since the samples are 16-bit mono.
        reader->GetSamplePosition(position, rate * 16 / 10);
        std::vector<uint8_t> buffer(second);
        const uint32_t got = reader->Read(position, buffer.data(), second);
        if (!loop) {
            // Without loop, only the 0.4 s left are read: 16000 × 4 / 10 = 6400 bytes.
            EXPECT_EQ(got, second * 4 / 10);
            EXPECT_TRUE(position.endReached);
        } else {
            EXPECT_EQ(got, second);
            EXPECT_FALSE(position.endReached);
            // After the wrap the samples count up from the first one again.
            const uint32_t wrap = second * 4 / 10;
            EXPECT_EQ(buffer[wrap] | buffer[wrap + 1] << 8, 1);
            // The position is a file offset: the 44-byte header plus the 0.6 s read after the
            // wrap.
            EXPECT_EQ(position.offset, 44 + int64_t(second) * 6 / 10);
        }
    }
}

TEST_F(ReaderTest, DamagedWavDataEndsAtTheRealEnd) {
    // The data chunk claims far more than the file holds; also an empty data chunk that loops.
    LogCapture log;
    std::unique_ptr<cSoundFormatReader> claims = OpenWav(MakeWav(CountingPcm(100), {.claimedData = 1000000}));
    ASSERT_TRUE(claims);
    EXPECT_TRUE(log.Contains("claims 1000000 bytes"));
    // The reader logs the false claim and keeps only the 200 bytes really there, 100 samples of
    // two bytes each.
    EXPECT_EQ(claims->GetDataSize(), 200u);
    std::unique_ptr<cSoundFormatReader> empty = OpenWav(MakeWav({}));
    ASSERT_TRUE(empty);
    for (cSoundFormatReader* reader : {claims.get(), empty.get()}) {
        for (bool loop : {false, true}) {
            cSoundReadPosition position;
            position.loop = loop;
            reader->GetStartPosition(position);
            std::vector<uint8_t> buffer(16000);
            const uint32_t got = reader->Read(position, buffer.data(), 16000);
            // Only the damaged file, when looping, fills the buffer, by wrapping over its 200
            // bytes. Otherwise the read returns the data size, and the empty chunk gives 0 even
            // when looping.
            EXPECT_EQ(got, loop && reader == claims.get() ? 16000u : reader->GetDataSize());
        }
    }
}

TEST_F(ReaderTest, LoopingPositionsWrapAroundTheSoundsLength) {
    // A looping track resumed after hours: the saved sample count is taken modulo the length.
    const int64_t hours = int64_t(8000) * 3600 * 5 + 123;
    std::unique_ptr<cSoundFormatReader> wav = OpenWav(MakeWav(CountingPcm(8000)));
    cSoundReadPosition position;
    position.loop = true;
    wav->GetSamplePosition(position, hours);
    // Five hours at 8000 Hz is a whole number of one-second lengths, so 123 samples remain: 44 +
    // 123 × 2 bytes.
    EXPECT_EQ(position.offset, 44 + 123 * 2);
    position.loop = false;
    wav->GetSamplePosition(position, hours);
    // Without loop, the position is held at the end of the data.
    EXPECT_EQ(position.offset, 44 + 8000 * 2);

    std::unique_ptr<cSoundFormatReader> ogg = OpenOgg(OggTone(1.0f, 440.0f));
    ASSERT_TRUE(ogg);
    position.loop = true;
    ogg->GetSamplePosition(position, int64_t(22050) * 3600 * 5 + 77);
    // An Ogg position counts samples, not bytes, so the remainder 77 is the offset itself.
    EXPECT_EQ(position.offset, 77);
}

TEST_F(ReaderTest, OggDecodesItsWholeLengthAndLoopsWhenAsked) {
    std::unique_ptr<cSoundFormatReader> reader = OpenOgg(OggTone(1.5f, 440.0f));
    ASSERT_TRUE(reader);
    const cSoundFormat format = reader->GetFormat();
    EXPECT_EQ(format.channels, 1);
    EXPECT_EQ(format.samplesPerSec, 22050u);
    // 22050 mono samples a second at 2 bytes each make 44100 bytes, and 1.5 s makes 66150.
    EXPECT_EQ(format.avgBytesPerSec, 44100u);
    EXPECT_NEAR(reader->GetLength(), 1.5f, 0.001f);
    EXPECT_EQ(reader->GetDataSize(), 66150u);

    cSoundReadPosition position;
    reader->GetStartPosition(position);
    std::vector<uint8_t> buffer(44100);
    EXPECT_EQ(reader->Read(position, buffer.data(), 44100), 44100u);
    // After a second's bytes, the position stands at sample 22050.
    EXPECT_EQ(position.offset, 22050);
    // Only 0.5 s, 22050 bytes, is left, and the end is reached.
    EXPECT_EQ(reader->Read(position, buffer.data(), 44100), 22050u);
    EXPECT_TRUE(position.endReached);

    position = {};
    position.loop = true;
    reader->GetSamplePosition(position, 22050);
    EXPECT_EQ(reader->Read(position, buffer.data(), 44100), 44100u);
    // From sample 22050 the read takes the last 22050 bytes, wraps and reads 22050 more, ending at
    // sample 11025.
    EXPECT_EQ(position.offset, 11025);
}

TEST_F(ReaderTest, LoopingOggThatYieldsNothingStops) {
    std::unique_ptr<cSoundFormatReader> reader = OpenOgg(OggTone(0.0f, 440.0f));
    ASSERT_TRUE(reader);
    cSoundReadPosition position;
    position.loop = true;
    std::vector<uint8_t> buffer(44100);
    // A looping read of a sound with no samples returns 0 bytes.
    EXPECT_EQ(reader->Read(position, buffer.data(), 44100), 0u);
}

TEST_F(ReaderTest, RegistryTriesOggFirstWhateverTheFileIsCalled) {
    const cTempFolder folder("sound_reader_test_");
    const std::filesystem::path root = folder.Path();
    std::filesystem::create_directories(root / "data");
    auto write = [&](const char* name, const std::vector<uint8_t>& bytes) {
        std::ofstream(root / "data" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    };
    write("ogg_named_wav.wav", OggTone(0.5f, 440.0f));
    write("plain.wav", MakeWav(CountingPcm(800)));
    write("garbage.ogg", std::vector<uint8_t>(300, 0x5A));
    // The sound resource types are registered before the folder is added as a source.
    RegisterSoundResources();
    cResourceManager::Instance()->AddSource((root / "data").string());

    cResourceHandle ogg, wav, garbage;
    // Resources are asked for by name, without extension.
    ogg.AssignSound("ogg_named_wav");
    wav.AssignSound("plain");
    garbage.AssignSound("garbage");
    ASSERT_TRUE(ogg && wav && garbage);
    // The Ogg reader takes the Ogg bytes despite the .wav name.
    EXPECT_NE(dynamic_cast<cOggFormatReader*>(ogg.GetAs<cSoundResource>()->GetReader()), nullptr);
    EXPECT_NE(dynamic_cast<cWavFormatReader*>(wav.GetAs<cSoundResource>()->GetReader()), nullptr);
    // Unreadable bytes still make a resource, only one with no reader.
    EXPECT_EQ(garbage.GetAs<cSoundResource>()->GetReader(), nullptr);
    // The handles are released before the singletons are destroyed.
    ogg.Release();
    wav.Release();
    garbage.Release();
    cSingleton::DestroyAll();
}

} // namespace
