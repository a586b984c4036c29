// "jimg" textures.
#include "graphics/resource/cResourceJIMGTexture.h"

#include "framework/cLog.h"
#include "framework/cMemoryStream.h"
#include "resource_man/cResourceManager.h"

// Factory for the resource manager: every call builds a fresh resource that keeps the given name
// and source.
std::unique_ptr<cResource> cResourceJIMGTexture::Create(const std::string& name, const cResourceSource& source) {
    return std::make_unique<cResourceJIMGTexture>(name, source);
}

// Fetches the source bytes, decodes them as a jimg container and gives the result to TakeTexture.
// If fetching fails it returns false without logging; if TakeTexture refuses the decoded texture,
// an error naming the resource is logged.
bool cResourceJIMGTexture::Load() {
    cMemoryStream bytes;
    if (!FetchBytes(bytes))
        return false;
    if (!TakeTexture(cDirectXTexture::LoadJimgTexture(bytes, true))) {
        KLOG(kLogError, "Texture ['%s'] loading failed.\n", GetName().c_str());
        return false;
    }
    return true;
}

bool cResourceJIMGTexture::IsCompressible() {
    return false;
}

std::string cResourceJIMGTexture::GetTypeName() {
    return "jimg_texture";
}

void RegisterJimgTextureResources() {
    cResourceManager* manager = cResourceManager::Instance();
    manager->RegisterType("jimg_texture", &cResourceJIMGTexture::Create);
    // Files ending in "jimg" resolve to the type name registered on the line above, the same
    // string GetTypeName returns.
    manager->RegisterExtension("jimg", "jimg_texture");
}
