// Fuzz harness: "emitter" sets of emitter descriptions and their modifiers.
#include "FuzzSupport.h"

#include "particles/cEmitterSet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Init();
    cMemoryStream stream = fuzz::StreamOf(data, size);
    cEmitterSet set;
    set.Read(stream);
    return 0;
}
