// The "fx" type while shader effects are not in use: it loads nothing and lives in the common table, so no effect
// is ever found by name and every user draws without one.
#pragma once

#include "resource_man/cResource.h"

#include <memory>
#include <string>

class cResourceFxPlaceholder : public cResource {
public:
    using cResource::cResource;
    static std::unique_ptr<cResource> Create(const std::string& name, const cResourceSource& source);

    // Nothing is loaded or unloaded; both report success.
    bool Load() override { return true; }
    bool Unload() override { return true; }
    std::string GetTypeName() override { return "fx"; }
};

// Type "fx" with this placeholder, extensions "fx" and "fxo" to "fx".
void RegisterFxPlaceholderResources();
