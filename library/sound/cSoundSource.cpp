// Streaming a reader's PCM through a pooled OpenAL source.
#include "sound/cSoundSource.h"

#include "sound/cSoundFormatReader.h"
#include "sound/cSoundImpl.h"

#include <AL/al.h>

namespace {
void DropAlError() {
    // Reading alGetError resets OpenAL's error flag, so a failure here does not show up in a later
    // check.
    if (alGetError() != AL_NO_ERROR)
        alGetString(AL_INVALID_OPERATION);
}

ALint GetSourceInt(ALuint source, ALenum what) {
    // Starts at 0, so a failed query answers 0.
    ALint value = 0;
    alGetSourcei(source, what, &value);
    DropAlError();
    return value;
}
} // namespace

cSoundSource::cSoundSource(cSoundImpl* device, cSoundFormatReader* reader) : reader_(reader), device_(device) {
}

cSoundSource::~cSoundSource() = default;

void cSoundSource::AcquireSource() {
    // The sample counter is kept, so the next initial Refill places the reader where the previous
    // source stopped.
    ReleaseSource();
    queued_ = 0;
    record_ = device_ && reader_ ? device_->TakeSource(reader_) : nullptr;
}

void cSoundSource::ReleaseSource() {
    if (!record_)
        return;
    const ALuint source = record_->source;
    const ALint state = GetSourceInt(source, AL_SOURCE_STATE);
    const ALint processed = GetSourceInt(source, AL_BUFFERS_PROCESSED);
    // While the source plays or is paused its sample offset counts from the start of everything still queued,
    // finished buffers included; once it has stopped the offset is 0 and only the finished buffers count.
    if (state == AL_PLAYING || state == AL_PAUSED)
        sampleCounter_ += GetSourceInt(source, AL_SAMPLE_OFFSET);
    else
        sampleCounter_ += int64_t(record_->frequency) * processed;
    // Stopping, rewinding and detaching the buffers leave the record with an empty queue for its
    // next user.
    alSourceStop(source);
    alSourceRewind(source);
    alSourcei(source, AL_BUFFER, 0);
    DropAlError();
    device_->ReturnSource(record_);
    record_ = nullptr;
    queued_ = 0;
}

void cSoundSource::Refill(bool initial) {
    if (!record_) {
        OnEnd();
        return;
    }
    if (initial) {
        // Turns the counter into a reader position, so a source taken again resumes where it was
        // released; a looping WAV position wraps.
        reader_->GetSamplePosition(position_, sampleCounter_);
        for (int i = 0; i < cSoundSourceRecord::kBufferCount; ++i)
            FillBuffer(record_->buffers[i]);
        return;
    }
    const ALuint source = record_->source;
    const ALint processed = GetSourceInt(source, AL_BUFFERS_PROCESSED);
    // With a count above three, nothing is refilled or restarted this tick.
    if (processed > cSoundSourceRecord::kBufferCount)
        return;
    for (ALint i = 0; i < processed; ++i) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source, 1, &buffer);
        DropAlError();
        // At the end of a non-looping sound the reader returns 0 and nothing is queued, so the
        // queue shrinks by one per finished buffer, from 3 down to 0, and then OnEnd runs.
        FillBuffer(buffer);
        // A finished buffer counts as one second, whatever it held.
        sampleCounter_ += record_->frequency;
    }
    // The initial fill does not start the source, so the first periodic Refill starts it; it also
    // restarts a source that played every buffer before it was refilled.
    if (GetSourceInt(source, AL_SOURCE_STATE) != AL_PLAYING)
        PlaySource();
    // Read back from OpenAL instead of relying on the increments made in FillBuffer.
    queued_ = GetSourceInt(source, AL_BUFFERS_QUEUED);
    if (queued_ < 1)
        OnEnd();
}

void cSoundSource::FillBuffer(uint32_t buffer) {
    if (!record_)
        return;
    // The buffer's index picks its data vector; an id that is not in the record is ignored.
    int index = -1;
    for (int i = 0; i < cSoundSourceRecord::kBufferCount; ++i)
        if (record_->buffers[i] == buffer)
            index = i;
    if (index < 0)
        return;
    std::vector<uint8_t>& data = record_->data[index];
    const uint32_t got = reader_->Read(position_, data.data(), static_cast<uint32_t>(data.size()));
    if (got == 0)
        return;
    alBufferData(buffer, record_->format, data.data(), static_cast<ALsizei>(got), record_->frequency);
    alSourceQueueBuffers(record_->source, 1, &buffer);
    DropAlError();
    ++queued_;
}

// Without a record the gain is not stored either, so PauseSource and PlaySource restore the last
// gain set while a record was held.
void cSoundSource::SetGain(float gain) {
    if (!record_)
        return;
    gain_ = gain;
    alSourcef(record_->source, AL_GAIN, gain);
    DropAlError();
}

void cSoundSource::PauseSource() {
    if (!record_)
        return;
    alSourcef(record_->source, AL_GAIN, 0.0f);
    alSourcePause(record_->source);
    alSourcef(record_->source, AL_GAIN, gain_);
    DropAlError();
}

void cSoundSource::PlaySource() {
    if (!record_)
        return;
    alSourcef(record_->source, AL_GAIN, 0.0f);
    alSourcePlay(record_->source);
    alSourcef(record_->source, AL_GAIN, gain_);
    DropAlError();
}

int64_t cSoundSource::GetSampleOffset() {
    // 0 when no record is held.
    return record_ ? GetSourceInt(record_->source, AL_SAMPLE_OFFSET) : 0;
}
