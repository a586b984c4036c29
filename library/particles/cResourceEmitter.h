// The "emitter" resource: an emitter set read from an "emitter" file, found by name through the resource
// manager's emitter table. Particle systems point into the set, so it lives while the resource is loaded.
#pragma once

#include "particles/cEmitterSet.h"
#include "resource_man/cResource.h"

#include <memory>
#include <string>

class cStream;

class cResourceEmitter : public cResource {
public:
    using cResource::cResource;
    ~cResourceEmitter() override;
    static std::unique_ptr<cResource> Create(const std::string& name, const cResourceSource& source);

    // Replaces the set by the file's content when the bytes can be fetched; a damaged file logs and leaves the
    // resource without a set.
    bool Load() override;
    // Deletes the set.
    bool Unload() override;
    void AddToTable() override;
    void RemoveFromTable() override;
    std::string GetTypeName() override { return "emitter"; }

    // Reads the set from the stream and binds its texture by name.
    static bool ReadEmitters(cEmitterSet& set, cStream& stream);

    // The set, or null before a successful load.
    cEmitterSet* GetEmitterSet() const { return set_.get(); }

private:
    std::unique_ptr<cEmitterSet> set_;
};

// Type "emitter" with its extension "emitter"; the graphics device calls it when it registers the renderer's
// types.
void RegisterEmitterResources();
