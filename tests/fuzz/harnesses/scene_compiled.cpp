// Fuzz harness: compiled scenes, as packs carry "scene_resource" entries.
#include "FuzzSupport.h"

#include "scene/data/cSceneResource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Init();
    cSceneResource scene("fuzz", fuzz::SourceOf(data, size));
    scene.Load();
    scene.Unload();
    return 0;
}
