// The base of the texture resource types: one engine texture made from the resource's bytes on the first
// reference and deleted on the last release, entered in the process-wide texture table by name.
#pragma once

#include "graphics/directx/cDirectXTexture.h"
#include "resource_man/cResource.h"

#include <memory>
#include <string>

class cMemoryStream;

class cResourceITexture : public cResource {
public:
    cResourceITexture(const std::string& name, const cResourceSource& source);
    ~cResourceITexture() override;

    // Texture table entries.
    void AddToTable() override;
    void RemoveFromTable() override;
    // The name and, as the size, the texture's memory (0 while nothing is loaded).
    void GetInfo(cResourceInfo& info) override;
    std::string GetTypeName() override;
    // Deletes the texture.
    bool Unload() override;

    // The texture while the resource is loaded; it may hold no Direct3D texture when its load failed. Null while
    // the resource is not loaded.
    virtual cDirectXTexture* GetTexture();

protected:
    // Fetches the bytes; false (nothing else done) when they cannot be had.
    bool FetchBytes(cMemoryStream& bytes);
    // Takes the decoded texture (an empty one for none) in place of the previous one. True when it holds a
    // Direct3D texture; otherwise the caller logs the failure.
    bool TakeTexture(std::unique_ptr<cDirectXTexture> texture);

    std::unique_ptr<cDirectXTexture> texture_;
};
