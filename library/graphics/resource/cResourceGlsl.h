// The "glsl" type: a placeholder that loads nothing; the files are typed and packed as they are.
#pragma once

#include "resource_man/cResource.h"

#include <memory>
#include <string>

class cResourceGlsl : public cResource {
public:
    using cResource::cResource;
    static std::unique_ptr<cResource> Create(const std::string& name, const cResourceSource& source);

    // Nothing is loaded or unloaded; both report success.
    bool Load() override { return true; }
    bool Unload() override { return true; }
    std::string GetTypeName() override { return "glsl"; }
};

// Type "glsl" with its extension.
void RegisterGlslResources();
