// Decoding and converting every frame of the demo's intro movie through the movie stream (its own Ogg reading,
// the movie clock, the conversion tables and a locked texture of the software device), against bare libtheora
// decoding of the same bytes plus the same BT.601 conversion written plainly into a buffer.
#include "framework/cMemoryStream.h"
#include "framework/cSharedPtr.h"
#include "graphics/directx/cDirectXGraphics.h"
#include "graphics/directx/cDirectXTexture.h"
#include "movie/MovieFrameConversion.h"
#include "movie/MoviePlayback.h"
#include "movie/cMovieDecoder.h"
#include "movie/cMovieFrameTarget.h"
#include "movie/cMovieStream.h"

#include <benchmark/benchmark.h>
#include <theora/theoradec.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// The whole file is read once into a static buffer. A file that cannot be opened gives an empty
// buffer.
const std::vector<uint8_t>& MovieBytes() {
    static const std::vector<uint8_t> bytes = [] {
        std::ifstream file(KARVEL_DEMO_MOVIE, std::ios::binary);
        return std::vector<uint8_t>{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }();
    return bytes;
}

// The device is started only once and the result is cached, so every later call returns that same
// result without trying again.
bool StartDevice() {
    static const bool started = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        cDirectXGraphics* graphics = cDirectXGraphics::Instance();
        graphics->SetLogicalScreen(0, 0, 1024, 768);
        // The device mode is 320 by 240, the same size the bare reference converts into.
        return graphics->CreateDevice(cVideoMode{0, 0, 320, 240, 32, true});
    }();
    return started;
}

void BM_MovieStream(benchmark::State& state) {
    if (!StartDevice()) {
        state.SkipWithError("no graphics device");
        return;
    }
    // Argument 0 gives an empty shader name and argument 1 gives "movie_shader"; the conversion
    // tables are built in both cases.
    SetMovieShaderName(state.range(0) ? "movie_shader" : "");
    BuildMovieConversionTables();
    const std::vector<uint8_t>& bytes = MovieBytes();
    // The movie bytes are copied into a memory stream, so reading from disk stays out of the timed
    // loop.
    auto* memory = new cMemoryStream();
    memory->Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    cSharedPtr<cStream> input(memory);
    cMovieStream stream(input, "bench");
    // The stream creates the texture and the target only borrows it; the unique_ptr keeps it alive
    // until the benchmark returns.
    std::unique_ptr<cDirectXTexture> texture = stream.CreateTexture();
    cMovieFrameTarget target;
    target.texture = texture.get();
    int64_t frames = 0;
    for (auto _ : state) {
        cSoundReadPosition position;
        // Each iteration starts again from the movie's start position and decodes 60 frames.
        stream.GetStartPosition(position);
        // Drawn in the middle of each frame's time, as a game frame clock would come to it.
        for (int n = 0; n < 60; ++n) {
            // Frame n gets the clock (n + 0.5) / 15 s. That is 0.0333 s for the first frame and
            // 3.9667 s for the sixtieth, so the 60 frames span four seconds of clock.
            position.movieDecoder->SetClock((n + 0.5) / 15.0);
            stream.DecodeFrame(position, target);
            target.Finish();
        }
        frames += 60;
    }
    // kIsRate divides the count by the elapsed time, which gives frames per second.
    state.counters["frames/s"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}
// 0: the CPU conversion; 1: the raw bytes the movie shader converts.
BENCHMARK(BM_MovieStream)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The reference: every packet decoded in one pass over the bytes in memory, each frame converted per pixel.
void PlainConvert(const th_ycbcr_buffer planes, std::vector<uint32_t>& out, int width, int height) {
    // Chroma is read at half resolution in both directions: row y / 2 of the U and V planes, and
    // column x / 2 within them.
    for (int y = 0; y < height; ++y) {
        const uint8_t* ys = planes[0].data + y * planes[0].stride;
        const uint8_t* us = planes[1].data + (y / 2) * planes[1].stride;
        const uint8_t* vs = planes[2].data + (y / 2) * planes[2].stride;
        uint32_t* row = out.data() + size_t(y) * width;
        for (int x = 0; x < width; ++x) {
            // The factors are fixed-point values scaled by 256, hence the shifts by 8. Luma 16
            // with both chroma values at 128 gives 0 in every channel, and luma 235 gives (298 *
            // 219) >> 8 = 254.
            const int l = (298 * (ys[x] - 16)) >> 8;
            const int u = us[x / 2] - 128, v = vs[x / 2] - 128;
            const int r = std::clamp(l + ((409 * v) >> 8), 0, 255);
            const int g = std::clamp(l - ((100 * u) >> 8) - ((208 * v) >> 8), 0, 255);
            const int b = std::clamp(l + ((516 * u) >> 8), 0, 255);
            // The channels are packed as alpha, red, green and blue from the high byte down, with
            // alpha always 0xFF.
            row[x] = 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
        }
    }
}

void BM_BareTheora(benchmark::State& state) {
    const std::vector<uint8_t>& bytes = MovieBytes();
    std::vector<uint32_t> pixels(320 * 240);
    int64_t frames = 0;
    for (auto _ : state) {
        ogg_sync_state sync;
        ogg_sync_init(&sync);
        // The whole file goes to the Ogg sync layer at once, so the page loop never needs to ask
        // for more data.
        char* buffer = ogg_sync_buffer(&sync, static_cast<long>(bytes.size()));
        std::memcpy(buffer, bytes.data(), bytes.size());
        ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));
        th_info info;
        th_comment comment;
        th_info_init(&info);
        th_comment_init(&comment);
        th_setup_info* setup = nullptr;
        th_dec_ctx* decoder = nullptr;
        ogg_stream_state stream;
        bool claimed = false;
        int headers = 0;
        ogg_page page;
        ogg_packet packet;
        while (ogg_sync_pageout(&sync, &page) == 1) {
            // Until a stream is claimed, only beginning-of-stream pages count. The first one whose
            // first packet is accepted as a Theora header is taken; any other has its stream state
            // cleared.
            if (!claimed) {
                if (!ogg_page_bos(&page))
                    continue;
                ogg_stream_init(&stream, ogg_page_serialno(&page));
                ogg_stream_pagein(&stream, &page);
                if (ogg_stream_packetout(&stream, &packet) == 1 &&
                    th_decode_headerin(&info, &comment, &setup, &packet) > 0) {
                    claimed = true;
                    headers = 1;
                } else {
                    ogg_stream_clear(&stream);
                }
                continue;
            }
            ogg_stream_pagein(&stream, &page);
            while (ogg_stream_packetout(&stream, &packet) == 1) {
                // The first three packets are headers. The decoder is created only once the third
                // is accepted, so no packet before that point is decoded.
                if (headers < 3) {
                    if (th_decode_headerin(&info, &comment, &setup, &packet) > 0 && ++headers == 3) {
                        decoder = th_decode_alloc(&info, setup);
                        // The movie stream starts at the highest post-processing level: the same work here.
                        int level = 0;
                        th_decode_ctl(decoder, TH_DECCTL_GET_PPLEVEL_MAX, &level, sizeof(level));
                        th_decode_ctl(decoder, TH_DECCTL_SET_PPLEVEL, &level, sizeof(level));
                    }
                    continue;
                }
                ogg_int64_t granule = 0;
                // A frame counts only when packetin returns 0. A duplicate-frame return is
                // positive, so that frame is neither converted nor counted.
                if (decoder && th_decode_packetin(decoder, &packet, &granule) == 0) {
                    th_ycbcr_buffer planes;
                    th_decode_ycbcr_out(decoder, planes);
                    PlainConvert(planes, pixels, 320, 240);
                    ++frames;
                }
            }
        }
        // This keeps the compiler from dropping the conversion as unused.
        benchmark::DoNotOptimize(pixels.data());
        // Everything set up in the iteration is released in it, so each pass starts from a fresh
        // sync state.
        if (decoder)
            th_decode_free(decoder);
        th_setup_free(setup);
        if (claimed)
            ogg_stream_clear(&stream);
        th_comment_clear(&comment);
        th_info_clear(&info);
        ogg_sync_clear(&sync);
    }
    state.counters["frames/s"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BareTheora)->Unit(benchmark::kMillisecond);

} // namespace

// This supplies main, which runs both benchmarks with their registered arguments.
BENCHMARK_MAIN();
