// Theora headers, set-up and frame decoding against the movie clock.
#include "movie/cTheoraStream.h"

#include <algorithm>

#include "framework/cLog.h"
#include "movie/MovieFrameConversion.h"

cTheoraStream::cTheoraStream(cStream* input, plat::CriticalSection* lock, uint32_t chunkSize)
    : cOggDemuxStream(input, lock, chunkSize) {
    th_info_init(&info_);
    th_comment_init(&comment_);
    // ok_ already holds Open's result, so SetUp runs only after the logical stream and all three
    // headers were found.
    if (Open())
        ok_ = SetUp();
}

cTheoraStream::~cTheoraStream() {
    if (decoder_)
        th_decode_free(decoder_);
    if (setup_)
        th_setup_free(setup_);
    th_comment_clear(&comment_);
    th_info_clear(&info_);
}

// A rejected beginning packet may have filled part of the header state; clearing it lets the next
// candidate stream start from empty info, comment and set-up.
void cTheoraStream::ResetHeaderState() {
    if (setup_) {
        th_setup_free(setup_);
        setup_ = nullptr;
    }
    th_comment_clear(&comment_);
    th_info_clear(&info_);
    th_info_init(&info_);
    th_comment_init(&comment_);
}

bool cTheoraStream::IsMyCodec(ogg_packet& packet) {
    // Once a stream is claimed, the beginning pages of other logical streams are never offered to
    // the header parser.
    if (HasLogicalStream())
        return false;
    if (th_decode_headerin(&info_, &comment_, &setup_, &packet) > 0)
        return true;
    ResetHeaderState();
    return false;
}

int cTheoraStream::ReadHeaderPacket() {
    const int result = ogg_stream_packetout(&stream_, &packet_);
    if (result <= 0)
        return result;
    // A negative result is a bad header and fails Open; only a positive result counts toward the
    // three headers.
    const int header = th_decode_headerin(&info_, &comment_, &setup_, &packet_);
    if (header < 0)
        return header;
    if (header == 0)
        return 0;
    ++headers_;
    return 1;
}

bool cTheoraStream::SetUp() {
    if (info_.frame_width > kMaxFrameSide || info_.frame_height > kMaxFrameSide) {
        KLOG(kLogWarning, "Movie: a Theora frame of %ux%u is too large", info_.frame_width, info_.frame_height);
        return false;
    }
    // A zero frame rate would leave granule times meaningless, so such a stream is refused.
    if (info_.fps_numerator == 0 || info_.fps_denominator == 0)
        return false;
    decoder_ = th_decode_alloc(&info_, setup_);
    // The decoder no longer needs the set-up data once made, so it is freed at once either way.
    th_setup_free(setup_);
    setup_ = nullptr;
    if (!decoder_)
        return false;
    th_decode_ctl(decoder_, TH_DECCTL_GET_PPLEVEL_MAX, &ppMaximum_, sizeof(ppMaximum_));
    // Decoding starts at the highest post-processing level; late frames step it down one at a
    // time.
    ppLevel_ = ppMaximum_;
    th_decode_ctl(decoder_, TH_DECCTL_SET_PPLEVEL, &ppLevel_, sizeof(ppLevel_));
    ppAdjustment_ = 0;
    return true;
}

void cTheoraStream::DecodeFrame(double time, cMovieFrameTarget& target) {
    if (!decoder_)
        return;
    // A ready frame stays shown only while the clock has not passed it: with frameTime_ 1.0, a
    // time of 0.98 keeps it, 1.02 decodes on.
    frameReady_ = frameReady_ && time <= frameTime_;
    while (!frameReady_) {
        if (ogg_stream_packetout(&stream_, &packet_) > 0) {
            // A step down asked for by a late frame is applied before the next packet is decoded.
            if (ppAdjustment_ != 0) {
                ppLevel_ += ppAdjustment_;
                th_decode_ctl(decoder_, TH_DECCTL_SET_PPLEVEL, &ppLevel_, sizeof(ppLevel_));
                ppAdjustment_ = 0;
            }
            // Passing the packet's granule position keeps the decoder's frame count in line with
            // the file.
            if (packet_.granulepos >= 0)
                th_decode_ctl(decoder_, TH_DECCTL_SET_GRANPOS, &packet_.granulepos, sizeof(packet_.granulepos));
            ogg_int64_t granule = -1;
            if (th_decode_packetin(decoder_, &packet_, &granule) >= 0 && granule >= 0) {
                frameTime_ = th_granule_time(decoder_, granule);
                if (frameTime_ >= time) {
                    ++frameCounter_;
                    frameReady_ = true;
                } else if (ppLevel_ > 0) {
                    // Late: this frame is never shown, and the decoder gets cheaper to catch up.
                    ppAdjustment_ = -1;
                }
            }
            // Packets are taken until one yields a frame at or past the time.
            continue;
        }
        if (endOfInput_) {
            moreFrames_ = false;
            break;
        }
        // With no packet waiting, one more chunk is read and its pages fed to the logical stream
        // before trying again.
        ReadMore();
        FeedPages();
    }
    // No new frame since the last conversion: the target keeps its picture, and more frames are
    // expected while input remains.
    if (frameCounter_ == lastConverted_) {
        moreFrames_ = !endOfInput_;
        return;
    }
    // Marked converted before output, so a frame whose planes cannot be fetched is not tried
    // again.
    lastConverted_ = frameCounter_;
    th_ycbcr_buffer planes;
    if (th_decode_ycbcr_out(decoder_, planes) != 0)
        return;
    cYuvFrame frame;
    for (int i = 0; i < 3; ++i)
        frame.planes[i] = {planes[i].width, planes[i].height, planes[i].stride, planes[i].data};
    ConvertMovieFrame(frame, target);
}

double cTheoraStream::FindDuration() {
    const int64_t granule = decoder_ ? FindLastGranule() : -1;
    // th_granule_time gives the end of the frame at that granule, clamped so a negative time
    // becomes 0.
    return granule >= 0 ? std::max(0.0, th_granule_time(decoder_, granule)) : 0.0;
}
