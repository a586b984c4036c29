// The ordered list of sound decoders: each creator is offered a stream until one recognises it.
#pragma once

#include "framework/cSingletonInstance.h"
#include "framework/cStream.h"
#include "sound/cSoundFormatReader.h"

#include <memory>
#include <vector>

// Makes a reader that takes the stream over, or returns null and leaves the stream with the caller.
using cSoundReaderCreator = std::unique_ptr<cSoundFormatReader> (*)(std::unique_ptr<cStream>& stream);

class cSoundReaderRegistry : public cSingletonInstance<cSoundReaderRegistry> {
public:
    // Appends the creator unless it is already listed.
    void AddCreator(cSoundReaderCreator creator);
    // Asks every creator in order, putting the stream back where it was after each refusal. Null (and the
    // stream deleted) when none accepts it.
    std::unique_ptr<cSoundFormatReader> CreateReader(std::unique_ptr<cStream> stream);

private:
    std::vector<cSoundReaderCreator> creators_;
};
