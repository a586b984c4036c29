// Fuzz harness: JPEG image files, loaded as "texture" resources (the loader tries every format it knows).
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::LoadTextureResource(data, size);
    return 0;
}
