// Fuzz harness: fonts declared in XML ("font" resources of a declaration file).
#include "FuzzSupport.h"

#include "framework/XmlNode.h"
#include "graphics/text/cResourceFont.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Init();
    fuzz::ForEachDeclared(data, size, [](const XmlNode& element) {
        cResourceFont font(GetXmlAttribute(&element, "name", "fuzz"), cResourceSource());
        font.LoadFromXml(element);
    });
    return 0;
}
