// One playback of a movie: its Theora and Vorbis streams, each reading the shared input on its own, and the
// movie clock. It lives in one read position (the channel's or the player's own).
#pragma once

#include "framework/cStream.h"
#include "platform/CriticalSection.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

class cOggDemuxStream;
class cTheoraStream;
class cVorbisStream;
struct cMovieFrameTarget;

class cMovieDecoder {
public:
    static constexpr uint32_t kChunkSize = 8192;

    // Opens both codec streams from the start of the input; one that is missing or fails stays null. The name is
    // the movie's, for the log.
    cMovieDecoder(cStream* input, plat::CriticalSection* lock, const std::string& name);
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
    // The movie's length in seconds: the longer of its picture and its sound, as the file's last pages tell; 0 when
    // neither can be told. Reads the end of the file, so it is asked once per movie.
    double FindLength();

    double GetClock() const { return clock_; }
    void SetClock(double seconds) { clock_ = seconds; }
    void Advance(double seconds) { clock_ += seconds; }
    cVorbisStream* GetVorbisStream() const { return vorbis_.get(); }
    cTheoraStream* GetTheoraStream() const { return theora_.get(); }

private:
    // Logs, once per playback, a codec stream whose input ended before its last page.
    void NoteCutShort(const cOggDemuxStream& stream);

    plat::CriticalSection* lock_;
    std::string name_;
    // The sound thread and the main thread each look at their own stream; the first to find it cut short logs.
    std::atomic<bool> cutShortLogged_{false};
    std::unique_ptr<cVorbisStream> vorbis_;
    std::unique_ptr<cTheoraStream> theora_;
    double clock_ = 0.0;
};
