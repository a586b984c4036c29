// JPEG textures.
#include "graphics/resource/cResourceJpgTexture.h"

#include "framework/cLog.h"
#include "framework/cMemoryStream.h"
#include "resource_man/cResourceManager.h"

// Factory for the resource manager: every call builds a fresh resource that keeps the given name
// and source.
std::unique_ptr<cResource> cResourceJpgTexture::Create(const std::string& name, const cResourceSource& source) {
    return std::make_unique<cResourceJpgTexture>(name, source);
}

// Reads the source into memory and decodes it with the JPEG loader, then gives the texture to
// TakeTexture. A failed fetch returns false quietly. A texture that TakeTexture rejects is logged
// with the resource name before false is returned.
bool cResourceJpgTexture::Load() {
    cMemoryStream bytes;
    if (!FetchBytes(bytes))
        return false;
    if (!TakeTexture(cDirectXTexture::LoadJpgTexture(bytes, true))) {
        KLOG(kLogError, "Texture ['%s'] loading failed.\n", GetName().c_str());
        return false;
    }
    return true;
}

bool cResourceJpgTexture::IsCompressible() {
    return false;
}

std::string cResourceJpgTexture::GetTypeName() {
    return "jpg_texture";
}

void RegisterJpgTextureResources() {
    cResourceManager* manager = cResourceManager::Instance();
    manager->RegisterType("jpg_texture", &cResourceJpgTexture::Create);
    // Files ending in "jpg" resolve to "jpg_texture", the name Create was registered under just
    // above.
    manager->RegisterExtension("jpg", "jpg_texture");
}
