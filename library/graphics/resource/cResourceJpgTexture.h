// The "jpg_texture" resource: a plain JPEG file, decoded by the JPEG reader. The pack stores it as it is.
#pragma once

#include "graphics/resource/cResourceITexture.h"

class cResourceJpgTexture : public cResourceITexture {
public:
    using cResourceITexture::cResourceITexture;
    static std::unique_ptr<cResource> Create(const std::string& name, const cResourceSource& source);

    bool Load() override;
    bool IsCompressible() override;
    std::string GetTypeName() override;
};

// Type "jpg_texture" with the extension "jpg".
void RegisterJpgTextureResources();
