// Where a channel stands in a sound: each channel keeps its own, so several channels can play one reader.
#pragma once

#include <cstdint>
#include <memory>

class cMovieDecoder;

struct cSoundReadPosition {
    // Set by a reader when a read stopped at the end of the data without looping.
    bool endReached = false;
    // While set, a read that reaches the end continues from the start.
    bool loop = false;
    // A byte offset in the stream for WAV, a PCM sample number for Ogg Vorbis.
    int64_t offset = 0;
    // A movie's decoders and clock; empty for WAV and Ogg Vorbis sounds. Copies of the position share them.
    std::shared_ptr<cMovieDecoder> movieDecoder;
};
