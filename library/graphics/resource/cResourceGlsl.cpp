// The "glsl" placeholder type and its registration.
#include "graphics/resource/cResourceGlsl.h"

#include "resource_man/cResourceManager.h"

std::unique_ptr<cResource> cResourceGlsl::Create(const std::string& name, const cResourceSource& source) {
    return std::make_unique<cResourceGlsl>(name, source);
}

// The "glsl" type, with files of that extension mapped to it.
void RegisterGlslResources() {
    cResourceManager* manager = cResourceManager::Instance();
    manager->RegisterType("glsl", &cResourceGlsl::Create);
    manager->RegisterExtension("glsl", "glsl");
}
