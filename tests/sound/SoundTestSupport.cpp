// Helpers of the sound tests.
#include "SoundTestSupport.h"

#include "SoundSynth.h"
#include "SoundWriters.h"
#include "platform/Clock.h"

#include <cmath>

namespace soundtest {

std::vector<uint8_t> MakeWav(const std::vector<uint8_t>& pcm, const WavLayout& layout) {
    std::vector<uint8_t> out;
    AppendId(out, "RIFF");
    AppendLe32(out, 0);
    AppendId(out, "WAVE");
    AppendId(out, "fmt ");
    AppendLe32(out, layout.fmtSize);
    const uint16_t align = static_cast<uint16_t>(layout.channels * layout.bits / 8);
    AppendLe16(out, layout.tag);
    AppendLe16(out, layout.channels);
    AppendLe32(out, layout.rate);
    AppendLe32(out, layout.rate * align);
    AppendLe16(out, align);
    AppendLe16(out, layout.bits);
    for (uint32_t i = 16; i < layout.fmtSize; ++i)
        out.push_back(0);
    if (layout.dataChunk) {
        AppendId(out, "data");
        AppendLe32(out, layout.claimedData < 0 ? static_cast<uint32_t>(pcm.size())
                                               : static_cast<uint32_t>(layout.claimedData));
    }
    out.insert(out.end(), pcm.begin(), pcm.end());
    const uint32_t riff = static_cast<uint32_t>(out.size() - 8);
    for (int i = 0; i < 4; ++i)
        out[4 + i] = static_cast<uint8_t>(riff >> (8 * i));
    return out;
}

std::vector<uint8_t> CountingPcm(uint32_t samples) {
    std::vector<uint8_t> pcm;
    for (uint32_t i = 0; i < samples; ++i)
        AppendLe16(pcm, (i % 32000) + 1);
    return pcm;
}

std::vector<uint8_t> TonePcm(float seconds, float hz, uint32_t rate) {
    std::vector<uint8_t> pcm;
    const uint32_t count = static_cast<uint32_t>(std::lround(seconds * rate));
    for (uint32_t i = 0; i < count; ++i) {
        const double v = 0.5 * std::sin(6.283185307179586 * hz * i / rate);
        AppendLe16(pcm, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767.0))));
    }
    return pcm;
}

std::vector<uint8_t> OggTone(float seconds, float hz, uint32_t rate) {
    SoundRecipe recipe;
    recipe.name = "tone";
    recipe.seconds = seconds;
    recipe.startHz = recipe.endHz = hz;
    recipe.envelope = {0.0f, 0.0f, 1.0f, 0.0f};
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
    cSharedPtr<cStream> stream(MemoryStream(bytes).release());
    resource_ = std::make_unique<cSoundResource>(name, cResourceSource(stream, "", "", false));
    handle_.Set(resource_.get());
}

MemorySound::~MemorySound() {
    handle_.Release();
}

int64_t ManualClock::now_ = 0;

ManualClock::ManualClock() {
    now_ = 1000000000;
    plat::SetCounterSource([] { return now_; });
}

ManualClock::~ManualClock() {
    plat::SetCounterSource(nullptr);
}

void ManualClock::Advance(double seconds) {
    now_ += static_cast<int64_t>(std::llround(seconds * static_cast<double>(plat::QueryFrequency())));
}

LogCapture::LogCapture() {
    plat::SetDebugOutputHook([this](const char* line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() {
    plat::SetDebugOutputHook(nullptr);
}

bool LogCapture::Contains(const std::string& text) const {
    for (const std::string& line : lines_)
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

} // namespace soundtest
