// A spot shared by several characters: it shows one of them at a time, picked at random by their weights, and
// picks again when the shown one's animation has ended.
#pragma once

#include "scene/core/cGameObject.h"

#include <string>
#include <vector>

class cCharacter;
class cLocationForm;

class cCharacterSet : public cGameObject {
public:
    cCharacterSet(const std::string& name, cGameObject* parent);
    ~cCharacterSet() override;

    const char* GetTypeName() override;
    int Update(float dt) override;

    // Appends the character, hides it and moves it under the set.
    void AddCharacter(cCharacter* character);

    // Not owned: the characters are the set's children in the object tree.
    std::vector<cCharacter*> characters;
};

// The form's set of that name (its registry `characterSets`), made under the form when missing; the character
// joins it.
cCharacterSet* GetOrCreateCharacterSet(const std::string& setName, cLocationForm& form, cCharacter* character);
// low when high <= low, else low + Random() mod (high - low).
unsigned RandomInRange(unsigned high, unsigned low);
