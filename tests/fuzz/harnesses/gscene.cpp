// Fuzz harness: "gscene" mesh files, loaded into device buffers.
#include "FuzzSupport.h"

#include "graphics/resource/cResourceGScene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InitDevice();
    cResourceGScene scene("fuzz", fuzz::SourceOf(data, size));
    scene.Load();
    scene.Unload();
    return 0;
}
