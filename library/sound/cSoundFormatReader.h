// The interface of a sound decoder: PCM on demand from any position of a stream it owns, looping when asked.
#pragma once

#include "sound/cSoundFormat.h"
#include "sound/cSoundReadPosition.h"

#include <cstdint>

class cSoundFormatReader {
public:
    cSoundFormatReader() = default;
    cSoundFormatReader(const cSoundFormatReader&) = delete;
    cSoundFormatReader& operator=(const cSoundFormatReader&) = delete;

    // False for every file reader; a live stream may say otherwise.
    virtual bool IsStreamEnd() { return false; }
    // Seconds of sound.
    virtual float GetLength() = 0;
    // Decoded size in bytes.
    virtual uint32_t GetDataSize() = 0;
    virtual cSoundFormat GetFormat() = 0;
    virtual ~cSoundFormatReader();
    // The position of the first sample: end-reached cleared, the reader's start offset; the loop flag is kept.
    virtual void GetStartPosition(cSoundReadPosition& position);
    // Seeks the reader's stream to an absolute offset.
    virtual void SeekSource(uint32_t offset) = 0;
    // Decodes up to count bytes from the position, moves the position on, and returns the bytes written.
    virtual uint32_t Read(cSoundReadPosition& position, uint8_t* buffer, uint32_t count) = 0;
    // The position of a sample index; the base takes the index itself as the offset.
    virtual void GetSamplePosition(cSoundReadPosition& position, int64_t sample);

protected:
    int64_t startOffset_ = 0;
};
