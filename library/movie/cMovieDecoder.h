// One playback of a movie: its Theora and Vorbis streams, each reading the shared input on its own, and the
// movie clock. It lives in one read position (the channel's or the player's own).
#pragma once

#include "framework/cStream.h"
#include "platform/CriticalSection.h"

#include <cstdint>
#include <memory>

class cTheoraStream;
class cVorbisStream;
struct cMovieFrameTarget;

class cMovieDecoder {
public:
    static constexpr uint32_t kChunkSize = 8192;

    // Opens both codec streams from the start of the input; one that is missing or fails stays null.
    cMovieDecoder(cStream* input, plat::CriticalSection* lock);
    cMovieDecoder(const cMovieDecoder&) = delete;
    cMovieDecoder& operator=(const cMovieDecoder&) = delete;
    ~cMovieDecoder();

    // Fills the buffer with converted sound; fewer bytes than asked only at the end of the sound.
    uint32_t ReadAudio(uint8_t* buffer, uint32_t count);
    // The picture follows the sound: the clock jumps to t when t is later.
    void AdvanceClockTo(double t);
    // An alpha movie keeps up with its colour movie.
    void FollowClock(const cMovieDecoder& other);
    void DecodeFrame(cMovieFrameTarget& target);
    bool IsRunning() const;
    void Stop();
    // At the end of the sound's input.
    bool IsAudioEnd() const;

    double GetClock() const { return clock_; }
    void SetClock(double seconds) { clock_ = seconds; }
    void Advance(double seconds) { clock_ += seconds; }
    cVorbisStream* GetVorbisStream() const { return vorbis_.get(); }
    cTheoraStream* GetTheoraStream() const { return theora_.get(); }

private:
    plat::CriticalSection* lock_;
    std::unique_ptr<cVorbisStream> vorbis_;
    std::unique_ptr<cTheoraStream> theora_;
    double clock_ = 0.0;
};
