// One pooled OpenAL source with its three streaming buffers: owned by the device while free, by a channel
// while taken.
#pragma once

#include <cstdint>
#include <vector>

struct cSoundSourceRecord {
    static constexpr int kBufferCount = 3;

    int bufferCount = kBufferCount;
    // The OpenAL format and rate of the data queued now.
    int format = 0;
    int frequency = 0;
    uint32_t source = 0;
    uint32_t buffers[kBufferCount] = {};
    // One second of PCM per buffer, sized when the record is taken.
    std::vector<uint8_t> data[kBufferCount];
};
