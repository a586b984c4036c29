// Fuzz harness: text XML documents, read as every XML file is and written back.
#include "FuzzSupport.h"

#include "framework/XmlDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Init();
    cMemoryStream stream = fuzz::StreamOf(data, size);
    XmlDocument document;
    if (document.Load(stream)) {
        cMemoryStream written;
        document.Save(written);
    }
    return 0;
}
