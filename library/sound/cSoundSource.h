// The OpenAL side of one channel: a pooled source taken from the device, fed from the sound's reader through
// three buffers of one second each, with the count of samples already played.
#pragma once

#include "sound/cSoundReadPosition.h"
#include "sound/cSoundSourceRecord.h"

#include <cstdint>

class cSoundFormatReader;
class cSoundImpl;

class cSoundSource {
public:
    cSoundSource(cSoundImpl* device, cSoundFormatReader* reader);
    cSoundSource(const cSoundSource&) = delete;
    cSoundSource& operator=(const cSoundSource&) = delete;
    virtual ~cSoundSource();

    // The stream has ended or no source is held.
    virtual void OnEnd() = 0;

    // Gives back any held record, then takes a fresh one for the reader (none without a device or a free one).
    void AcquireSource();
    // Gives the held record back, adding what it played to the sample counter.
    void ReleaseSource();
    // Initial: queues the first three buffers from the sample counter's position. Periodic: refills the
    // buffers the source has finished with and restarts a source that ran dry; ends the sound when nothing
    // is queued any more. Without a record it only calls OnEnd.
    void Refill(bool initial);
    // Reads one buffer's worth from the reader and queues it; nothing is queued when nothing comes back.
    void FillBuffer(uint32_t buffer);
    void SetGain(float gain);
    void PauseSource();
    void PlaySource();
    // Samples played from the buffers still queued.
    int64_t GetSampleOffset();

    bool HasSource() const { return record_ != nullptr; }
    const cSoundSourceRecord* GetRecord() const { return record_; }
    int64_t GetSampleCounter() const { return sampleCounter_; }
    int GetQueued() const { return queued_; }
    float GetGain() const { return gain_; }

protected:
    int queued_ = 0;
    cSoundSourceRecord* record_ = nullptr;
    float gain_ = 1.0f;
    cSoundFormatReader* reader_;
    cSoundReadPosition position_;
    // Samples played from buffers already taken off the source, or saved when the source was given back.
    // 64-bit: a looping track counts on for hours.
    int64_t sampleCounter_ = 0;
    cSoundImpl* device_;
};
