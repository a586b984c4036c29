// Decoding the demo's menu music through cOggFormatReader (one-second reads from a memory stream, as a channel
// reads) against bare vorbisfile ov_read on the same bytes.
#include "framework/cMemoryStream.h"
#include "sound/cOggFormatReader.h"

#include <benchmark/benchmark.h>
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Reads the music file once, on the first call, and keeps it for every later call; a missing file
// gives an empty vector, so both benchmarks stop with "the music does not open".
const std::vector<uint8_t>& MusicBytes() {
    static const std::vector<uint8_t> bytes = [] {
        std::ifstream file(KARVEL_DEMO_MUSIC, std::ios::binary);
        return std::vector<uint8_t>{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }();
    return bytes;
}

// The reference reads straight from the byte vector.
struct MemorySource {
    // Not owned: it points at the vector kept by MusicBytes.
    const std::vector<uint8_t>* bytes;
    // Offset of the next read; SeekMemory and the clamp in ReadMemory keep it within 0..size.
    size_t position = 0;
};

size_t ReadMemory(void* buffer, size_t size, size_t count, void* source) {
    auto* s = static_cast<MemorySource*>(source);
    // Clamped to what is left: a 4096-byte request with 1000 bytes left copies 1000, and at the
    // end it copies 0, which vorbisfile takes as end of stream.
    const size_t n = std::min(size * count, s->bytes->size() - s->position);
    std::memcpy(buffer, s->bytes->data() + s->position, n);
    s->position += n;
    // Counts whole elements of `size` bytes; a size of zero returns 0 rather than dividing by it.
    return size ? n / size : 0;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence) {
    auto* s = static_cast<MemorySource*>(source);
    const int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? int64_t(s->position) : int64_t(s->bytes->size());
    const int64_t target = base + offset;
    // A target before the start or past the end fails and leaves the position where it was.
    if (target < 0 || target > int64_t(s->bytes->size()))
        return -1;
    s->position = static_cast<size_t>(target);
    return 0;
}

long TellMemory(void* source) {
    return static_cast<long>(static_cast<MemorySource*>(source)->position);
}

void BM_BareOvRead(benchmark::State& state) {
    const std::vector<uint8_t>& bytes = MusicBytes();
    std::vector<char> buffer(44100);
    // No close callback: the source lives on the stack and the bytes belong to MusicBytes.
    const ov_callbacks callbacks = {ReadMemory, SeekMemory, nullptr, TellMemory};
    int64_t decoded = 0;
    for (auto _ : state) {
        MemorySource source{&bytes};
        OggVorbis_File file;
        if (ov_open_callbacks(&source, &file, nullptr, 0, callbacks) < 0) {
            state.SkipWithError("the music does not open");
            return;
        }
        for (;;) {
            int bitstream = 0;
            // Asks for little-endian (0), 16-bit (2), signed (1) samples; zero (end) or a negative
            // error ends the loop.
            const long got = ov_read(&file, buffer.data(), int(buffer.size()), 0, 2, 1, &bitstream);
            if (got <= 0)
                break;
            decoded += got;
        }
        // Each iteration opens, decodes and clears, so all three are timed.
        ov_clear(&file);
    }
    state.SetBytesProcessed(decoded);
}

void BM_OggFormatReader(benchmark::State& state) {
    const std::vector<uint8_t>& bytes = MusicBytes();
    int64_t decoded = 0;
    for (auto _ : state) {
        std::unique_ptr<cStream> stream = std::make_unique<cMemoryStream>();
        stream->Write(bytes.data(), uint32_t(bytes.size()));
        // Write leaves the position at the end; the reader must start from the first byte.
        stream->Seek(0, cStream::kSeekBegin);
        std::unique_ptr<cSoundFormatReader> reader = cOggFormatReader::Create(stream);
        if (!reader) {
            state.SkipWithError("the music does not open");
            return;
        }
        // One second of decoded output per Read.
        std::vector<uint8_t> second(reader->GetFormat().avgBytesPerSec);
        cSoundReadPosition position;
        reader->GetStartPosition(position);
        while (uint32_t got = reader->Read(position, second.data(), uint32_t(second.size())))
            decoded += got;
    }
    state.SetBytesProcessed(decoded);
}

BENCHMARK(BM_BareOvRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OggFormatReader)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
