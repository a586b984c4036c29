// The "ogv" resource: a movie file, a sound resource whose reader is the movie stream when the movie has sound.
#pragma once

#include "movie/cMovieStream.h"
#include "sound/cStreamedSoundResource.h"

#include <memory>

class cOgvResource : public cStreamedSoundResource {
public:
    using cStreamedSoundResource::cStreamedSoundResource;
    ~cOgvResource() override;
    static std::unique_ptr<cResource> Create(const std::string& name, const cResourceSource& source);

    // False (with a log line) when the file holds neither a usable Theora nor a usable Vorbis stream.
    bool Load() override;
    bool Unload() override;
    // The movie table and the sound table, so the player finds the same resource as a sound.
    void AddToTable() override;
    void RemoveFromTable() override;
    // Movies are stored as they are and read from the pack while they play.
    bool IsCompressible() override { return false; }
    std::string GetTypeName() override { return "ogv"; }

    cMovieStream* GetMovieStream() override { return stream_.get(); }
    cMovieClock* GetMovieClock() override { return stream_.get(); }
    // A silent movie has no reader, so it never gets a sound channel.
    cSoundFormatReader* GetReader() const override { return stream_ && stream_->HasAudio() ? stream_.get() : nullptr; }

private:
    std::unique_ptr<cMovieStream> stream_;
};
