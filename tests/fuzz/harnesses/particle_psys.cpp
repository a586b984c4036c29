// Fuzz harness: "psys" particle descriptions.
#include "FuzzSupport.h"

#include "particles/cParticleDesc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Init();
    cMemoryStream stream = fuzz::StreamOf(data, size);
    cParticleDesc desc;
    // The result of Read is not checked; only what happens while the bytes are parsed matters.
    desc.Read(stream);
    return 0;
}
