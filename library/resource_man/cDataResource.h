// The "data" resource: the raw bytes of a file whose extension has no registered type, or of a resource whose
// type is unknown.
#pragma once

#include "framework/cMemoryStream.h"
#include "resource_man/cResource.h"

#include <memory>

class cDataResource : public cResource {
public:
    cDataResource(const std::string& name, const cResourceSource& source);
    static std::unique_ptr<cResource> Create(const std::string& name, const cResourceSource& source);

    // Fetches the bytes, rewound; false when they cannot be had.
    bool Load() override;
    // Empties the bytes.
    bool Unload() override;
    void AddToTable() override;
    void RemoveFromTable() override;
    std::string GetTypeName() override;

    // The bytes while the resource is referenced.
    cMemoryStream& GetStream() { return data_; }

private:
    cMemoryStream data_;
};
