// The test picture, the tone and the Theora and Vorbis encoding into one Ogg file with pages in time order.
#include "MovieEncoder.h"

#include <theora/theoraenc.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr double kPi = 3.14159265358979323846;

// 5x7 digits, one row of five bits per byte, top row first.
constexpr uint8_t kDigits[10][7] = {
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}, {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}, {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}, {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}, {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}, {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},
};

struct Rgb {
    int r, g, b;
};

// White, yellow, cyan, green, magenta, red, blue at full strength.
constexpr Rgb kBars[7] = {{255, 255, 255}, {255, 255, 0}, {0, 255, 255}, {0, 255, 0},
                          {255, 0, 255},   {255, 0, 0},   {0, 0, 255}};

// Rounds to the nearest integer and clamps to 0..255, so colour values slightly out of range do
// not wrap.
uint8_t Clamp8(double value) {
    return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

// The picture's colour at a pixel of frame n.
Rgb PicturePixel(const MovieRecipe& recipe, int frame, int x, int y) {
    // Tested in order (bars, disc, frame number, background ramp); the first region that covers
    // the pixel gives its colour.
    const int w = recipe.width, h = recipe.height;
    const int barsBottom = h / 4;
    // The top quarter holds the seven bars; x * 7 / w picks one, e.g. x 300 of width 640 gives 3,
    // the green bar.
    if (y < barsBottom)
        return kBars[std::min(6, x * 7 / w)];
    // The disc crosses the picture once over the movie's length.
    const int frames = std::max(1, static_cast<int>(std::lround(recipe.seconds * recipe.fps)));
    const double radius = h / 8.0;
    // The centre moves linearly from radius to w - radius, so frame 0 is at the left and the last
    // frame at the right; the max keeps a one-frame movie from dividing by zero.
    const double cx = radius + (w - 2.0 * radius) * frame / std::max(1, frames - 1);
    const double cy = h * 0.55;
    const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
    if (dx * dx + dy * dy <= radius * radius)
        return {240, 150, 40};
    // The frame number, three digits drawn three times their size at the bottom left.
    const int scale = std::max(1, h / 80);
    const int top = h - 9 * scale;
    const int left = 2 * scale;
    if (y >= top && y < top + 7 * scale && x >= left && x < left + 3 * 6 * scale) {
        // cell picks hundreds, tens or units; column is the bit position within that cell, and 5
        // is the gap column.
        const int cell = (x - left) / (6 * scale);
        const int column = (x - left) / scale - cell * 6;
        const int row = (y - top) / scale;
        // Frame 123 shows 1, 2 and 3; from frame 1000 on, only the last three digits appear.
        const int digit = (frame / (cell == 0 ? 100 : cell == 1 ? 10 : 1)) % 10;
        // Column 0 reads bit 4, the leftmost of the five bits in a row.
        if (column < 5 && (kDigits[digit][row] >> (4 - column) & 1))
            return {255, 255, 255};
    }
    // A dark blue ramp from top to bottom.
    const int shade = 30 + 60 * (y - barsBottom) / std::max(1, h - barsBottom);
    return {20, 30, shade + 40};
}

// The companion's alpha: opaque inside an ellipse, fading to clear at the picture's edges.
int AlphaPixel(const MovieRecipe& recipe, int x, int y) {
    // Coordinates are normalised to -1..1, so d is 1 at the middle of each edge. Alpha is full for
    // d up to 0.7 and zero for d from 1 on; d 0.85 gives 128, and the corners are clear.
    const double nx = (x + 0.5) / recipe.width * 2.0 - 1.0;
    const double ny = (y + 0.5) / recipe.height * 2.0 - 1.0;
    const double d = std::sqrt(nx * nx + ny * ny);
    return static_cast<int>(std::lround(255.0 * std::clamp((1.0 - d) / 0.3, 0.0, 1.0)));
}

// BT.601 studio range.
void ToYuv(const Rgb& c, double& y, double& u, double& v) {
    // The coefficients are scaled by 256; white gives 16 + 219.859 * 255 / 256 = 235, the top of
    // the studio range.
    y = 16.0 + (65.738 * c.r + 129.057 * c.g + 25.064 * c.b) / 256.0;
    u = 128.0 + (-37.945 * c.r - 74.494 * c.g + 112.439 * c.b) / 256.0;
    v = 128.0 + (112.439 * c.r - 94.154 * c.g - 18.285 * c.b) / 256.0;
}

// An Ogg page with the time it ends at, for putting the two streams' pages in order.
struct TimedPage {
    // -2 marks a stream's first page, -1 the other header pages, and any other value is the end
    // time of a data page in seconds; EncodeMovie orders the pages on these values.
    double time;
    std::vector<uint8_t> bytes;
};

// Header and body are copied because libogg reuses a page's memory on the next page call.
TimedPage CopyPage(const ogg_page& page, double time) {
    TimedPage out{time, {}};
    out.bytes.assign(page.header, page.header + page.header_len);
    out.bytes.insert(out.bytes.end(), page.body, page.body + page.body_len);
    return out;
}

// Serial numbers from the name, so every file has its own and each run gives the same bytes.
int SerialFor(const std::string& name, int salt) {
    // Hashes the name byte by byte (xor, then multiply) and mixes in the salt last. Callers pass 1
    // for video, 2 for audio and 3 for the alpha companion; the top bit is cleared to keep the
    // result a non-negative int.
    unsigned hash = 2166136261u;
    for (char c : name)
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    hash = (hash ^ static_cast<unsigned>(salt)) * 16777619u;
    return static_cast<int>(hash & 0x7FFFFFFF);
}

bool EncodeVideo(const MovieRecipe& recipe, bool alphaCompanion, std::vector<TimedPage>& headers,
                 std::vector<TimedPage>& pages) {
    th_info info;
    th_info_init(&info);
    info.frame_width = static_cast<ogg_uint32_t>(recipe.width);
    info.frame_height = static_cast<ogg_uint32_t>(recipe.height);
    info.pic_width = info.frame_width;
    info.pic_height = info.frame_height;
    info.pic_x = info.pic_y = 0;
    info.fps_numerator = static_cast<ogg_uint32_t>(recipe.fps);
    info.fps_denominator = 1;
    info.aspect_numerator = info.aspect_denominator = 1;
    // The colour space label and 4:2:0 format match the half-size chroma planes that
    // DrawMovieFrame produces.
    info.colorspace = TH_CS_ITU_REC_470BG;
    info.pixel_fmt = TH_PF_420;
    // A target bitrate of 0 with a quality of 40 selects quality-driven encoding.
    info.target_bitrate = 0;
    info.quality = 40;
    th_enc_ctx* encoder = th_encode_alloc(&info);
    th_info_clear(&info);
    if (!encoder)
        return false;
    // Forces a keyframe at least every fps frames, which is about once a second.
    ogg_uint32_t keyframes = static_cast<ogg_uint32_t>(recipe.fps);
    th_encode_ctl(encoder, TH_ENCCTL_SET_KEYFRAME_FREQUENCY_FORCE, &keyframes, sizeof(keyframes));

    ogg_stream_state stream;
    ogg_stream_init(&stream, SerialFor(recipe.name, alphaCompanion ? 3 : 1));
    th_comment comment;
    th_comment_init(&comment);
    ogg_packet packet;
    ogg_page page;
    bool first = true;
    while (th_encode_flushheader(encoder, &comment, &packet) > 0) {
        ogg_stream_packetin(&stream, &packet);
        // The first header alone on the stream's first page, as Ogg requires.
        if (first) {
            // Flushing right after the first header packet puts that packet on a page of its own,
            // tagged -2.
            while (ogg_stream_flush(&stream, &page))
                headers.push_back(CopyPage(page, -2.0));
            first = false;
        }
    }
    // The remaining header packets are flushed onto pages tagged -1, ahead of all data.
    while (ogg_stream_flush(&stream, &page))
        headers.push_back(CopyPage(page, -1.0));
    th_comment_clear(&comment);

    const int frames = std::max(1, static_cast<int>(std::lround(recipe.seconds * recipe.fps)));
    // Chroma planes are half size in each direction; an odd width or height is truncated.
    const int cw = recipe.width / 2, ch = recipe.height / 2;
    double lastTime = 0.0;
    bool ok = true;
    for (int n = 0; n < frames && ok; ++n) {
        MoviePicture picture = DrawMovieFrame(recipe, n, alphaCompanion);
        th_ycbcr_buffer planes;
        planes[0] = {recipe.width, recipe.height, recipe.width, picture.y.data()};
        planes[1] = {cw, ch, cw, picture.u.data()};
        planes[2] = {cw, ch, cw, picture.v.data()};
        ok = th_encode_ycbcr_in(encoder, planes) == 0;
        // Tells the encoder that this is the final frame, so its last packets can be emitted.
        const int last = n + 1 == frames;
        while (ok && th_encode_packetout(encoder, last, &packet) > 0) {
            ogg_stream_packetin(&stream, &packet);
            while (ogg_stream_pageout(&stream, &page)) {
                // A granule of -1 means no packet ends on the page, so the page takes the previous
                // page's time.
                const ogg_int64_t granule = ogg_page_granulepos(&page);
                if (granule >= 0)
                    lastTime = th_granule_time(encoder, granule);
                pages.push_back(CopyPage(page, lastTime));
            }
        }
    }
    // Flushing sends out the final partial page that pageout held back.
    while (ogg_stream_flush(&stream, &page)) {
        const ogg_int64_t granule = ogg_page_granulepos(&page);
        if (granule >= 0)
            lastTime = th_granule_time(encoder, granule);
        pages.push_back(CopyPage(page, lastTime));
    }
    ogg_stream_clear(&stream);
    th_encode_free(encoder);
    return ok;
}

// Turns finished Vorbis blocks into packets and packets into pages. With flush false only full
// pages come out; with flush true the stream is emptied.
void DrainAudio(vorbis_dsp_state& dsp, vorbis_block& block, ogg_stream_state& stream, std::vector<TimedPage>& pages,
                bool flush) {
    ogg_packet packet;
    ogg_page page;
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        while (vorbis_bitrate_flushpacket(&dsp, &packet))
            ogg_stream_packetin(&stream, &packet);
    }
    while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
        const ogg_int64_t granule = ogg_page_granulepos(&page);
        // A page with no granule position is timed at 0.
        pages.push_back(CopyPage(page, granule >= 0 ? vorbis_granule_time(&dsp, granule) : 0.0));
    }
}

bool EncodeAudio(const MovieRecipe& recipe, std::vector<TimedPage>& headers, std::vector<TimedPage>& pages) {
    vorbis_info info;
    vorbis_info_init(&info);
    // Variable bitrate at quality 0.1; a rate or channel count that libvorbis rejects fails the
    // encode.
    if (vorbis_encode_init_vbr(&info, recipe.audioChannels, recipe.audioRate, 0.1f) != 0) {
        vorbis_info_clear(&info);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "moviegen");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, SerialFor(recipe.name, 2));

    ogg_packet header, commentHeader, codeHeader;
    // Yields three header packets: the first goes alone on a page tagged -2, and the comment and
    // codebook packets go on pages tagged -1.
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_page page;
    ogg_stream_packetin(&stream, &header);
    while (ogg_stream_flush(&stream, &page))
        headers.push_back(CopyPage(page, -2.0));
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    while (ogg_stream_flush(&stream, &page))
        headers.push_back(CopyPage(page, -1.0));

    const std::vector<float> samples = MakeToneTrack(recipe);
    const size_t channels = static_cast<size_t>(recipe.audioChannels);
    const size_t frames = samples.size() / channels;
    constexpr size_t kChunk = 1024;
    // Feeds the samples in chunks of 1024 frames, splitting each interleaved frame into the
    // per-channel buffers that libvorbis hands out.
    for (size_t at = 0; at < frames; at += kChunk) {
        const size_t n = std::min(kChunk, frames - at);
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
        for (size_t i = 0; i < n; ++i)
            for (size_t c = 0; c < channels; ++c)
                buffer[c][i] = samples[(at + i) * channels + c];
        vorbis_analysis_wrote(&dsp, static_cast<int>(n));
        DrainAudio(dsp, block, stream, pages, false);
    }
    // Writing zero samples marks the end of input, so the last drain yields the final packets and
    // the flush yields the last page.
    vorbis_analysis_wrote(&dsp, 0);
    DrainAudio(dsp, block, stream, pages, true);

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return true;
}

} // namespace

// Y is full size and U and V are quarter size. For the alpha companion, luma carries the alpha
// scaled into 16..235, and chroma stays at the neutral 128.
MoviePicture DrawMovieFrame(const MovieRecipe& recipe, int frame, bool alphaCompanion) {
    MoviePicture picture;
    const int w = recipe.width, h = recipe.height;
    picture.width = w;
    picture.height = h;
    picture.y.resize(static_cast<size_t>(w) * h);
    picture.u.assign(static_cast<size_t>(w / 2) * (h / 2), 128);
    picture.v.assign(picture.u.size(), 128);
    // Full-resolution chroma is kept as doubles and rounded only after each 2x2 block has been
    // averaged.
    std::vector<double> us(picture.y.size()), vs(picture.y.size());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const size_t at = static_cast<size_t>(y) * w + x;
            if (alphaCompanion) {
                picture.y[at] = Clamp8(16.0 + AlphaPixel(recipe, x, y) * 219.0 / 255.0);
                continue;
            }
            double yy = 0, uu = 0, vv = 0;
            ToYuv(PicturePixel(recipe, frame, x, y), yy, uu, vv);
            picture.y[at] = Clamp8(yy);
            us[at] = uu;
            vs[at] = vv;
        }
    }
    if (alphaCompanion)
        return picture;
    // With an odd width or height, the last column or row has no part in the chroma.
    for (int y = 0; y < h / 2; ++y) {
        for (int x = 0; x < w / 2; ++x) {
            const size_t a = static_cast<size_t>(2 * y) * w + 2 * x, b = a + w;
            const size_t at = static_cast<size_t>(y) * (w / 2) + x;
            picture.u[at] = Clamp8((us[a] + us[a + 1] + us[b] + us[b + 1]) / 4.0);
            picture.v[at] = Clamp8((vs[a] + vs[a + 1] + vs[b] + vs[b + 1]) / 4.0);
        }
    }
    return picture;
}

std::vector<float> MakeToneTrack(const MovieRecipe& recipe) {
    // A zero or negative rate gives an empty track.
    if (recipe.audioRate <= 0)
        return {};
    const size_t frames = static_cast<size_t>(std::lround(recipe.seconds * recipe.audioRate));
    const size_t channels = static_cast<size_t>(recipe.audioChannels);
    std::vector<float> out(frames * channels);
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / recipe.audioRate;
        // A tone with a short beep an octave up at the start of every second.
        const double hz = std::fmod(t, 1.0) < 0.1 ? recipe.toneHz * 2.0 : recipe.toneHz;
        // A peak of 0.3, with the same value written to every channel.
        const float value = static_cast<float>(0.3 * std::sin(2.0 * kPi * hz * t));
        for (size_t c = 0; c < channels; ++c)
            out[i * channels + c] = value;
    }
    return out;
}

bool EncodeMovie(const MovieRecipe& recipe, bool alphaCompanion, std::vector<uint8_t>& out) {
    out.clear();
    std::vector<TimedPage> videoHeaders, videoPages, audioHeaders, audioPages;
    if (!EncodeVideo(recipe, alphaCompanion, videoHeaders, videoPages))
        return false;
    // The alpha companion never carries audio.
    const bool audio = recipe.audioRate > 0 && !alphaCompanion;
    if (audio && !EncodeAudio(recipe, audioHeaders, audioPages))
        return false;
    // Every first page (the streams' beginnings) before any other page; then the remaining headers; then the data
    // pages in time order, video first on ties.
    std::vector<TimedPage> order;
    // -1.5 separates the first pages (-2) from the other header pages (-1), so every stream's
    // first page comes before all other pages.
    for (auto* list : {&videoHeaders, &audioHeaders})
        for (const TimedPage& page : *list)
            if (page.time < -1.5)
                order.push_back(page);
    for (auto* list : {&videoHeaders, &audioHeaders})
        for (const TimedPage& page : *list)
            if (page.time >= -1.5)
                order.push_back(page);
    size_t v = 0, a = 0;
    // A merge of two lists already in time order: video is taken when its time is at most audio's,
    // and once one list runs out the other is taken to its end.
    while (v < videoPages.size() || a < audioPages.size()) {
        const bool takeVideo =
            a == audioPages.size() || (v < videoPages.size() && videoPages[v].time <= audioPages[a].time);
        order.push_back(takeVideo ? videoPages[v++] : audioPages[a++]);
    }
    for (const TimedPage& page : order)
        out.insert(out.end(), page.bytes.begin(), page.bytes.end());
    return true;
}
