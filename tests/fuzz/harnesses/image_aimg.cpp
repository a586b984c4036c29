// Fuzz harness: "aimg" containers (a colour image and an optional alpha image), as alpha textures load them.
#include "FuzzSupport.h"

#include "graphics/directx/cDirectXTexture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InitDevice();
    cMemoryStream stream = fuzz::StreamOf(data, size);
    cDirectXTexture::LoadAlphaImage(stream);
    return 0;
}
