// The game's player profile: the engine profile plus the saved game, one record per location and variable scope.
#pragma once

#include "scene/profiles/cProfile.h"
#include "sources/framework/cLocationRecord.h"

#include <map>
#include <string>
#include <vector>

class cGameObject;

class cGameProfile : public cProfile {
public:
    cGameProfile();
    ~cGameProfile() override;

    // The variable's text: "scope.name", or a plain name of the current location; the record and the variable
    // are created empty when missing.
    std::string& GetVariable(const std::string& name);

    // One record per location name and per variable scope ("global", "gpanel", ...).
    std::map<std::string, cLocationRecord> records;
    // The main game has been played to its end.
    bool mainGameFinished = false;
    // The diary's pages and the journal's goal texts, in the order given, each once.
    std::vector<std::string> diaryPages;
    std::vector<std::string> goalTexts;
};

// The current game profile, null while none is active.
extern cGameProfile* currentGameProfile;

// Whether the object's "click_enable" property is "true".
bool IsClickEnabled(cGameObject* object);
