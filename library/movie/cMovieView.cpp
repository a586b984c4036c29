// Starting, stepping, drawing and stopping a movie on the player's mesh.
#include "movie/cMovieView.h"

#include "framework/cLog.h"
#include "graphics/directx/cDirectXTexture.h"
#include "graphics/mesh/cMaterial.h"
#include "movie/cMovieClock.h"
#include "movie/cMovieDecoder.h"
#include "movie/cOgvResource.h"
#include "sound/cSoundChannel.h"
#include "sound/cSoundManager.h"
#include "sound/cStreamedSoundResource.h"

#include <algorithm>

namespace {

// Null when the handle holds no streamed sound resource or that resource has no clock.
cMovieClock* ClockOf(const cResourceHandle& handle) {
    auto* movie = handle.GetAs<cStreamedSoundResource>();
    return movie ? movie->GetMovieClock() : nullptr;
}

} // namespace

cMovieView::cMovieView() = default;

// The channel goes first, and only while the sound manager still exists; the target is unlocked
// before the texture member is destroyed.
cMovieView::~cMovieView() {
    if (channel_ && cSoundManager::Exists())
        cSoundManager::Instance()->DestroyChannel(channel_);
    channel_ = nullptr;
    // The decoders read through the movies' streams: they go before the handles do.
    ownPosition_.movieDecoder.reset();
    alphaPosition_.movieDecoder.reset();
    target_.Finish();
    movie_.Release();
    alphaMovie_.Release();
}

cMovieClock* cMovieView::GetMovieClock() const {
    return ClockOf(movie_);
}

cMovieClock* cMovieView::GetAlphaClock() const {
    return ClockOf(alphaMovie_);
}

// Only a first material with no layers gets one: a single layer clamped on both axes, so edges do
// not wrap, and a stage modulating by the texture factor; repeated calls add nothing.
void cMovieView::AddVideoLayer() {
    if (GetParts().empty())
        return;
    cSharedPtr<cMaterial> material = GetParts().front().GetMaterial();
    if (!material || !material->GetLayers().empty())
        return;
    material->GetLayers().emplace_back();
    material->GetLayers().back().SetAddressMode(D3DTADDRESS_CLAMP, D3DTADDRESS_CLAMP);
    material->GetStageStates().push_back(cTextureStageState::Modulate(D3DTA_TFACTOR));
}

// Returns a copy whose decoder pointer is shared, so clock calls on it reach the same decoder, but
// offset and end flags set on the copy are not kept.
cSoundReadPosition cMovieView::PositionInUse() {
    return channel_ ? channel_->GetReadPosition() : ownPosition_;
}

// Stops what played, then loads the movie and "<name>_alpha"; with no clock both handles are
// released, warning only when the handle held something; an alpha without a clock is dropped.
void cMovieView::LoadMovie(const std::string& name) {
    StopMovie();
    movie_.AssignMovie(name);
    alphaMovie_.AssignMovie(name + "_alpha");
    channel_ = nullptr;
    currentSubtitle = -1;
    cMovieClock* clock = GetMovieClock();
    if (!clock) {
        if (movie_)
            KLOG(kLogWarning, "Movie \"%s\" could not be loaded", name.c_str());
        movie_.Release();
        alphaMovie_.Release();
        return;
    }
    if (!GetAlphaClock())
        alphaMovie_.Release();
    target_.Finish();
    texture_ = clock->CreateTexture();
    target_.texture = texture_.get();
    // A channel is made only when the mesh has parts; without one the movie uses its own position,
    // and its clock moves only through Advance.
    if (!GetParts().empty()) {
        GetParts().front().SetLayerTexture(0, texture_.get());
        cResourceHandle sound;
        sound.AssignSound(name);
        if (sound && cSoundManager::Exists())
            channel_ = cSoundManager::Instance()->CreateChannel(sound, false);
    }
    auto* movieStream = movie_.GetAs<cOgvResource>()->GetMovieStream();
    if (channel_)
        channel_->Restart(0.0f);
    else
        movieStream->GetStartPosition(ownPosition_);
    if (alphaMovie_)
        alphaMovie_.GetAs<cOgvResource>()->GetMovieStream()->GetStartPosition(alphaPosition_);
    cSoundReadPosition position = PositionInUse();
    clock->ResetTime(position);
    if (cMovieClock* alpha = GetAlphaClock())
        alpha->ResetTime(alphaPosition_);
    currentSubtitle = -1;
    name_ = name;
    endLogged_ = false;
    KLOG(kLogInfo, "Movie \"%s\" starts", name.c_str());
}

// Both clocks stop; only when a channel existed are the channel, the decoders and the handles
// released, otherwise they stay until the next load.
void cMovieView::StopMovie() {
    cMovieClock* clock = GetMovieClock();
    if (!clock)
        return;
    cSoundReadPosition position = PositionInUse();
    clock->Stop(position);
    if (cMovieClock* alpha = GetAlphaClock())
        alpha->Stop(alphaPosition_);
    if (!channel_)
        return;
    cSoundManager::Instance()->DestroyChannel(channel_);
    channel_ = nullptr;
    alphaPosition_.movieDecoder.reset();
    ownPosition_.movieDecoder.reset();
    movie_.Release();
    alphaMovie_.Release();
}

bool cMovieView::IsMoviePlaying() {
    cMovieClock* clock = GetMovieClock();
    if (!clock)
        return false;
    cSoundReadPosition position = PositionInUse();
    return clock->IsRunning(position);
}

// Fades in and out at 2 per second within kSubtitleFade of either end: start 10 and t 10.25 give
// 0.5 when 0.25 s lies within the fade; the max keeps the result from going negative.
float cMovieView::SubtitleAlpha(const cSubtitleEntry& entry, float t) {
    float alpha = 1.0f;
    if (t - entry.start <= kSubtitleFade)
        alpha = std::min(1.0f, 2.0f * (t - entry.start));
    else if (entry.end - t <= kSubtitleFade)
        alpha = std::min(1.0f, 2.0f * (entry.end - t));
    return std::max(0.0f, alpha);
}

// Both clocks move by dt, the end is logged once per load, and the first subtitle whose start to
// end holds t wins; none leaves -1 and full alpha.
void cMovieView::UpdateMovie(float dt) {
    cMovieClock* clock = GetMovieClock();
    if (!clock)
        return;
    cSoundReadPosition position = PositionInUse();
    clock->Advance(position, dt);
    if (cMovieClock* alpha = GetAlphaClock())
        alpha->Advance(alphaPosition_, dt);
    subtitleAlpha = 1.0f;
    currentSubtitle = -1;
    const float t = clock->GetTime(position);
    if (!endLogged_ && !clock->IsRunning(position)) {
        KLOG(kLogInfo, "Movie \"%s\" ends at %.2f s", name_.c_str(), t);
        endLogged_ = true;
    }
    for (size_t i = 0; i < subtitles.size(); ++i) {
        if (subtitles[i].start <= t && t <= subtitles[i].end) {
            currentSubtitle = static_cast<int>(i);
            subtitleAlpha = SubtitleAlpha(subtitles[i], t);
            break;
        }
    }
}

cDirectXTexture* cMovieView::UpdateVideoFrame() {
    cMovieClock* clock = GetMovieClock();
    if (!clock)
        return texture_.get();
    cSoundReadPosition position = PositionInUse();
    cMovieDecoder* decoder = position.movieDecoder.get();
    // The channel's play position pulls the clock forward, never back, and the alpha movie then
    // follows the colour clock.
    if (channel_ && decoder)
        decoder->AdvanceClockTo(channel_->GetPosition());
    cMovieClock* alpha = GetAlphaClock();
    if (alpha && alphaPosition_.movieDecoder && decoder)
        alphaPosition_.movieDecoder->FollowClock(*decoder);
    // Without alpha the frame is written opaque; with it the colour pass keeps the texture's alpha
    // and the alpha pass keeps the colour, both inside one lock that Finish releases.
    if (!alpha) {
        target_.mode = cMovieFrameTarget::kModeOpaque;
        clock->DecodeFrame(position, target_);
    } else {
        target_.mode = cMovieFrameTarget::kModeColour;
        clock->DecodeFrame(position, target_);
        target_.mode = cMovieFrameTarget::kModeAlpha;
        alpha->DecodeFrame(alphaPosition_, target_);
    }
    target_.Finish();
    return texture_.get();
}
