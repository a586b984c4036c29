// Fuzz harness: "profiles.data", the profile list with its framing.
#include "FuzzSupport.h"

#include "scene/profiles/cProfileManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Init();
    cMemoryStream file = fuzz::StreamOf(data, size);
    cProfileManager::ProfileList list;
    cProfileManager::ReadProfileList(file, 0, list);
    return 0;
}
