// Fuzz harness: the effect descriptions of "effects_desc", read into a table and each effect spawned once.
#include "FuzzSupport.h"

#include "framework/XmlDocument.h"
#include "particles/cParticleEmitter.h"
#include "sources/framework/cEffectsDesc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Init();
    cMemoryStream stream = fuzz::StreamOf(data, size);
    XmlDocument document;
    if (!document.Load(stream))
        return 0;
    cEffectsDesc effects(nullptr);
    effects.Read(document.GetRoot());
    for (const auto& entry : effects.effects)
        effects.Spawn(entry.first, 1.0f, 2.0f, 3.0f);
    return 0;
}
