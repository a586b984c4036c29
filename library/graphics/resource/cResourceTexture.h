// The "texture" resource: an image file of any kind the D3DX stand-in reads, or a PVR or GIM file.
#pragma once

#include "graphics/resource/cResourceITexture.h"

class cResourceTexture : public cResourceITexture {
public:
    using cResourceITexture::cResourceITexture;
    static std::unique_ptr<cResource> Create(const std::string& name, const cResourceSource& source);

    bool Load() override;
    // JPEG and PNG files are compressed already; the pack stores them as they are.
    bool IsCompressible() override;
    std::string GetTypeName() override;
};

// Type "texture" with the extensions "gim", "gtf", "bmp", "png", "dds", "tga" and "pvr".
void RegisterTextureResources();
