// Reading RIFF WAVE files: the chunk scan of the header and PCM reads with looping.
#include "sound/cWavFormatReader.h"

#include "framework/BinaryArchive.h"
#include "framework/cLog.h"
#include "platform/BinaryReader.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint16_t kFormatPcm = 1;
// Extended forms of "fmt " have a larger size and are refused.
constexpr uint32_t kFmtSize = 16;

bool ReadId(cStream& stream, char (&id)[4]) {
    return stream.Read(id, 4) == 4;
}

// Steps through the parent's data four bytes at a time (chunk sizes are not followed) until the id matches;
// then reads the chunk's size and notes where its data begins.
bool FindChunk(cStream& stream, uint32_t parentData, const char* id, uint32_t& size, uint32_t& dataOffset) {
    // The search restarts at parentData on each call, so the order of "fmt " and "data" in the
    // file does not matter.
    const uint32_t end = stream.GetSize();
    if (stream.Seek(static_cast<int32_t>(parentData), cStream::kSeekBegin) != parentData)
        return false;
    char found[4];
    while (ReadId(stream, found)) {
        if (std::memcmp(found, id, 4) == 0) {
            // The id must be followed by a full four-byte size.
            if (BytesLeft(stream) < 4 || !ReadUInt32(stream, size))
                return false;
            dataOffset = stream.Seek(0, cStream::kSeekCurrent);
            return true;
        }
        // Stops once the whole stream has been scanned.
        if (stream.Seek(0, cStream::kSeekCurrent) >= end)
            break;
    }
    return false;
}

bool IsPlayable(const cSoundFormat& f) {
    // For example stereo 16-bit at 44100 Hz needs blockAlign 4 and avgBytesPerSec 176400.
    return (f.channels == 1 || f.channels == 2) && (f.bitsPerSample == 8 || f.bitsPerSample == 16) &&
           f.samplesPerSec >= 1000 && f.samplesPerSec <= 192000 && f.blockAlign == f.channels * f.bitsPerSample / 8 &&
           f.avgBytesPerSec == f.samplesPerSec * f.blockAlign;
}

} // namespace

bool cWavFormatReader::ReadLayout(cStream& stream, cWavLayout& layout) {
    char riff[4];
    char wave[4];
    uint32_t riffSize = 0;
    // Offsets are counted from position 0, which is why Create hands it a window that begins at
    // the file.
    stream.Seek(0, cStream::kSeekBegin);
    // Twelve bytes hold the "RIFF" id, its size and the "WAVE" id; riffSize is not checked, so
    // chunks are bounded by the stream size instead.
    if (stream.GetSize() < 12 || !ReadId(stream, riff) || !ReadUInt32(stream, riffSize))
        return false;
    // At 8, the scan's first four-byte step reads "WAVE" and moves past it.
    const uint32_t riffData = stream.Seek(0, cStream::kSeekCurrent);
    if (!ReadId(stream, wave) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(wave, "WAVE", 4) != 0)
        return false;

    // Only the 16-byte PCM form of "fmt " is a sound here.
    uint32_t fmtSize = 0;
    uint32_t fmtData = 0;
    if (!FindChunk(stream, riffData, "fmt ", fmtSize, fmtData) || fmtSize != kFmtSize)
        return false;
    uint8_t fmt[kFmtSize];
    if (stream.Seek(static_cast<int32_t>(fmtData), cStream::kSeekBegin) != fmtData ||
        stream.Read(fmt, kFmtSize) != kFmtSize)
        return false;
    plat::BinaryReader record(fmt, kFmtSize);
    cSoundFormat& f = layout.format;
    f.formatTag = record.U16();
    f.channels = record.U16();
    f.samplesPerSec = record.U32();
    f.avgBytesPerSec = record.U32();
    f.blockAlign = record.U16();
    f.bitsPerSample = record.U16();
    // The 16-byte PCM form has no extra bytes.
    f.extraSize = 0;
    if (f.formatTag != kFormatPcm) {
        KLOG(kLogError, "WAV format %u is not PCM", unsigned(f.formatTag));
        return false;
    }
    if (!IsPlayable(f)) {
        KLOG(kLogError, "WAV format not playable: %u channels, %u bits, %u Hz", unsigned(f.channels),
             unsigned(f.bitsPerSample), unsigned(f.samplesPerSec));
        return false;
    }

    uint32_t dataSize = 0;
    uint32_t dataStart = 0;
    if (!FindChunk(stream, riffData, "data", dataSize, dataStart)) {
        KLOG(kLogError, "WAV file without a data chunk");
        return false;
    }
    // A damaged size must not send reads past the file; the sound then ends where the bytes do.
    const uint32_t held = stream.GetSize() - dataStart;
    if (dataSize > held) {
        KLOG(kLogWarning, "WAV data chunk claims %u bytes, the file holds %u", dataSize, held);
        dataSize = held;
    }
    layout.dataStart = dataStart;
    // Trimmed to whole frames: 1003 bytes with blockAlign 4 keep 1000.
    layout.dataSize = dataSize - dataSize % f.blockAlign;
    return true;
}

std::unique_ptr<cSoundFormatReader> cWavFormatReader::Create(std::unique_ptr<cStream>& stream) {
    if (!stream)
        return nullptr;
    // The window starts at the current position, so a WAV file embedded inside a larger stream is
    // read with offsets from its own start.
    const uint32_t start = stream->Seek(0, cStream::kSeekCurrent);
    const uint32_t size = stream->GetSize();
    // The guard keeps the unsigned subtraction from wrapping when the position is past the size.
    auto window = std::make_unique<cSubStream>(stream.get(), start, size > start ? size - start : 0);
    cWavLayout layout;
    const bool ok = ReadLayout(*window, layout);
    // Put back whether or not the header was accepted, so the next creator sees the stream
    // unmoved.
    stream->Seek(static_cast<int32_t>(start), cStream::kSeekBegin);
    if (!ok)
        return nullptr;
    return std::unique_ptr<cSoundFormatReader>(new cWavFormatReader(std::move(stream), std::move(window), layout));
}

cWavFormatReader::cWavFormatReader(std::unique_ptr<cStream> stream, std::unique_ptr<cSubStream> window,
                                   const cWavLayout& layout)
    : stream_(std::move(stream)), window_(std::move(window)), layout_(layout) {
    // startOffset_ is set to where the PCM begins within the window.
    startOffset_ = layout_.dataStart;
}

cWavFormatReader::~cWavFormatReader() {
    // The window reads through the stream, so it goes first.
    window_.reset();
}

float cWavFormatReader::GetLength() {
    // For example 176400 data bytes of 16-bit stereo at 44100 Hz give 176400 / 176400 = 1.0
    // second.
    return static_cast<float>(layout_.dataSize) /
           static_cast<float>(layout_.format.samplesPerSec * layout_.format.blockAlign);
}

uint32_t cWavFormatReader::GetDataSize() {
    return layout_.dataSize;
}

void cWavFormatReader::SeekSource(uint32_t offset) {
    // Capped to the largest signed 32-bit value, since Seek takes an int32_t.
    window_->Seek(static_cast<int32_t>(std::min<uint32_t>(offset, 0x7FFFFFFF)), cStream::kSeekBegin);
}

void cWavFormatReader::GetSamplePosition(cSoundReadPosition& position, int64_t sample) {
    // The count of whole frames, not of single-channel samples.
    const int64_t samples = layout_.dataSize / layout_.format.blockAlign;
    if (sample < 0)
        sample = 0;
    // With 1000 frames, sample 2500 wraps to 500 on a looping position; otherwise it stops at
    // 1000, the data end.
    if (position.loop && samples > 0)
        sample %= samples;
    else
        sample = std::min(sample, samples);
    // Since IsPlayable ties blockAlign to channels and bits, this is sample times blockAlign:
    // frame 500 of 16-bit stereo lands 2000 bytes past dataStart.
    position.offset = layout_.dataStart + layout_.format.channels * (sample * layout_.format.bitsPerSample / 8);
}

uint32_t cWavFormatReader::Read(cSoundReadPosition& position, uint8_t* buffer, uint32_t count) {
    const int64_t dataStart = layout_.dataStart;
    const int64_t dataEnd = dataStart + layout_.dataSize;
    // Clamped so that a stale offset still reads from inside the data.
    int64_t offset = std::clamp(position.offset, dataStart, dataEnd);
    SeekSource(static_cast<uint32_t>(offset));
    uint32_t total = 0;
    bool shortRead = false;
    // A rewind that brings no bytes (empty data) ends the read instead of rewinding again.
    bool rewoundEmpty = false;
    while (total < count) {
        // Limited by the data end; 0 means the end has been reached.
        const uint32_t wanted = static_cast<uint32_t>(std::min<int64_t>(count - total, dataEnd - offset));
        if (wanted == 0) {
            if (!position.loop || rewoundEmpty)
                break;
            // Looping rewinds to the data start: a request for 4000 bytes with 1000 left reads
            // 1000, rewinds and reads 3000 more.
            offset = dataStart;
            SeekSource(static_cast<uint32_t>(offset));
            rewoundEmpty = true;
            continue;
        }
        const uint32_t got = window_->Read(buffer + total, wanted);
        total += got;
        offset += got;
        if (got > 0)
            rewoundEmpty = false;
        // The stream ended before the data size said it would, so the read stops there.
        if (got < wanted) {
            shortRead = true;
            break;
        }
    }
    position.offset = offset;
    // Cleared on every read of a looping position; a non-looping one ends at the data end or at a
    // short read.
    position.endReached = !position.loop && (offset == dataEnd || shortRead);
    return total;
}
