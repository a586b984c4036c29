// The "sound" resource: a stream on the sound's bytes and the format reader that recognised them; nothing is
// decoded until a channel reads.
#pragma once

#include "resource_man/cResource.h"
#include "sound/cSoundFormatReader.h"

#include <memory>

class cSoundResource : public cResource {
public:
    cSoundResource(const std::string& name, const cResourceSource& source);
    ~cSoundResource() override;
    static std::unique_ptr<cResource> Create(const std::string& name, const cResourceSource& source);

    // A compressed pack entry is uncompressed into memory; anything else is read from its file or pack entry
    // as it plays. False when no reader accepts the bytes.
    bool Load() override;
    // Deletes the reader and its stream.
    bool Unload() override;
    void AddToTable() override;
    void RemoveFromTable() override;
    // Small sounds are compressed in packs (and uncompressed whole at load); large ones are stored to stream.
    bool IsCompressible() override;
    std::string GetTypeName() override;

    // The reader while the resource is loaded, or null. A movie answers with its own stream.
    virtual cSoundFormatReader* GetReader() const { return reader_.get(); }

private:
    std::unique_ptr<cSoundFormatReader> reader_;
};

// Registers the type "sound" with the extensions "vag", "wav" and "ogg", and the Ogg and WAV readers, in this
// order (Ogg Vorbis is tried first).
void RegisterSoundResources();
