// Fuzz harness: fonts in their binary form, as packs carry them.
#include "FuzzSupport.h"

#include "graphics/text/cResourceFont.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Init();
    cResourceFont font("fuzz", fuzz::SourceOf(data, size));
    font.Load();
    font.Unload();
    return 0;
}
