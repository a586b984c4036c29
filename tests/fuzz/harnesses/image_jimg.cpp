// Fuzz harness: "jimg" containers (a JPEG colour image and an alpha image), loaded as their texture resources.
#include "FuzzSupport.h"

#include "graphics/resource/cResourceJIMGTexture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InitDevice();
    cResourceJIMGTexture texture("fuzz", fuzz::SourceOf(data, size));
    texture.Load();
    texture.Unload();
    return 0;
}
