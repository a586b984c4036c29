// Fuzz harness: "emitter" sets of emitter descriptions and their modifiers, each description then played by an
// emitter for a few seconds of updates (what a file asks of the emitters must stay bounded too).
#include "FuzzSupport.h"

#include "framework/cMatrix.h"
#include "particles/cBillboardFrame.h"
#include "particles/cEmitterSet.h"
#include "particles/cParticleSystemEmitter.h"

#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Init();
    cMemoryStream stream = fuzz::StreamOf(data, size);
    cEmitterSet set;
    if (!set.Read(stream))
        return 0;
    const cBillboardFrame frame{cMatrix()};
    std::vector<std::unique_ptr<cParticleSystemEmitter>> emitters;
    for (const auto& desc : set.descs)
        emitters.push_back(std::make_unique<cParticleSystemEmitter>(desc.get()));
    for (int tick = 0; tick < 20; ++tick)
        for (auto& emitter : emitters) {
            uint32_t counter = 0;
            emitter->Update(cVector3(), frame, 0.1f, counter, true, cColor{1.0f, 1.0f, 1.0f, 1.0f});
        }
    return 0;
}
