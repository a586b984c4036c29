// Loading movies and entering them in the movie and sound tables.
#include "movie/cOgvResource.h"

#include "framework/cLog.h"
#include "framework/cMemoryStream.h"
#include "resource_man/cResourceManager.h"

// The movie stream it owns is released along with the resource.
cOgvResource::~cOgvResource() = default;

std::unique_ptr<cResource> cOgvResource::Create(const std::string& name, const cResourceSource& source) {
    return std::make_unique<cOgvResource>(name, source);
}

// The movie is read through a memory copy when the source names a method for its entry, else
// straight from the source's own stream.
bool cOgvResource::Load() {
    cResourceSource& source = GetSource();
    cSharedPtr<cStream> input;
    if (source.stream && !source.method.empty()) {
        // Packs made before movies were stored as they are: the entry is uncompressed into memory once.
        auto* memory = new cMemoryStream();
        input = cSharedPtr<cStream>(memory);
        if (!source.Fetch(*memory))
            return false;
    } else {
        if (!source.OpenStream())
            return false;
        input = source.stream;
    }
    // The movie stream is built on the chosen input and looks for its Theora and Vorbis streams as
    // it is made.
    stream_ = std::make_unique<cMovieStream>(input, GetName());
    if (!stream_->HasVideo() && !stream_->HasAudio()) {
        KLOG(kLogWarning, "Movie \"%s\" has no usable Theora or Vorbis stream", GetName().c_str());
        // Dropping the stream leaves GetMovieStream, GetMovieClock and GetReader returning null
        // for a resource that failed to load.
        stream_.reset();
        return false;
    }
    return true;
}

bool cOgvResource::Unload() {
    // Without the stream, GetReader returns null.
    stream_.reset();
    return true;
}

void cOgvResource::AddToTable() {
    EnterTable(cResourceManager::GetMovieTable());
    EnterTable(cResourceManager::GetSoundTable());
}

void cOgvResource::RemoveFromTable() {
    LeaveTable(cResourceManager::GetMovieTable());
    LeaveTable(cResourceManager::GetSoundTable());
}
