// Helpers of the sound tests.
#include "SoundTestSupport.h"

#include "SoundSynth.h"
#include "SoundWriters.h"
#include "platform/BinaryWriter.h"
#include "platform/Clock.h"

#include <cmath>

namespace soundtest {

std::vector<uint8_t> MakeWav(const std::vector<uint8_t>& pcm, const WavLayout& layout) {
    plat::BinaryWriter out;
    out.Text("RIFF");
    // The RIFF size starts as 0 and is patched at offset 4 once the length is known: 100 PCM bytes
    // with the default layout make 144 bytes, so 136 is written there.
    out.U32(0);
    out.Text("WAVE");
    out.Text("fmt ");
    out.U32(layout.fmtSize);
    // Block align is bytes per frame, 1 × 16 / 8 = 2 by default, and the byte rate is rate ×
    // align, 8000 × 2 = 16000.
    const uint16_t align = static_cast<uint16_t>(layout.channels * layout.bits / 8);
    out.U16(layout.tag);
    out.U16(layout.channels);
    out.U32(layout.rate);
    out.U32(layout.rate * align);
    out.U16(align);
    out.U16(layout.bits);
    // An fmtSize above 16 pads the fmt chunk with zero bytes after its 16 standard bytes, so the
    // declared size matches what was written.
    for (uint32_t i = 16; i < layout.fmtSize; ++i)
        out.U8(0);
    // Without dataChunk the PCM follows the fmt chunk with no chunk header; claimedData lets the
    // header claim a size other than the bytes written.
    if (layout.dataChunk) {
        out.Text("data");
        out.U32(layout.claimedData < 0 ? static_cast<uint32_t>(pcm.size()) : static_cast<uint32_t>(layout.claimedData));
    }
    out.Bytes(pcm);
    out.U32At(4, static_cast<uint32_t>(out.Size() - 8));
    return out.Take();
}

std::vector<uint8_t> CountingPcm(uint32_t samples) {
    plat::BinaryWriter pcm;
    for (uint32_t i = 0; i < samples; ++i)
        pcm.U16(static_cast<uint16_t>((i % 32000) + 1));
    return pcm.Take();
}

std::vector<uint8_t> TonePcm(float seconds, float hz, uint32_t rate) {
    plat::BinaryWriter pcm;
    const uint32_t count = static_cast<uint32_t>(std::lround(seconds * rate));
    for (uint32_t i = 0; i < count; ++i) {
        // This is the sine of 2π·hz·i/rate at half amplitude, so peaks reach about ±16384; the
        // cast through int16_t stores negative values as their two's-complement bits.
        const double v = 0.5 * std::sin(6.283185307179586 * hz * i / rate);
        pcm.U16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767.0))));
    }
    return pcm.Take();
}

std::vector<uint8_t> OggTone(float seconds, float hz, uint32_t rate) {
    SoundRecipe recipe;
    recipe.name = "tone";
    recipe.seconds = seconds;
    recipe.startHz = recipe.endHz = hz;
    recipe.envelope = {0.0f, 0.0f, 1.0f, 0.0f};
    // A length of zero or less skips rendering and encodes an empty sample list; a failed encode
    // fails the test, but the bytes are returned anyway.
    std::vector<float> samples = seconds > 0.0f ? RenderSound(recipe, static_cast<int>(rate)) : std::vector<float>();
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(EncodeOggVorbis(samples, static_cast<int>(rate), 0.0f, 1, bytes));
    return bytes;
}

std::unique_ptr<cStream> MemoryStream(const std::vector<uint8_t>& bytes) {
    auto stream = std::make_unique<cMemoryStream>();
    stream->Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    stream->Seek(0, cStream::kSeekBegin);
    return stream;
}

MemorySound::MemorySound(const std::string& name, const std::vector<uint8_t>& bytes) {
    // The stream is released from its unique_ptr into the shared pointer, which owns it from here
    // on.
    cSharedPtr<cStream> stream(MemoryStream(bytes).release());
    resource_ = std::make_unique<cSoundResource>(name, cResourceSource(stream, "", "", false));
    handle_.Set(resource_.get());
}

MemorySound::~MemorySound() {
    // The release runs in the body, before the members are destroyed, so the handle lets go while
    // `resource_` still exists.
    handle_.Release();
}

// `now_` is static so that the capture-free lambda given as the counter source can read it; each
// new clock resets it to the same starting count.
int64_t ManualClock::now_ = 0;

ManualClock::ManualClock() {
    now_ = 1000000000;
    plat::SetCounterSource([] { return now_; });
}

ManualClock::~ManualClock() {
    plat::SetCounterSource(nullptr);
}

void ManualClock::Advance(double seconds) {
    // Seconds become counter ticks at the platform frequency, rounded: at a frequency of
    // 10,000,000, Advance(0.2) adds 2,000,000.
    now_ += static_cast<int64_t>(std::llround(seconds * static_cast<double>(plat::QueryFrequency())));
}

LogCapture::LogCapture() {
    // The hook copies each line into `lines_` and captures `this`, so it has to be replaced before
    // the object goes, as the destructor does.
    plat::SetDebugOutputHook([this](const char* line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() {
    plat::SetDebugOutputHook(nullptr);
}

bool LogCapture::Contains(const std::string& text) const {
    // This is a substring test: a line matches if the text appears anywhere in it.
    for (const std::string& line : lines_)
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

} // namespace soundtest
