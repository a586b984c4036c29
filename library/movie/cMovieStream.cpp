// The movie stream's reader and clock operations.
#include "movie/cMovieStream.h"

#include "graphics/directx/cDirectXTexture.h"
#include "movie/cMovieDecoder.h"
#include "movie/cTheoraStream.h"
#include "movie/cVorbisStream.h"

cMovieStream::cMovieStream(const cSharedPtr<cStream>& input, const std::string& name) : input_(input), name_(name) {
    format_ = {1, 2, 44100, 176400, 4, 16, 18};
    cMovieDecoder probe(input_.Get(), &inputLock_, name_);
    hasAudio_ = probe.GetVorbisStream() != nullptr;
    length_ = probe.FindLength();
    if (const cTheoraStream* theora = probe.GetTheoraStream()) {
        width_ = theora->GetWidth();
        height_ = theora->GetHeight();
    }
}

cMovieStream::~cMovieStream() = default;

uint32_t cMovieStream::GetDataSize() {
    return input_ ? input_->GetSize() : 0;
}

void cMovieStream::GetStartPosition(cSoundReadPosition& position) {
    position.endReached = false;
    position.offset = 0;
    position.movieDecoder = std::make_shared<cMovieDecoder>(input_.Get(), &inputLock_, name_);
}

uint32_t cMovieStream::Read(cSoundReadPosition& position, uint8_t* buffer, uint32_t count) {
    cMovieDecoder* decoder = position.movieDecoder.get();
    if (!decoder)
        return 0;
    if (count == 0) {
        position.endReached = decoder->IsAudioEnd();
        return 0;
    }
    const uint32_t got = decoder->ReadAudio(buffer, count);
    position.offset += got;
    position.endReached = decoder->IsAudioEnd();
    return got;
}

bool cMovieStream::IsRunning(cSoundReadPosition& position) {
    const cMovieDecoder* decoder = position.movieDecoder.get();
    if (!decoder || !decoder->IsRunning())
        return false;
    // The clock runs with the frames and is only ever pulled forward by the sound: once it has passed the movie's
    // length the movie is over, whether or not a sound that lags or never moves (a device that plays nothing, or
    // none at all) and a picture nobody drew have caught up.
    return length_ <= 0.0 || decoder->GetClock() < length_;
}

float cMovieStream::GetTime(cSoundReadPosition& position) {
    return position.movieDecoder ? static_cast<float>(position.movieDecoder->GetClock()) : 0.0f;
}

void cMovieStream::DecodeFrame(cSoundReadPosition& position, cMovieFrameTarget& target) {
    if (position.movieDecoder)
        position.movieDecoder->DecodeFrame(target);
}

void cMovieStream::ResetTime(cSoundReadPosition& position) {
    if (position.movieDecoder)
        position.movieDecoder->SetClock(0.0);
}

void cMovieStream::Stop(cSoundReadPosition& position) {
    if (position.movieDecoder)
        position.movieDecoder->Stop();
}

void cMovieStream::Advance(cSoundReadPosition& position, float seconds) {
    if (position.movieDecoder)
        position.movieDecoder->Advance(seconds);
}

std::unique_ptr<cDirectXTexture> cMovieStream::CreateTexture() {
    if (!HasVideo())
        return nullptr;
    auto texture = std::make_unique<cDirectXTexture>();
    if (!texture->Create(width_, height_, cDirectXTexture::kFormatA8R8G8B8, D3DPOOL_MANAGED, false))
        return nullptr;
    return texture;
}
