// Fuzz harness: binary XML, the form "xml" resources take in packs.
#include "FuzzSupport.h"

#include "resource_man/cXmlResource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Init();
    cXmlResource resource("fuzz", fuzz::SourceOf(data, size));
    resource.Load();
    resource.Unload();
    return 0;
}
