// The PCM format of decoded sound: the fields and widths of the Windows WAVEFORMATEX record, in its order.
#pragma once

#include <cstdint>

struct cSoundFormat {
    // 1 is PCM.
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    uint16_t extraSize = 0;
};
