// What the puzzle objects placed in locations share: the profile's script variables, the lock's solved flag kept
// under its location's name, and clip numbers read from clip names.
#pragma once

#include <string>

class cGameObject;
class cLocationObject;

// The current profile's variable ("scope.name"), created empty when missing; null without a profile.
std::string* PuzzleVariable(const std::string& name);
// The variable's text; empty without a profile.
std::string ReadPuzzleVariable(const std::string& name);
void WritePuzzleVariable(const std::string& name, const std::string& value);
// The name of the object's location followed by the suffix (".code", ".code_valid"); the suffix alone without a
// location.
std::string LocationVariableName(const cLocationObject* object, const char* suffix);
// The location's ".code_valid" variable is "true".
bool IsLockSolved(const cLocationObject* object);
void MarkLockSolved(const cLocationObject* object);
// The object's animation component plays some clip, or its model animation component does.
bool IsAnimatingOnEither(cGameObject* object);
// The first object of that name below the object, depth first; null when none.
cGameObject* FindDescendant(cGameObject* object, const std::string& name);
