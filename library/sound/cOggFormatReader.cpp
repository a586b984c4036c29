// Decoding Ogg Vorbis through vorbisfile's stream callbacks.
#include "sound/cOggFormatReader.h"

#include "framework/cLog.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <mutex>

namespace {

size_t ReadCallback(void* buffer, size_t size, size_t count, void* source) {
    if (size == 0)
        return 0;
    const uint64_t bytes = std::min<uint64_t>(uint64_t(size) * count, 0x7FFFFFFF);
    // size 0 would divide by zero. The byte count is capped at 0x7FFFFFFF because Read takes a
    // 32-bit count, and the result counts only whole elements: size 4, count 3 and 10 bytes read
    // return 2.
    return static_cast<cStream*>(source)->Read(buffer, static_cast<uint32_t>(bytes)) / size;
}

// 64-bit offsets: a target outside the stream fails instead of landing somewhere else.
int SeekCallback(void* source, ogg_int64_t offset, int whence) {
    auto* stream = static_cast<cStream*>(source);
    int64_t base = 0;
    // SEEK_CUR counts from the current position, SEEK_SET from 0, and any other whence (the end)
    // from the stream's size.
    if (whence == SEEK_CUR)
        base = stream->Seek(0, cStream::kSeekCurrent);
    else if (whence != SEEK_SET)
        base = stream->GetSize();
    const int64_t target = base + offset;
    // A target equal to the size is allowed (the end); beyond it, below 0 or past INT32_MAX fails,
    // because Seek takes a 32-bit offset.
    if (target < 0 || target > int64_t(stream->GetSize()) || target > INT32_MAX)
        return -1;
    stream->Seek(static_cast<int32_t>(target), cStream::kSeekBegin);
    return 0;
}

// The stream belongs to the reader, not to vorbisfile.
int CloseCallback(void*) {
    return 0;
}

long TellCallback(void* source) {
    // The window's position, so offsets are relative to where decoding started.
    return static_cast<long>(static_cast<cStream*>(source)->Seek(0, cStream::kSeekCurrent));
}

// The functions in ov_callbacks' order: read, seek, close, tell.
const ov_callbacks kCallbacks = {ReadCallback, SeekCallback, CloseCallback, TellCallback};

} // namespace

std::unique_ptr<cSoundFormatReader> cOggFormatReader::Create(std::unique_ptr<cStream>& stream) {
    if (!stream)
        return nullptr;
    const uint32_t start = stream->Seek(0, cStream::kSeekCurrent);
    const uint32_t size = stream->GetSize();
    // The window starts at the stream's current position and is clamped to 0 bytes if that
    // position lies past the end.
    auto window = std::make_unique<cSubStream>(stream.get(), start, size > start ? size - start : 0);
    auto decoder = std::make_unique<OggVorbis_File>();
    if (ov_open_callbacks(window.get(), decoder.get(), nullptr, 0, kCallbacks) < 0) {
        // On failure the stream is put back where it was and stays with the caller, since it is
        // moved only on success.
        stream->Seek(static_cast<int32_t>(start), cStream::kSeekBegin);
        return nullptr;
    }
    const vorbis_info* info = ov_info(decoder.get(), -1);
    ov_comment(decoder.get(), -1);
    // The buffers of a channel hold one second each: a damaged header must not size them.
    if (!info || info->channels < 1 || info->channels > 2 || info->rate < 1000 || info->rate > 192000) {
        KLOG(kLogError, "Ogg Vorbis stream not playable: %d channels, %ld Hz", info ? info->channels : 0,
             info ? info->rate : 0L);
        // The open succeeded, so the decoder's state must be freed before the rejection.
        ov_clear(decoder.get());
        stream->Seek(static_cast<int32_t>(start), cStream::kSeekBegin);
        return nullptr;
    }
    cSoundFormat format;
    // Tag 1 is WAVE PCM; 16 bits matches the 2-byte words ov_read is asked for. Stereo at 44100 Hz
    // gives blockAlign 4 and 176400 bytes per second.
    format.formatTag = 1;
    format.channels = static_cast<uint16_t>(info->channels);
    format.samplesPerSec = static_cast<uint32_t>(info->rate);
    format.bitsPerSample = 16;
    format.blockAlign = static_cast<uint16_t>(format.channels * 2);
    format.avgBytesPerSec = format.blockAlign * format.samplesPerSec;
    format.extraSize = 18;
    return std::unique_ptr<cSoundFormatReader>(
        new cOggFormatReader(std::move(stream), std::move(window), std::move(decoder), format));
}

cOggFormatReader::cOggFormatReader(std::unique_ptr<cStream> stream, std::unique_ptr<cSubStream> window,
                                   std::unique_ptr<OggVorbis_File> decoder, const cSoundFormat& format)
    : stream_(std::move(stream)), window_(std::move(window)), decoder_(std::move(decoder)), format_(format) {
    startOffset_ = 0;
    // ov_pcm_total returns a negative error code for an unseekable or broken stream; that is
    // clamped to 0 samples.
    samples_ = std::max<int64_t>(ov_pcm_total(decoder_.get(), -1), 0);
}

cOggFormatReader::~cOggFormatReader() {
    // Runs in the body, before any member is destroyed, so the window the callbacks read is still
    // alive.
    ov_clear(decoder_.get());
}

float cOggFormatReader::GetLength() {
    // Shares the lock with Read, since both use the same decoder state.
    std::lock_guard hold(lock_);
    return static_cast<float>(ov_time_total(decoder_.get(), -1));
}

uint32_t cOggFormatReader::GetDataSize() {
    // Samples times bytes per frame, capped at 32 bits: 1,000,000 stereo samples give 4,000,000
    // bytes.
    return static_cast<uint32_t>(std::min<int64_t>(samples_ * format_.blockAlign, UINT32_MAX));
}

void cOggFormatReader::SeekSource(uint32_t offset) {
    window_->Seek(static_cast<int32_t>(std::min<uint32_t>(offset, INT32_MAX)), cStream::kSeekBegin);
}

void cOggFormatReader::GetSamplePosition(cSoundReadPosition& position, int64_t sample) {
    sample = std::max<int64_t>(sample, 0);
    // With samples_ 1000, a looped sample 2500 becomes 500; unlooped, it becomes 1000, the end.
    if (position.loop && samples_ > 0)
        sample %= samples_;
    else
        sample = std::min(sample, samples_);
    cSoundFormatReader::GetSamplePosition(position, sample);
}

uint32_t cOggFormatReader::Read(cSoundReadPosition& position, uint8_t* buffer, uint32_t count) {
    std::lock_guard hold(lock_);
    OggVorbis_File* vf = decoder_.get();
    // position.offset counts samples, the unit ov_pcm_tell reports.
    if (!position.loop && position.offset >= samples_) {
        position.endReached = true;
    } else if (ov_pcm_tell(vf) != position.offset) {
        // Reading on from where the last read stopped needs no seek; vorbisfile's seek costs a page search.
        const int result = ov_pcm_seek(vf, position.offset);
        if (result != 0)
            KLOG(kLogError, "ogg seek error %d", result);
    }
    uint32_t total = 0;
    // A rewind after which the decoder yields nothing ends the read instead of rewinding without end.
    bool rewoundEmpty = false;
    while (total < count && !position.endReached) {
        int bitstream = 0;
        // ov_read takes an int length, so large requests are capped to INT_MAX and finished over
        // several turns of the loop.
        const int wanted = static_cast<int>(std::min<uint32_t>(count - total, INT_MAX));
        // Little-endian (0), 2-byte words, signed (1): the 16-bit PCM promised in the format.
        const long got = ov_read(vf, reinterpret_cast<char*>(buffer + total), wanted, 0, 2, 1, &bitstream);
        if (got > 0) {
            total += static_cast<uint32_t>(got);
            rewoundEmpty = false;
            continue;
        }
        // got of 0 or below is the stream's end or an error; either ends an unlooped read.
        if (!position.loop) {
            position.endReached = true;
            break;
        }
        if (rewoundEmpty)
            break;
        // Looping restarts at sample 0; if the next read after that also yields nothing, the check
        // above ends the loop.
        ov_pcm_seek(vf, 0);
        rewoundEmpty = true;
    }
    // Taken from the decoder, so the next Read continues from it without seeking.
    position.offset = ov_pcm_tell(vf);
    endFlag_ = false;
    return total;
}
