// Fuzz harness: the scene XML compiler, on "scene_resource" declarations.
#include "FuzzSupport.h"

#include "framework/XmlNode.h"
#include "scene/data/cSceneResource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Init();
    fuzz::ForEachDeclared(data, size, [](const XmlNode& element) {
        cSceneResource scene(GetXmlAttribute(&element, "name", "fuzz"), cResourceSource());
        scene.LoadFromXml(element);
    });
    return 0;
}
