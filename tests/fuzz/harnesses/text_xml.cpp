// Fuzz harness: text tables in XML, both as "text_resource" declarations and as the game configuration's text
// groups.
#include "FuzzSupport.h"

#include "framework/XmlNode.h"
#include "resource_man/cResourceHandle.h"
#include "resource_man/cTextManager.h"
#include "resource_man/cTextResource.h"
#include "resource_man/cXmlResource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Init();
    fuzz::ForEachDeclared(data, size, [](const XmlNode& element) {
        cTextResource texts(GetXmlAttribute(&element, "name", "fuzz"), cResourceSource());
        texts.LoadFromXml(element);
    });
    cXmlResource config("game_config", fuzz::SourceOf(data, size, "game_config.xml"));
    cResourceHandle handle;
    handle.Set(&config);
    cTextManager::Instance()->LoadTexts(handle);
    handle.Release();
    return 0;
}
