// The placeholder "fx" type and its registration.
#include "graphics/resource/cResourceFxPlaceholder.h"

#include "resource_man/cResourceManager.h"

std::unique_ptr<cResource> cResourceFxPlaceholder::Create(const std::string& name, const cResourceSource& source) {
    return std::make_unique<cResourceFxPlaceholder>(name, source);
}

// Both "fx" and "fxo" files map to the "fx" type, which here is the placeholder.
void RegisterFxPlaceholderResources() {
    cResourceManager* manager = cResourceManager::Instance();
    manager->RegisterType("fx", &cResourceFxPlaceholder::Create);
    manager->RegisterExtension("fx", "fx");
    manager->RegisterExtension("fxo", "fx");
}
