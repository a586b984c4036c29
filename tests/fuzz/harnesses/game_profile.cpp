// Fuzz harness: the game profile's body (the engine's part, then the saved game), read from the bytes as they are.
#include "FuzzSupport.h"

#include "sources/framework/cGameProfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Init();
    cMemoryStream body = fuzz::StreamOf(data, size);
    cGameProfile profile;
    profile.ReadBody(body);
    return 0;
}
