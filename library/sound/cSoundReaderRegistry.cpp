// Choosing a sound decoder for a stream.
#include "sound/cSoundReaderRegistry.h"

#include <algorithm>

void cSoundReaderRegistry::AddCreator(cSoundReaderCreator creator) {
    // Null creators and repeats are skipped, so registering again keeps the first order.
    if (creator && std::find(creators_.begin(), creators_.end(), creator) == creators_.end())
        creators_.push_back(creator);
}

std::unique_ptr<cSoundFormatReader> cSoundReaderRegistry::CreateReader(std::unique_ptr<cStream> stream) {
    if (!stream)
        return nullptr;
    for (cSoundReaderCreator creator : creators_) {
        // Taken before each creator, because a refusing creator may have read header bytes.
        const uint32_t start = stream->Seek(0, cStream::kSeekCurrent);
        if (std::unique_ptr<cSoundFormatReader> reader = creator(stream))
            return reader;
        // A creator that refused but kept the stream leaves nothing to offer the rest.
        if (!stream)
            return nullptr;
        stream->Seek(static_cast<int32_t>(start), cStream::kSeekBegin);
    }
    return nullptr;
}
