// WAV and Ogg Vorbis output of sfxgen.
#include "SoundWriters.h"

#include "platform/BinaryWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

void AppendPage(std::vector<uint8_t>& out, const ogg_page& page) {
    // A page is written as its header bytes followed by its body bytes.
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// Runs the encoder over what has been written into it and moves the finished pages to out.
void Drain(vorbis_dsp_state& dsp, vorbis_block& block, ogg_stream_state& stream, std::vector<uint8_t>& out) {
    ogg_packet packet;
    ogg_page page;
    // Blockout returns 1 while a full block is ready; the bitrate stage may hold packets, so they
    // are flushed inside, and pageout gives only complete pages, leaving partial data in the
    // stream.
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
            ogg_stream_packetin(&stream, &packet);
            while (ogg_stream_pageout(&stream, &page))
                AppendPage(out, page);
        }
    }
}

} // namespace

std::vector<uint8_t> WriteWav16(const std::vector<float>& samples, int rate) {
    // Two bytes per mono 16-bit sample.
    const uint32_t dataSize = static_cast<uint32_t>(samples.size() * 2);
    plat::BinaryWriter out;
    out.Text("RIFF");
    // The RIFF size counts everything after this field: "WAVE", the fmt chunk's 8-byte header and
    // 16-byte body, and the data chunk's 8-byte header, 36 bytes plus the data.
    out.U32(36 + dataSize);
    out.Text("WAVE");
    out.Text("fmt ");
    out.U32(16);
    // Format 1 (PCM), one channel, the rate, rate * 2 bytes per second, 2-byte block align, 16
    // bits per sample.
    out.U16(1);
    out.U16(1);
    out.U32(static_cast<uint32_t>(rate));
    out.U32(static_cast<uint32_t>(rate) * 2);
    out.U16(2);
    out.U16(16);
    out.Text("data");
    out.U32(dataSize);
    for (float s : samples) {
        // Clamping before scaling keeps values inside int16: 0.5 gives round(16383.5) = 16384, and
        // -1 gives -32767.
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        out.U16(static_cast<uint16_t>(static_cast<int16_t>(v)));
    }
    return out.Take();
}

bool EncodeOggVorbis(const std::vector<float>& samples, int rate, float quality, int serial,
                     std::vector<uint8_t>& out) {
    out.clear();
    vorbis_info info;
    vorbis_info_init(&info);
    // One channel; on refusal only info has been initialised, so only it is cleared.
    if (vorbis_encode_init_vbr(&info, 1, rate, quality) != 0) {
        vorbis_info_clear(&info);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "sfxgen");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);

    ogg_packet header, commentHeader, codeHeader;
    // The three header packets must come before any audio packet.
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    // The audio starts on a fresh page, as decoders expect.
    while (ogg_stream_flush(&stream, &page))
        AppendPage(out, page);

    constexpr size_t kChunk = 1024;
    for (size_t at = 0; at < samples.size(); at += kChunk) {
        const size_t n = std::min(kChunk, samples.size() - at);
        // Samples go into channel 0's buffer at most 1024 at a time, and each chunk is drained at
        // once, so out grows as pages fill.
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
        std::memcpy(buffer[0], samples.data() + at, n * sizeof(float));
        vorbis_analysis_wrote(&dsp, static_cast<int>(n));
        Drain(dsp, block, stream, out);
    }
    // Writing zero samples marks the end of the stream so the final Drain emits the last blocks;
    // the flush then pushes out the last partly filled page.
    vorbis_analysis_wrote(&dsp, 0);
    Drain(dsp, block, stream, out);
    while (ogg_stream_flush(&stream, &page))
        AppendPage(out, page);

    // Cleared in the reverse order of initialisation.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return true;
}
