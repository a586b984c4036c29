// What every modifier with one kind of key shares: its curve and the reading, writing, older-layout merging and
// duration of that kind's key record.
#pragma once

#include "particles/cParticleCurve.h"
#include "particles/cParticleModifier.h"

template <class Key> class cKeyedParticleModifier : public cParticleModifier {
public:
    using cParticleModifier::cParticleModifier;

    bool Read(cStream& stream) override;
    bool Read(plat::BinaryReader& reader) override;
    void Write(cStream& stream) const override;
    bool MergeKeys(cStream& stream) override;
    float GetDuration() const override { return keys.GetDuration(); }

    cParticleCurve<Key> keys;
};

extern template class cKeyedParticleModifier<cScalarKey>;
extern template class cKeyedParticleModifier<cVectorKey>;
extern template class cKeyedParticleModifier<cColorKey>;
