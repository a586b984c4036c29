// What the object, animation and sound commands share: the location a command works on, showing, hiding,
// enabling and testing named objects (with the saved states of locations that are not open), effective
// visibility, and hint steps made from the click context.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class XmlNode;
class cCommand;
class cGameObject;
class cHintStep;
class cLocationForm;

// The location form the command's scenario is bound to; null while unbound.
cLocationForm* CommandLocation(const cCommand* command);
// The location's name, or empty without one.
std::string CommandLocationName(const cCommand* command);

// Where a command reports a name it could not find: its source file and line.
struct cNotFoundSite {
    const char* file;
    int32_t line;
};

// "show" and "hide": each name resolved through its "#" variable; a name without objects goes to the profile's
// saved state, and is reported when there is none. The fade mode is that of the command's first item.
void ShowObjects(cCommand* command, const std::vector<std::string>& names, bool show, int32_t fadeMode,
                 float fadeDuration, const cNotFoundSite& site);
// Whether every shown object is opaque (show), or every hidden one under a visible parent transparent (hide).
bool AreObjectsShown(cCommand* command, const std::vector<std::string>& names, bool show);
// "enable" and "disable": each name as written; a "button" also switches its enabled flag.
void EnableObjects(cCommand* command, const std::vector<std::string>& names, bool enable, const cNotFoundSite& site);
// "isenabled" and "isvisible": true unless a named object (or its saved state) is disabled / hidden. A name found
// nowhere counts as true and is reported under the cheat mode, with loggedLocation as the location.
bool AreObjectsEnabled(cCommand* command, const std::vector<std::string>& names, bool visibility,
                       const std::string& loggedLocation, const cNotFoundSite& site);

// Whether the object and each of its ancestors are active.
bool IsEffectivelyVisible(const cGameObject* object);
// Appends a step of the kind with the click context's target, item and position; returns it.
cHintStep& AddContextHintStep(cHintStep& parentStep, int kind);
// The children whose result filter holds the answer add their steps straight into the parent step.
void CollectChildrenByAnswer(cCommand* command, const std::string& answer, cHintStep& parentStep);
// The text of the attribute at that position of the element (0 first); false when it has fewer.
bool GetAttributeAt(const XmlNode& element, int index, std::string& value);
