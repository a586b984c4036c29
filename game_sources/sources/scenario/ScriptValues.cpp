// Script values: arguments, variables by scope and dotted object paths.
#include "sources/scenario/ScriptValues.h"

#include "sources/framework/LocationLookups.h"
#include "sources/framework/cGameProfile.h"
#include "sources/framework/cLocationForm.h"
#include "sources/framework/cSublocationList.h"
#include "sources/panels/cDiary.h"
#include "sources/panels/cGamePanel.h"
#include "sources/panels/cLocationsMap.h"
#include "sources/scenario/Scenario.h"
#include "sources/scenario/cCommand.h"

#include <string_view>

namespace {

// The text before the first "." and the text after it; without a ".", the whole text and nothing.
void SplitAtFirstDot(const std::string& path, std::string& first, std::string& rest) {
    // Example: "hall.door" gives "hall" and "door"; "door" gives "door" and an empty rest; ".door"
    // gives an empty first part.
    const size_t dot = path.find('.');
    if (dot == std::string::npos) {
        first = path;
        rest.clear();
    } else {
        first = path.substr(0, dot);
        rest = path.substr(dot + 1);
    }
}

// Null when there is no profile or the profile has no record for that scope. The pointer is into
// the profile's map, so it stays usable only while that entry is not erased.
cLocationRecord* FindRecord(const std::string& scope) {
    if (!currentGameProfile)
        return nullptr;
    auto found = currentGameProfile->records.find(scope);
    return found == currentGameProfile->records.end() ? nullptr : &found->second;
}

} // namespace

const std::string& ScopeNameOf(const cCommand* command) {
    // A static empty string lets a reference be returned for a null command or a command without a
    // scenario.
    static const std::string none;
    return command && command->scope ? command->scope->scopeName : none;
}

// Only the first character is checked, so "#" must lead: "a#b" is copied as it is, and "#" alone
// reads the variable named by the empty text.
void ResolveArgument(const std::string& text, std::string& value, cCommand* command) {
    if (!text.empty() && text[0] == '#')
        ReadVariable(command, text.substr(1), value);
    else
        value = text;
}

bool ReadVariable(cCommand* command, const std::string& reference, std::string& value) {
    if (!value.empty() && value[0] == '#')
        value.erase(0, 1);
    cResolvedPath path;
    // The path decides the record. With caller scope "kitchen", "health" names no form or record,
    // so it becomes variable "health" of "kitchen". If "hall" has a record, "hall.key" becomes
    // variable "key" of "hall".
    ResolveObjectPath(reference, path, ScopeNameOf(command));
    cLocationRecord* record = FindRecord(path.scope);
    if (!record)
        return false;
    value = record->variables[path.name];
    return true;
}

bool WriteVariable(cCommand* command, const std::string& reference, const std::string& value) {
    cResolvedPath path;
    ResolveObjectPath(reference, path, ScopeNameOf(command));
    cLocationRecord* record = FindRecord(path.scope);
    if (!record)
        return false;
    record->variables[path.name] = value;
    return true;
}

// The order of the tests matters: "gpanel" comes first, then the diary map's name, and only then
// locations. A location called "gpanel" could never be reached.
void ResolveObjectPath(const std::string& path, cResolvedPath& result, const std::string& callerScope) {
    SplitAtFirstDot(path, result.scope, result.name);
    // Cleared first, so a result struct that is reused keeps no object from an earlier lookup.
    result.object = nullptr;
    if (result.scope == "gpanel") {
        // Before the panel exists nothing of it can be named.
        result.object = gamePanel ? FindObjectByPath(result.name, gamePanel) : nullptr;
        return;
    }
    // The map's objects live in the diary, once it has its map page; before that the name is a location's.
    if (cGameObject* map = cDiary::instance ? cDiary::instance->locationsMap : nullptr;
        map && result.scope == map->name) {
        result.object = FindObjectByPath(result.name, map);
        return;
    }
    ResolveLocationPath(result, callerScope, path);
}

// Trace with scopeName "kitchen" and path "parent.door". In the first pass, kitchen's nearest
// "location_form" ancestor, say "house", becomes the scope and the rest becomes "door". In the
// next pass, "door" names no form or record, so the result is scope "house", name "door", looked
// up in house's form if that form is open.
void ResolveLocationPath(cResolvedPath& result, const std::string& scopeName, const std::string& path) {
    // "parent" steps are taken in a loop: each one strips a component, so the walk ends.
    std::string scope = scopeName;
    std::string rest = path;
    for (;;) {
        SplitAtFirstDot(rest, result.scope, result.name);
        result.object = nullptr;
        // A first part that names an open form or a record is the scope. Otherwise the whole
        // remaining text is a name inside the scope reached so far.
        if (result.scope != "parent") {
            if (cLocationForm* form = FindLocationFormByName(result.scope, currentLocationForm)) {
                result.object = FindObjectByDottedPath(form, result.name);
                return;
            }
            // The record's location is not open, so the scope and name stand for saved state and
            // the object stays null.
            if (FindRecord(result.scope))
                return;
            result.scope = scope;
            result.name = rest;
            if (cLocationForm* form = FindLocationFormByName(scope, currentLocationForm))
                result.object = FindObjectByDottedPath(form, rest);
            return;
        }
        if (cLocationForm* form = FindLocationFormByName(scope, currentLocationForm)) {
            cGameObject* up = form->GetParent();
            while (up && std::string_view(up->GetTypeName()) != "location_form")
                up = up->GetParent();
            // With no parent to step to, the result keeps the scope "parent" and a null object,
            // and no record matches it.
            if (!up)
                return;
            scope = up->name;
        } else if (cLocationRecord* record = FindRecord(scope)) {
            if (record->parentLocation.empty())
                return;
            scope = record->parentLocation;
        } else {
            return;
        }
        // result.name holds what followed "parent.", which becomes the text for the next pass.
        rest = result.name;
    }
}

cGameObject* FindObjectByPath(const std::string& path, cGameObject* root) {
    std::string first;
    std::string rest = path;
    cGameObject* object = root;
    for (;;) {
        if (!object)
            return nullptr;
        // Tested before the split, because the split overwrites rest. "a.b" finds child "a", then
        // child "b" of it, and returns.
        const bool last = rest.find('.') == std::string::npos;
        // rest is both the source and an output. This works because each assignment in the split
        // is built from a copy before rest is overwritten.
        SplitAtFirstDot(rest, first, rest);
        object = object->node.FindChild(first);
        if (last)
            return object;
    }
}

cLocationForm* FindLocationFormByName(const std::string& name, cLocationForm* root) {
    // Each form has at most one open sub-location, so the depth-first search is a walk down the chain.
    for (cLocationForm* form = root; form; form = form->sublocations ? form->sublocations->openSublocation : nullptr)
        if (form->name == name)
            return form;
    // Also reached when root is null or the chain of open sub-locations ends without a match.
    return nullptr;
}
