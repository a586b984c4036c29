// The RIFF WAVE decoder: 8- or 16-bit PCM, mono or stereo, read straight from the file's "data" chunk.
#pragma once

#include "framework/cStream.h"
#include "framework/cSubStream.h"
#include "sound/cSoundFormatReader.h"

#include <memory>

// What the header of a WAV file says, offsets counted from where the file begins.
struct cWavLayout {
    cSoundFormat format;
    uint32_t dataStart = 0;
    uint32_t dataSize = 0;
};

class cWavFormatReader : public cSoundFormatReader {
public:
    // The creator for the reader registry: a reader over the stream from its current position, or null (the
    // stream back where it was) when the bytes are not a PCM WAV file this reader can play.
    static std::unique_ptr<cSoundFormatReader> Create(std::unique_ptr<cStream>& stream);
    // Reads and checks the header of the WAV file that fills the stream from position 0. False, with a log line
    // for damage worth reporting, when it is not one.
    static bool ReadLayout(cStream& stream, cWavLayout& layout);

    ~cWavFormatReader() override;
    float GetLength() override;
    uint32_t GetDataSize() override;
    cSoundFormat GetFormat() override { return layout_.format; }
    void SeekSource(uint32_t offset) override;
    uint32_t Read(cSoundReadPosition& position, uint8_t* buffer, uint32_t count) override;
    // A looping position wraps around the data; any other stops at the data end.
    void GetSamplePosition(cSoundReadPosition& position, int64_t sample) override;

private:
    cWavFormatReader(std::unique_ptr<cStream> stream, std::unique_ptr<cSubStream> window, const cWavLayout& layout);

    std::unique_ptr<cStream> stream_;
    // The file from where the reader was made to the end of the stream.
    std::unique_ptr<cSubStream> window_;
    cWavLayout layout_;
};
