// The "fx" resource while shader effects are in use: the bytes of an effect file, turned into a shader effect on
// the first reference and dropped on the last release; found by name through the effect table.
#pragma once

#include "graphics/shader/cDirectXShaderEffect.h"
#include "resource_man/cResource.h"

#include <memory>
#include <string>

class cResourceHandle;

class cResourceFx : public cResource {
public:
    using cResource::cResource;
    ~cResourceFx() override;
    static std::unique_ptr<cResource> Create(const std::string& name, const cResourceSource& source);

    // Builds the effect from the source's bytes; when they cannot be fetched the effect held before stays. False
    // when there is no usable effect afterwards.
    bool Load() override;
    bool Unload() override;
    void AddToTable() override;
    void RemoveFromTable() override;
    std::string GetTypeName() override { return "fx"; }

    // The effect while the resource is referenced; null before the first reference and after the last release.
    cDirectXShaderEffect* GetEffect() const { return effect_.get(); }

private:
    std::unique_ptr<cDirectXShaderEffect> effect_;
};

// Type "fx" with the effect resource, in place of its placeholder; extension "fx" to "fx" again ("fxo" keeps its
// mapping). Must run before the sources holding effect files are added.
void RegisterFxResources();

// The effect of an "fx" resource handle (as AssignEffect fills it), or null.
cDirectXShaderEffect* GetShaderEffect(const cResourceHandle& handle);
