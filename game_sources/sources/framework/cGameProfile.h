// The game's player profile: the engine profile plus the whole saved game (location, inventory, one record per
// location and variable scope, goals, tips, sounds, journal, hidden-object scenes and flags), saved as its body.
#pragma once

#include "scene/profiles/cProfile.h"
#include "sources/framework/cLocationRecord.h"
#include "sources/panels/cIspyScene.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class cGameObject;
class cLocationForm;
class cScenarioRunner;

class cGameProfile : public cProfile {
public:
    struct Item {
        std::string name;
        int32_t count = 0;
    };
    struct Goal {
        int32_t state = 0;
        std::string name;
        std::u16string text;
    };

    // A new game (Reset).
    cGameProfile();
    ~cGameProfile() override;

    // The engine's settings, then this profile becomes the current game profile and the main menu follows its
    // bonus-chapter mode.
    void ApplySettings() override;
    // Closes the open location (it stores itself here first), forgets the current game profile, writes the file.
    bool Save() override;
    void WriteBody(cStream& stream) override;
    // An empty stream reads nothing (the new game stays). Otherwise the engine body, then the game body; a count
    // or length running past the bytes left fails the load and changes nothing of the game part.
    bool ReadBody(cStream& stream) override;

    // The variable's text, created empty with its record when missing: "scope.name", or a bare name in the record
    // of the current location.
    std::string& GetVariable(const std::string& name);
    void Reset();
    // A count reaching exactly 0 removes the item; an item not held is added only for a positive delta, at the end,
    // or before the held item named by before (the strip shows the items in this order; an item that takes another's
    // place there takes it here too).
    void AddItemCount(const std::string& item, int32_t delta, const std::string& before = std::string());
    // An empty name is logged and ignored.
    void SetCurrentLocation(const std::string& location);

    // Object, colour, click and animation states of root's subtree, by dotted path below prefix.
    void SaveLocationObjects(const std::string& location, const std::string& prefix, cGameObject* root);
    bool RestoreLocationObjects(cLocationRecord& record, const std::string& prefix, cGameObject* root);

    // The location's clock, its open sub-location (unless it is leaving or the sub-location disappears) and its
    // parent into the record named after it, which then counts as stored.
    void StoreLocationState(cLocationForm* location);

    // The runner's threads into the location's record (created when missing), replacing what it held.
    void SaveScenarioThreads(const std::string& location, cScenarioRunner& runner);
    // False when the location has no stored record or its threads do not load.
    bool LoadScenarioThreads(const std::string& location, cScenarioRunner& runner);

    // "location.path" with an exact path; false when there is no such saved state.
    bool SetObjectVisible(const std::string& dotted, bool visible);
    bool SetObjectEnabled(const std::string& dotted, bool enabled);
    // Every saved object and model animation entry of that clip; false when the location has no record.
    bool SetObjectAnimPlaying(const std::string& location, const std::string& animation, bool playing, bool resetTime);
    // The direction of every saved object and model animation entry of that clip.
    void SetObjectAnimForward(const std::string& location, const std::string& animation, bool forward);

    // The record of a scope, or null; FindOrAddRecord creates it.
    cLocationRecord* FindRecord(const std::string& location);
    cLocationRecord& FindOrAddRecord(const std::string& location);

    std::string currentLocation;
    std::vector<Item> items;
    std::map<std::string, cLocationRecord> records;
    std::vector<Goal> goals;
    std::map<std::string, bool> shownTips;
    bool showTips = true;
    std::vector<std::string> persistentSounds;
    std::vector<std::string> journalTexts;
    std::vector<std::string> reservedStrings;
    std::vector<int32_t> reservedNumbers;
    std::vector<std::array<std::string, 3>> reservedTriples;
    std::vector<std::string> journalPages;
    int32_t morphingFound = 0;
    bool diaryOpen = false;
    bool noHelp = false;
    std::vector<std::string> cursorObjects;
    bool reservedFlag = false;
    float hintProgress = 1.0f;
    std::vector<cIspyScene> ispyScenes;
    bool gameFinished = false;
};

// The current game profile, null while none is active.
extern cGameProfile* currentGameProfile;

// The object's "click_enable" property is "true".
bool IsClickEnabled(cGameObject* object);
void SetClickEnabled(cGameObject* object, bool enabled);
