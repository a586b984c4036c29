// "aimg" textures.
#include "graphics/resource/cResourceAlphaTexture.h"

#include "framework/cLog.h"
#include "framework/cMemoryStream.h"
#include "resource_man/cResourceManager.h"

std::unique_ptr<cResource> cResourceAlphaTexture::Create(const std::string& name, const cResourceSource& source) {
    return std::make_unique<cResourceAlphaTexture>(name, source);
}

// Returns false only when the bytes cannot be fetched. Empty bytes are logged but still passed to
// the decoder, and a decode that yields no Direct3D texture is logged as fatal, yet the load still
// reports true.
bool cResourceAlphaTexture::Load() {
    cMemoryStream bytes;
    if (!FetchBytes(bytes))
        return false;
    if (bytes.GetSize() == 0)
        KLOG(kLogError, "Texture ['%s' ] empty.\n", GetName().c_str());
    if (!TakeTexture(cDirectXTexture::LoadAlphaImage(bytes)))
        KLOG(kLogFatal, "Texture ['%s' ] empty.\n", GetName().c_str());
    return true;
}

std::string cResourceAlphaTexture::GetTypeName() {
    return "alpha_texture";
}

// "aimg" files become "alpha_texture" resources, which cResourceAlphaTexture::Create builds.
void RegisterAlphaTextureResources() {
    cResourceManager* manager = cResourceManager::Instance();
    manager->RegisterType("alpha_texture", &cResourceAlphaTexture::Create);
    manager->RegisterExtension("aimg", "alpha_texture");
}
