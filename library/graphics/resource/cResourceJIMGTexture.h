// The "jimg_texture" resource: a "jimg" container, a colour JPEG with an alpha JPEG. The pack stores it as it is.
#pragma once

#include "graphics/resource/cResourceITexture.h"

class cResourceJIMGTexture : public cResourceITexture {
public:
    using cResourceITexture::cResourceITexture;
    static std::unique_ptr<cResource> Create(const std::string& name, const cResourceSource& source);

    bool Load() override;
    bool IsCompressible() override;
    std::string GetTypeName() override;
};

// Type "jimg_texture" with the extension "jimg".
void RegisterJimgTextureResources();
