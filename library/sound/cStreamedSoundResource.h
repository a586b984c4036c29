// A sound resource whose reader is a movie stream: the movie's sound plays through an ordinary channel while its
// picture is decoded through the stream's clock interface.
#pragma once

#include "sound/cSoundResource.h"

class cMovieClock;
class cMovieStream;

class cStreamedSoundResource : public cSoundResource {
public:
    using cSoundResource::cSoundResource;
    // The movie stream as a format reader, or null while unloaded.
    virtual cMovieStream* GetMovieStream() = 0;
    // The same stream's clock interface, or null when none is loaded.
    virtual cMovieClock* GetMovieClock() = 0;
};
