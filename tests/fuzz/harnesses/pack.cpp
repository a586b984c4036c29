// Fuzz harness: packed resource files, opened as the resource manager opens a source, every entry fetched.
#include "FuzzSupport.h"

#include "resource_man/cResourcePack.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Init();
    const std::string path = fuzz::WriteScratchFile("fuzz.pack", data, size);
    cResourcePack pack(path);
    for (const auto& resource : pack.GetResources()) {
        cMemoryStream bytes;
        resource->GetSource().Fetch(bytes);
    }
    return 0;
}
