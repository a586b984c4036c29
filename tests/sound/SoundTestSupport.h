// Helpers of the sound tests: WAV and Ogg bytes made on the spot, memory streams, sound resources over memory,
// a clock the test moves by hand, and log capture.
#pragma once

#include "framework/cMemoryStream.h"
#include "platform/DebugOutput.h"
#include "resource_man/cResourceHandle.h"
#include "sound/cSoundResource.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace soundtest {

// How to build a WAV file; the defaults make a plain 16-bit mono PCM file.
struct WavLayout {
    uint16_t tag = 1;
    uint16_t channels = 1;
    uint32_t rate = 8000;
    uint16_t bits = 16;
    uint32_t fmtSize = 16;
    bool dataChunk = true;
    // The size the "data" chunk claims; -1 for the true size.
    int64_t claimedData = -1;
};

std::vector<uint8_t> MakeWav(const std::vector<uint8_t>& pcm, const WavLayout& layout = {});
// 16-bit mono samples whose values count up from 1, so any read can be traced back to where it came from.
std::vector<uint8_t> CountingPcm(uint32_t samples);
// A mono sine tone as 16-bit PCM.
std::vector<uint8_t> TonePcm(float seconds, float hz, uint32_t rate);
// A mono sine tone encoded as Ogg Vorbis (22050 Hz unless given).
std::vector<uint8_t> OggTone(float seconds, float hz, uint32_t rate = 22050);

std::unique_ptr<cStream> MemoryStream(const std::vector<uint8_t>& bytes);

// A "sound" resource over bytes in memory, outside any source; the handle holds it loaded.
class MemorySound {
public:
    MemorySound(const std::string& name, const std::vector<uint8_t>& bytes);
    ~MemorySound();
    const cResourceHandle& Handle() const { return handle_; }
    cSoundResource* Resource() const { return resource_.get(); }

private:
    std::unique_ptr<cSoundResource> resource_;
    cResourceHandle handle_;
};

// The application clock, moved only by Advance while it lives.
class ManualClock {
public:
    ManualClock();
    ~ManualClock();
    void Advance(double seconds);

private:
    static int64_t now_;
};

// Collects every log line while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    bool Contains(const std::string& text) const;

private:
    std::vector<std::string> lines_;
};

} // namespace soundtest
