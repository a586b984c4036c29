// The sound of a movie: Vorbis packets synthesised to 16-bit PCM and converted to stereo 44100 Hz for the
// channel, with what the caller had no room for kept until the next read.
#pragma once

#include "movie/cOggDemuxStream.h"
#include "platform/AudioConverter.h"

#include <vorbis/codec.h>

#include <atomic>
#include <memory>
#include <vector>

class cVorbisStream : public cOggDemuxStream {
public:
    // Layouts outside these are refused: the converter's buffers grow with the rate's ratio to 44100 Hz.
    static constexpr long kMinRate = 8000;
    static constexpr long kMaxRate = 192000;
    static constexpr int kMaxChannels = 8;

    cVorbisStream(cStream* input, plat::CriticalSection* lock, uint32_t chunkSize);
    ~cVorbisStream() override;
    bool IsMyCodec(ogg_packet& packet) override;
    int ReadHeaderPacket() override;

    // Up to count converted bytes: a positive count; 0 when a packet was taken in or the conversion did not fit
    // and waits; -1 when more input is needed.
    int ReadPCM(uint8_t* buffer, uint32_t count);
    bool HasWaitingBytes() const { return waitingAt_ < waiting_.size(); }

    // Read by the picture's thread while the sound thread reads the stream.
    bool IsAudioActive() const { return audioActive_.load(std::memory_order_acquire); }
    void SetAudioActive(bool value) { audioActive_.store(value, std::memory_order_release); }
    int GetChannels() const { return info_.channels; }
    long GetRate() const { return info_.rate; }
    // Seconds of sound in the file; 0 when it cannot be told.
    double FindDuration();

private:
    bool SetUp();
    void ResetHeaderState();

    vorbis_comment comment_{};
    vorbis_info info_{};
    vorbis_dsp_state dsp_{};
    vorbis_block block_{};
    bool dspReady_ = false;
    // Converted bytes not yet read, from waitingAt_ on; the storage is reused.
    std::vector<uint8_t> waiting_;
    size_t waitingAt_ = 0;
    std::atomic<bool> audioActive_{false};
    std::unique_ptr<plat::AudioConverter> converter_;
};
