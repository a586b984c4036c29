// The "ps3shader" placeholder type and its registration.
#include "graphics/resource/cResourcePs3Shader.h"

#include "resource_man/cResourceManager.h"

// Factory for the resource manager: each call makes a new resource bound to the given name and
// source.
std::unique_ptr<cResource> cResourcePs3Shader::Create(const std::string& name, const cResourceSource& source) {
    return std::make_unique<cResourcePs3Shader>(name, source);
}

void RegisterPs3ShaderResources() {
    cResourceManager* manager = cResourceManager::Instance();
    manager->RegisterType("ps3shader", &cResourcePs3Shader::Create);
    // The extension and the type share the one string "ps3shader".
    manager->RegisterExtension("ps3shader", "ps3shader");
}
