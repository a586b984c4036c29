// The picture of a movie: Theora packets decoded up to the movie clock, late frames skipped with the
// post-processing level stepped down, and each new frame converted into the frame target.
#pragma once

#include "movie/cOggDemuxStream.h"

#include <theora/theoradec.h>

struct cMovieFrameTarget;

class cTheoraStream : public cOggDemuxStream {
public:
    // Encoded frames larger than this each way are refused: the header alone would make the decoder allocate
    // whatever a damaged file claims.
    static constexpr unsigned kMaxFrameSide = 4096;

    cTheoraStream(cStream* input, plat::CriticalSection* lock, uint32_t chunkSize);
    ~cTheoraStream() override;
    bool IsMyCodec(ogg_packet& packet) override;
    int ReadHeaderPacket() override;

    // Decodes until a frame reaches the time (or the input ends) and converts a frame not converted before.
    void DecodeFrame(double time, cMovieFrameTarget& target);

    // The encoded frame size.
    int GetWidth() const { return static_cast<int>(info_.frame_width); }
    int GetHeight() const { return static_cast<int>(info_.frame_height); }
    bool HasMoreFrames() const { return moreFrames_; }
    void SetMoreFrames(bool value) { moreFrames_ = value; }
    double GetFrameTime() const { return frameTime_; }
    // Seconds to the end of the last frame in the file; 0 when it cannot be told.
    double FindDuration();
    int GetFrameCounter() const { return frameCounter_; }
    int GetPostProcessingLevel() const { return ppLevel_; }
    int GetPostProcessingMaximum() const { return ppMaximum_; }

private:
    // The decoder and post-processing after the headers; false when the stream cannot be decoded.
    bool SetUp();
    void ResetHeaderState();

    th_info info_{};
    th_comment comment_{};
    th_setup_info* setup_ = nullptr;
    th_dec_ctx* decoder_ = nullptr;
    bool frameReady_ = false;
    bool moreFrames_ = true;
    double frameTime_ = 0.0;
    int frameCounter_ = 0;
    int lastConverted_ = 0;
    int ppMaximum_ = 0;
    int ppLevel_ = 0;
    int ppAdjustment_ = 0;
};
