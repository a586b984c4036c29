// Fuzz harness: text tables in their binary form, as packs carry "text_resource" entries.
#include "FuzzSupport.h"

#include "resource_man/cTextResource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Init();
    cTextResource texts("fuzz", fuzz::SourceOf(data, size));
    texts.Load();
    texts.Unload();
    return 0;
}
