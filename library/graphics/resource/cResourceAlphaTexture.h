// The "alpha_texture" resource: an "aimg" container, a colour image with a separate alpha image. The game cannot
// go on without one: a failed load is fatal.
#pragma once

#include "graphics/resource/cResourceITexture.h"

class cResourceAlphaTexture : public cResourceITexture {
public:
    using cResourceITexture::cResourceITexture;
    static std::unique_ptr<cResource> Create(const std::string& name, const cResourceSource& source);

    bool Load() override;
    std::string GetTypeName() override;
};

// Type "alpha_texture" with the extension "aimg".
void RegisterAlphaTextureResources();
