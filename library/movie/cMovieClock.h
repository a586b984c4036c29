// The picture side of a movie stream: every operation works on the movie decoder that the read position holds.
#pragma once

#include "sound/cSoundReadPosition.h"

#include <memory>

class cDirectXTexture;
struct cMovieFrameTarget;

class cMovieClock {
public:
    cMovieClock() = default;
    cMovieClock(const cMovieClock&) = delete;
    cMovieClock& operator=(const cMovieClock&) = delete;

    // While the sound plays on or the picture has frames left.
    virtual bool IsRunning(cSoundReadPosition& position) = 0;
    // Movies never wait for data; always false.
    virtual bool IsWaiting(cSoundReadPosition& position) = 0;
    // Seconds of movie time.
    virtual float GetTime(cSoundReadPosition& position) = 0;
    virtual ~cMovieClock() = default;
    // Decodes the picture up to the clock and converts a new frame into the target.
    virtual void DecodeFrame(cSoundReadPosition& position, cMovieFrameTarget& target) = 0;
    virtual void ResetTime(cSoundReadPosition& position) = 0;
    // Ends both the sound and the picture.
    virtual void Stop(cSoundReadPosition& position) = 0;
    virtual void Advance(cSoundReadPosition& position, float seconds) = 0;
    // A texture of the video size: 32-bit ARGB, one level, managed. Null when it cannot be made.
    virtual std::unique_ptr<cDirectXTexture> CreateTexture() = 0;
};
