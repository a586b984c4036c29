// Vorbis headers, synthesis and conversion of a movie's sound.
#include "movie/cVorbisStream.h"

#include "framework/cLog.h"
#include "sound/cSoundManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>

cVorbisStream::cVorbisStream(cStream* input, plat::CriticalSection* lock, uint32_t chunkSize)
    : cOggDemuxStream(input, lock, chunkSize) {
    vorbis_comment_init(&comment_);
    vorbis_info_init(&info_);
    // Without a device nothing will ever pull the sound, so it must not hold the movie open.
    audioActive_ = cSoundManager::Exists() && cSoundManager::Instance()->IsDeviceOpen();
    if (Open())
        ok_ = SetUp();
}

cVorbisStream::~cVorbisStream() {
    // The block and synthesis state exist only once SetUp got that far, so only then are they
    // cleared.
    if (dspReady_) {
        vorbis_block_clear(&block_);
        vorbis_dsp_clear(&dsp_);
    }
    vorbis_info_clear(&info_);
    vorbis_comment_clear(&comment_);
}

void cVorbisStream::ResetHeaderState() {
    vorbis_info_clear(&info_);
    vorbis_comment_clear(&comment_);
    vorbis_info_init(&info_);
    vorbis_comment_init(&comment_);
}

bool cVorbisStream::IsMyCodec(ogg_packet& packet) {
    if (HasLogicalStream())
        return false;
    // Any non-negative result means the packet was taken as a Vorbis header.
    if (vorbis_synthesis_headerin(&info_, &comment_, &packet) >= 0)
        return true;
    ResetHeaderState();
    return false;
}

int cVorbisStream::ReadHeaderPacket() {
    const int result = ogg_stream_packetout(&stream_, &packet_);
    if (result <= 0)
        return result;
    // Any header failure after the stream is claimed fails Open.
    if (vorbis_synthesis_headerin(&info_, &comment_, &packet_) < 0)
        return -1;
    ++headers_;
    return 1;
}

bool cVorbisStream::SetUp() {
    if (info_.channels < 1 || info_.channels > kMaxChannels || info_.rate < kMinRate || info_.rate > kMaxRate) {
        KLOG(kLogWarning, "Movie: Vorbis sound of %d channels at %ld Hz is not played", info_.channels, info_.rate);
        return false;
    }
    if (vorbis_synthesis_init(&dsp_, &info_) != 0)
        return false;
    vorbis_block_init(&dsp_, &block_);
    // Set only after both inits succeed, so the destructor and ReadPCM never touch uninitialised
    // synthesis state.
    dspReady_ = true;
    converter_ = std::make_unique<plat::AudioConverter>(info_.channels, static_cast<int>(info_.rate));
    // The stream stays usable only when the converter accepts this channel count and rate.
    return converter_->IsValid();
}

int cVorbisStream::ReadPCM(uint8_t* buffer, uint32_t count) {
    if (!dspReady_)
        return -1;
    // Bytes left by an earlier read are handed out first, as much as count allows, with no
    // decoding.
    if (HasWaitingBytes()) {
        const size_t n = std::min<size_t>(count, waiting_.size() - waitingAt_);
        std::memcpy(buffer, waiting_.data() + waitingAt_, n);
        waitingAt_ += n;
        return static_cast<int>(n);
    }
    float** pcm = nullptr;
    const int samples = vorbis_synthesis_pcmout(&dsp_, &pcm);
    if (samples <= 0) {
        // With no samples ready, one packet is synthesised; 0 tells the caller to read again, -1
        // that the logical stream has no packet or the packet failed.
        if (ogg_stream_packetout(&stream_, &packet_) <= 0 || vorbis_synthesis(&block_, &packet_) != 0)
            return -1;
        vorbis_synthesis_blockin(&dsp_, &block_);
        return 0;
    }
    const int channels = info_.channels;
    // Interleaved 16-bit samples take two bytes per channel: 1024 stereo samples need 4096 bytes.
    waiting_.resize(static_cast<size_t>(samples) * channels * 2);
    waitingAt_ = 0;
    uint8_t* out = waiting_.data();
    for (int i = 0; i < samples; ++i) {
        for (int c = 0; c < channels; ++c) {
            // Scaled and rounded: 0.5 gives floor(16383.5 + 0.5) = 16384; 1.2 would exceed 32767
            // and is clamped there.
            const float value = std::floor(pcm[c][i] * 32767.0f + 0.5f);
            // Written so that a damaged packet's NaN lands on the bottom, not in an undefined cast.
            const auto sample = static_cast<int16_t>(value > -32768.0f ? std::min(value, 32767.0f) : -32768.0f);
            const auto bits = static_cast<uint16_t>(sample);
            *out++ = static_cast<uint8_t>(bits & 0xFF);
            *out++ = static_cast<uint8_t>(bits >> 8);
        }
    }
    // Marks the samples as consumed so the next pcmout returns only new ones.
    vorbis_synthesis_read(&dsp_, samples);
    // The converted length is what the converter reports, not the room it was given.
    if (!converter_->Convert(waiting_))
        return 0;
    // When the converted block is larger than count, it stays in waiting_ from offset 0 and is
    // served over later calls.
    if (count < waiting_.size())
        return 0;
    const size_t n = waiting_.size();
    std::memcpy(buffer, waiting_.data(), n);
    // The whole block was handed out, so nothing waits.
    waitingAt_ = n;
    return static_cast<int>(n);
}

double cVorbisStream::FindDuration() {
    const int64_t granule = dspReady_ && info_.rate > 0 ? FindLastGranule() : -1;
    // A Vorbis granule counts samples, so 441000 at 44100 Hz gives 10 seconds.
    return granule > 0 ? double(granule) / double(info_.rate) : 0.0;
}
