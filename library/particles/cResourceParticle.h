// The "particle" resource: one particle description read from a "psys" file, found by name through the
// resource manager's particle table. The description stays in memory until the resource is destroyed.
#pragma once

#include "particles/cParticleDesc.h"
#include "resource_man/cResource.h"

#include <memory>
#include <string>

class cResourceParticle : public cResource {
public:
    using cResource::cResource;
    ~cResourceParticle() override;
    static std::unique_ptr<cResource> Create(const std::string& name, const cResourceSource& source);

    // Reads the description when the bytes can be fetched; a damaged file logs and leaves an empty description
    // (no clips, so an emitter built from it never plays).
    bool Load() override;
    // Keeps the description: emitters point into it.
    bool Unload() override { return true; }
    void AddToTable() override;
    void RemoveFromTable() override;
    std::string GetTypeName() override { return "particle"; }

    cParticleDesc& GetDesc() { return desc_; }

private:
    cParticleDesc desc_;
};

// Type "particle" with its extension "psys"; the graphics device calls it when it registers the renderer's types.
void RegisterParticleResources();
