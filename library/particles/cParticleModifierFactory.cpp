// The factory's table, generated over every (property, value source) pair of the modifier family.
#include "particles/cParticleModifierFactory.h"

#include "particles/cParticleModifierOf.h"

#include <utility>

namespace {

template <int P, int S> std::unique_ptr<cParticleModifier> CreateModifier(bool isAlternative) {
    return std::make_unique<cParticleModifierOf<P, S>>(isAlternative);
}

// Each number n in the sequence is one pair: its value source is n / 21 and its property is n %
// 21. For example, 30 gives source 1 (EmitterRange) and property 9 (EmissionRate).
template <int... Pairs>
void EnterCreators(std::map<int32_t, std::map<int32_t, cParticleModifierFactory::Creator>>& table,
                   std::integer_sequence<int, Pairs...>) {
    constexpr int kProperties = ParticleProperty::kCount;
    ((table[Pairs / kProperties][Pairs % kProperties] = &CreateModifier<Pairs % kProperties, Pairs / kProperties>),
     ...);
}

} // namespace

cParticleModifierFactory::cParticleModifierFactory() {
    // 21 properties × 9 sources gives 189 numbers, so the fold instantiates one creator for every
    // pair.
    EnterCreators(table_, std::make_integer_sequence<int, int{ParticleProperty::kCount} * int{ValueSource::kCount}>());
}

cParticleModifierFactory::~cParticleModifierFactory() {
    table_.clear();
}

// The lookup goes by source first and then by property, matching the table's nesting. A source or
// property outside the table gives null.
cParticleModifierFactory::Creator cParticleModifierFactory::GetCreator(int32_t property, int32_t source) const {
    const auto inner = table_.find(source);
    if (inner == table_.end())
        return nullptr;
    const auto creator = inner->second.find(property);
    return creator == inner->second.end() ? nullptr : creator->second;
}

std::unique_ptr<cParticleModifier> cParticleModifierFactory::Create(int32_t property, int32_t source,
                                                                    bool isAlternative) const {
    const Creator creator = GetCreator(property, source);
    return creator ? creator(isAlternative) : nullptr;
}
