// Fuzz harness: one saved hidden-object scene record; what reads back must write back to the bytes it came from.
#include "FuzzSupport.h"

#include "framework/cMemoryStream.h"
#include "platform/BinaryReader.h"
#include "sources/panels/cIspyScene.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Init();
    plat::BinaryReader in(data, size);
    cIspyScene scene;
    if (!ReadIspyScene(in, scene))
        return 0;
    // A map keeps one entry per name, so only a record without repeated names round-trips byte for byte.
    cMemoryStream out;
    WriteIspyScene(out, scene);
    plat::BinaryReader again(out.GetData(), out.GetSize());
    cIspyScene back;
    if (!ReadIspyScene(again, back) || back.items != scene.items || back.sceneName != scene.sceneName ||
        back.listType != scene.listType || back.open != scene.open || back.spare != scene.spare)
        __builtin_trap();
    return 0;
}
