// Image-file textures.
#include "graphics/resource/cResourceTexture.h"

#include "framework/cLog.h"
#include "framework/cMemoryStream.h"
#include "resource_man/cResourceManager.h"

std::unique_ptr<cResource> cResourceTexture::Create(const std::string& name, const cResourceSource& source) {
    return std::make_unique<cResourceTexture>(name, source);
}

// Whether the load counts as failed is decided only by TakeTexture, after LoadFromMemory has
// filled the new texture from the fetched bytes. The loader's own outcome is not read here.
bool cResourceTexture::Load() {
    cMemoryStream bytes;
    if (!FetchBytes(bytes))
        return false;
    auto texture = std::make_unique<cDirectXTexture>();
    texture->LoadFromMemory(bytes, 0, true);
    if (!TakeTexture(std::move(texture))) {
        KLOG(kLogError, "Texture ['%s'] loading failed.\n", GetName().c_str());
        return false;
    }
    return true;
}

bool cResourceTexture::IsCompressible() {
    // The test is on the end of the source path and is case-sensitive. "a.png" has 5 characters,
    // so its last 3 are compared with "png" and match, and the file is not compressible. "a.PNG"
    // does not match and counts as compressible.
    const std::string& path = GetSource().path;
    auto endsWith = [&](const char* tail) {
        const size_t n = std::char_traits<char>::length(tail);
        return path.size() >= n && path.compare(path.size() - n, n, tail) == 0;
    };
    return !endsWith("jpg") && !endsWith("png");
}

std::string cResourceTexture::GetTypeName() {
    return "texture";
}

void RegisterTextureResources() {
    cResourceManager* manager = cResourceManager::Instance();
    manager->RegisterType("texture", &cResourceTexture::Create);
    // Every listed extension maps to the single "texture" type.
    for (const char* extension : {"gim", "gtf", "bmp", "png", "dds", "tga", "pvr"})
        manager->RegisterExtension(extension, "texture");
}
