// Fuzz harness: a ".profile" file, its framing checked, then the body read.
#include "FuzzSupport.h"

#include "scene/profiles/CheckedFile.h"
#include "scene/profiles/cProfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Init();
    cMemoryStream file = fuzz::StreamOf(data, size);
    cMemoryStream payload;
    if (!ReadChecked(file, payload))
        return 0;
    cProfile profile;
    profile.ReadBody(payload);
    return 0;
}
