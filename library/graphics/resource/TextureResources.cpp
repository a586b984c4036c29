// Reloading of the texture resources.
#include "graphics/resource/TextureResources.h"

#include "resource_man/cResource.h"
#include "resource_man/cResourceManager.h"

void ReloadTextures() {
    for (const auto& [name, resource] : cResourceManager::GetTextureTable()) {
        const int references = resource->GetRefCount();
        if (references <= 0)
            continue;
        // The last release unloads; the first new reference loads again in the current alpha-image format.
        while (resource->Release() > 0) {
        }
        for (int i = 0; i < references; ++i)
            resource->AddRef();
    }
}
