// Script values: arguments that may name a variable, variables kept in the profile's records by scope, and
// dotted paths that name scene objects in the panel, an open location or the location around the current one.
#pragma once

#include "sources/scenario/cResolvedPath.h"

#include <string>

class cCommand;
class cGameObject;
class cLocationForm;

// A text beginning with "#" is replaced by the variable it names (left as the caller put it when the variable's
// scope has no record); any other text is copied.
void ResolveArgument(const std::string& text, std::string& value, cCommand* command);
// The variable's text; false, with value unchanged, when its scope has no record.
bool ReadVariable(cCommand* command, const std::string& reference, std::string& value);
// Sets the variable; false, writing nothing, when its scope has no record.
bool WriteVariable(cCommand* command, const std::string& reference, const std::string& value);
void ResolveObjectPath(const std::string& path, cResolvedPath& result, const std::string& callerScope);
void ResolveLocationPath(cResolvedPath& result, const std::string& scopeName, const std::string& path);
// The root's child named by the first dotted component, and so on down; null when one is missing.
cGameObject* FindObjectByPath(const std::string& path, cGameObject* root);
// The root or, depth first, one of the sub-locations open in it with that name; null when none.
cLocationForm* FindLocationFormByName(const std::string& name, cLocationForm* root);
// The scope name of the command's scenario; empty when it belongs to none.
const std::string& ScopeNameOf(const cCommand* command);
