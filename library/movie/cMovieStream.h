// A loaded movie: the sound reader its channel plays (converted stereo 44100 Hz PCM) and the clock through which
// the player decodes the picture. Both sides work on the movie decoder that a read position holds.
#pragma once

#include "framework/cSharedPtr.h"
#include "framework/cStream.h"
#include "movie/cMovieClock.h"
#include "platform/CriticalSection.h"
#include "sound/cSoundFormatReader.h"

#include <string>

class cMovieDecoder;

class cMovieStream : public cSoundFormatReader, public cMovieClock {
public:
    // Opens the movie once to learn whether it has sound and the size of its picture. The name is the movie's, for
    // the log.
    cMovieStream(const cSharedPtr<cStream>& input, const std::string& name);
    ~cMovieStream() override;

    // cSoundFormatReader
    bool IsStreamEnd() override { return false; }
    float GetLength() override { return 0.0f; }
    uint32_t GetDataSize() override;
    cSoundFormat GetFormat() override { return format_; }
    // A new movie decoder in the position: the sound and the picture start again from the file's beginning.
    void GetStartPosition(cSoundReadPosition& position) override;
    void SeekSource(uint32_t) override {}
    uint32_t Read(cSoundReadPosition& position, uint8_t* buffer, uint32_t count) override;

    // cMovieClock
    bool IsRunning(cSoundReadPosition& position) override;
    bool IsWaiting(cSoundReadPosition&) override { return false; }
    float GetTime(cSoundReadPosition& position) override;
    void DecodeFrame(cSoundReadPosition& position, cMovieFrameTarget& target) override;
    void ResetTime(cSoundReadPosition& position) override;
    void Stop(cSoundReadPosition& position) override;
    void Advance(cSoundReadPosition& position, float seconds) override;
    std::unique_ptr<cDirectXTexture> CreateTexture() override;

    bool HasAudio() const { return hasAudio_; }
    bool HasVideo() const { return width_ > 0 && height_ > 0; }
    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }

private:
    plat::CriticalSection inputLock_;
    cSharedPtr<cStream> input_;
    std::string name_;
    int width_ = 0;
    int height_ = 0;
    cSoundFormat format_;
    bool hasAudio_ = false;
    // Seconds; 0 when the file does not tell.
    double length_ = 0.0;
};
