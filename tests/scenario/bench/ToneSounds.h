// "sound" resources of sine tones made in memory, entered in the sound table under their names while they live.
#pragma once

#include "framework/cMemoryStream.h"
#include "resource_man/cResourceHandle.h"
#include "resource_man/cResourceManager.h"
#include "sound/cSoundManager.h"
#include "sound/cSoundPlayer.h"
#include "sound/cSoundResource.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace scenariotest {

class ToneSounds {
public:
    // (name, seconds) for each tone: 8000 Hz, 16-bit mono WAV.
    explicit ToneSounds(const std::vector<std::pair<std::string, float>>& tones) {
        // The manager registers the "sound" type and its readers once for its life. Its device plays only as the
        // test plays it on, with no sound thread of its own: a tone lasts its length in the test's steps, not in
        // real time.
        cSoundManager::SetThreadEnabled(false);
        cSoundImpl::SetMixedByHand(true);
        cSoundManager::Instance();
        cSoundImpl::SetMixedByHand(false);
        cSoundManager::SetThreadEnabled(true);
        for (const auto& [name, seconds] : tones) {
            auto* stream = new cMemoryStream();
            const std::vector<uint8_t> bytes = Wav(seconds);
            stream->Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
            stream->Seek(0, cStream::kSeekBegin);
            entries_.push_back({std::make_unique<cSoundResource>(
                                    name, cResourceSource(cSharedPtr<cStream>(stream), name + ".wav", "", false)),
                                cResourceHandle()});
            // Held loaded for the whole test, as a pack entry would be.
            entries_.back().second.Set(entries_.back().first.get());
            cResourceManager::GetSoundTable()[name] = entries_.back().first.get();
        }
    }
    ~ToneSounds() {
        // The channels go before their sounds.
        if (cSoundPlayer::Exists())
            cSoundPlayer::Instance()->ReleaseSounds();
        for (auto& [resource, handle] : entries_) {
            cResourceManager::GetSoundTable().erase(resource->GetName());
            handle.Release();
        }
    }
    // The device plays on by that many seconds, then the sound thread's tick takes what has ended.
    static void Play(float seconds) {
        cSoundImpl& device = cSoundManager::Instance()->GetDevice();
        device.Mix(seconds);
        device.Tick();
    }
    ToneSounds(const ToneSounds&) = delete;
    ToneSounds& operator=(const ToneSounds&) = delete;

private:
    static std::vector<uint8_t> Wav(float seconds) {
        const uint32_t rate = 8000;
        const auto samples = static_cast<uint32_t>(std::lround(seconds * rate));
        std::vector<uint8_t> out;
        auto u32 = [&out](uint32_t v) {
            for (int i = 0; i < 4; ++i)
                out.push_back(static_cast<uint8_t>(v >> (8 * i)));
        };
        auto u16 = [&out](uint16_t v) {
            out.push_back(static_cast<uint8_t>(v));
            out.push_back(static_cast<uint8_t>(v >> 8));
        };
        auto text = [&out](const char* tag) { out.insert(out.end(), tag, tag + 4); };
        text("RIFF");
        u32(36 + samples * 2);
        text("WAVE");
        text("fmt ");
        u32(16);
        u16(1);
        u16(1);
        u32(rate);
        u32(rate * 2);
        u16(2);
        u16(16);
        text("data");
        u32(samples * 2);
        for (uint32_t i = 0; i < samples; ++i)
            u16(static_cast<uint16_t>(
                static_cast<int16_t>(std::lround(8000.0 * std::sin(6.2831853 * 440.0 * i / rate)))));
        return out;
    }

    std::vector<std::pair<std::unique_ptr<cSoundResource>, cResourceHandle>> entries_;
};

} // namespace scenariotest
