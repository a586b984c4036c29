// Fuzz harness: movies, loaded as "ogv" resources, their sound read as a channel reads it and their picture
// decoded frame by frame into a texture until the movie ends (both bounded: a damaged movie must end by itself).
#include "FuzzSupport.h"

#include "graphics/directx/cDirectXTexture.h"
#include "movie/cMovieFrameTarget.h"
#include "movie/cOgvResource.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InitDevice();
    cOgvResource movie("fuzz", fuzz::SourceOf(data, size));
    if (!movie.Load())
        return 0;
    cMovieStream* stream = movie.GetMovieStream();
    cSoundReadPosition position;
    stream->GetStartPosition(position);
    std::vector<uint8_t> buffer(176400);
    for (int i = 0; i < 30; ++i)
        if (stream->Read(position, buffer.data(), static_cast<uint32_t>(buffer.size())) < buffer.size())
            break;
    std::unique_ptr<cDirectXTexture> texture = stream->CreateTexture();
    cMovieFrameTarget target;
    target.texture = texture.get();
    target.mode = size % 3 + 1;
    for (int tick = 0; tick < 600 && stream->IsRunning(position); ++tick) {
        stream->DecodeFrame(position, target);
        target.Finish();
        stream->Advance(position, 0.1f);
    }
    movie.Unload();
    return 0;
}
