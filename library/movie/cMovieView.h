// What a movie player shows: the mesh with the video texture on its first part, the movie and its "_alpha"
// companion with their read positions, the sound channel, and the subtitle list with the one showing now.
#pragma once

#include "graphics/mesh/cDeviceMeshInstance.h"
#include "movie/cMovieFrameTarget.h"
#include "resource_man/cResourceHandle.h"
#include "sound/cSoundReadPosition.h"

#include <memory>
#include <string>
#include <vector>

class cDirectXTexture;
class cMovieClock;
class cSoundChannel;

struct cSubtitleEntry {
    float start = 0.0f;
    float end = 0.0f;
    std::u16string text;
};

class cMovieView : public cDeviceMeshInstance {
public:
    // Seconds over which a subtitle fades in and out.
    static constexpr float kSubtitleFade = 0.5f;

    cMovieView();
    // Gives the channel back and releases the movies.
    ~cMovieView() override;

    // A mesh made without a texture of its own gets the layer the video texture goes into: clamped at the
    // edges, the texture times the drawing colour.
    void AddVideoLayer();
    // Stops what plays, then starts the movie of that name (and its "_alpha" companion) from the beginning.
    void LoadMovie(const std::string& name);
    void StopMovie();
    // The movie clocks advance by dt, then the subtitle covering the movie time is chosen with its fade.
    void UpdateMovie(float dt);
    // Brings the picture up to the sound and decodes a new frame into the texture. Returns the texture.
    cDirectXTexture* UpdateVideoFrame();
    // The clock's running state for the position in use; false without a movie.
    bool IsMoviePlaying();

    // The subtitle alpha of an entry at movie time t: a 0.5 s fade in, then a 0.5 s fade out.
    static float SubtitleAlpha(const cSubtitleEntry& entry, float t);

    bool HasMovie() const { return static_cast<bool>(movie_); }
    cMovieClock* GetMovieClock() const;
    cMovieClock* GetAlphaClock() const;
    // The channel's position while there is a channel, else the view's own.
    cSoundReadPosition PositionInUse();
    cSoundReadPosition& GetAlphaPosition() { return alphaPosition_; }
    cDirectXTexture* GetTexture() const { return texture_.get(); }
    cSoundChannel* GetChannel() const { return channel_; }
    const cResourceHandle& GetMovie() const { return movie_; }
    const cResourceHandle& GetAlphaMovie() const { return alphaMovie_; }

    std::vector<cSubtitleEntry> subtitles;
    // Index into subtitles, or -1.
    int currentSubtitle = -1;
    float subtitleAlpha = 1.0f;

private:
    std::unique_ptr<cDirectXTexture> texture_;
    cResourceHandle movie_;
    cResourceHandle alphaMovie_;
    cSoundChannel* channel_ = nullptr;
    cSoundReadPosition ownPosition_;
    cSoundReadPosition alphaPosition_;
    cMovieFrameTarget target_;
    // For the log: the movie shown, and whether its end has been told.
    std::string name_;
    bool endLogged_ = false;
};
