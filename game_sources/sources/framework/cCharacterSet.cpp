// The character set's pick by weight and the sets' registry of a location form.
#include "sources/framework/cCharacterSet.h"

#include "framework/MathUtils.h"
#include "sources/framework/cCharacter.h"
#include "sources/framework/cLocationForm.h"

namespace {

const std::string kIdle = "idle";

} // namespace

cCharacterSet::cCharacterSet(const std::string& name, cGameObject* parent) : cGameObject(name, parent) {
}

cCharacterSet::~cCharacterSet() = default;

const char* cCharacterSet::GetTypeName() {
    return "character_set";
}

void cCharacterSet::AddCharacter(cCharacter* character) {
    characters.push_back(character);
    character->properties.active = false;
    character->node.SetParent(this, false);
}

int cCharacterSet::Update(float dt) {
    if (!characters.empty() && !modelAnimation.IsAnyPlaying()) {
        unsigned sum = 0;
        for (cCharacter* character : characters) {
            sum += static_cast<unsigned>(character->prob);
            character->properties.active = false;
        }
        // Each character draws anew, so later weights count less than their share: weights 1 and 3 show the second
        // about half of the time. That is how the sets have always picked.
        cCharacter* chosen = nullptr;
        for (cCharacter* character : characters) {
            const unsigned r = sum == 0 ? 0u : static_cast<unsigned>(Random()) % sum;
            if (r <= static_cast<unsigned>(character->prob)) {
                chosen = character;
                break;
            }
        }
        if (!chosen)
            chosen = characters.front();
        chosen->properties.active = true;
        chosen->modelAnimation.Play(kIdle);
    }
    return cGameObject::Update(dt);
}

cCharacterSet* GetOrCreateCharacterSet(const std::string& setName, cLocationForm& form, cCharacter* character) {
    cCharacterSet*& set = form.characterSets[setName];
    if (!set)
        set = new cCharacterSet(setName, &form);
    set->AddCharacter(character);
    return set;
}

unsigned RandomInRange(unsigned high, unsigned low) {
    if (high <= low)
        return low;
    return low + static_cast<unsigned>(Random()) % (high - low);
}
