// The Ogg Vorbis decoder: vorbisfile over the engine's streams, 16-bit signed little-endian PCM.
#pragma once

#include "framework/cStream.h"
#include "framework/cSubStream.h"
#include "platform/CriticalSection.h"
#include "sound/cSoundFormatReader.h"

#include <memory>

struct OggVorbis_File;

class cOggFormatReader : public cSoundFormatReader {
public:
    // The creator for the reader registry: a reader over the stream from its current position, or null (the
    // stream back where it was) when vorbisfile does not accept the bytes.
    static std::unique_ptr<cSoundFormatReader> Create(std::unique_ptr<cStream>& stream);

    ~cOggFormatReader() override;
    bool IsStreamEnd() override { return endFlag_; }
    float GetLength() override;
    uint32_t GetDataSize() override;
    cSoundFormat GetFormat() override { return format_; }
    void SeekSource(uint32_t offset) override;
    // Serialised by the decoder lock: channels on both threads may read one resource.
    uint32_t Read(cSoundReadPosition& position, uint8_t* buffer, uint32_t count) override;
    // A looping position wraps around the stream's samples; any other stops at the end.
    void GetSamplePosition(cSoundReadPosition& position, int64_t sample) override;

private:
    cOggFormatReader(std::unique_ptr<cStream> stream, std::unique_ptr<cSubStream> window,
                     std::unique_ptr<OggVorbis_File> decoder, const cSoundFormat& format);

    std::unique_ptr<cStream> stream_;
    std::unique_ptr<cSubStream> window_;
    std::unique_ptr<OggVorbis_File> decoder_;
    plat::CriticalSection lock_;
    cSoundFormat format_;
    bool endFlag_ = false;
    // PCM samples of the whole stream.
    int64_t samples_ = 0;
};
