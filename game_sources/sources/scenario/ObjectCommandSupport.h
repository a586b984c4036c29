// What the object, animation and sound commands share: the location a command works on, the saved object states
// of locations that are not open, effective visibility, and hint steps made from the click context.
#pragma once

#include <string>
#include <vector>

class XmlNode;
class cCommand;
class cGameObject;
class cHintStep;
class cLocationForm;
class cObjectState;

// The location form the command's scenario is bound to; null while unbound.
cLocationForm* CommandLocation(const cCommand* command);
// The location's name, or empty without one.
std::string CommandLocationName(const cCommand* command);
// The saved state of "location.object" in the current profile: only for a location that already has a record
// holding a state of that object; null otherwise.
cObjectState* FindSavedObjectState(const std::string& dottedName);
// Stores the visible (or click-enabled) flag in the saved state; false when there is none.
bool SetSavedObjectVisible(const std::string& dottedName, bool visible);
bool SetSavedObjectEnabled(const std::string& dottedName, bool enabled);
// A location not open: every saved animation state of that name in its record plays or stops (restarting from 0
// with restart) and runs forward or backward. False when the profile has no record of that location.
bool SetSavedAnimation(const std::string& location, const std::string& animation, bool playing, bool restart,
                       bool forward);
// Whether the object and each of its ancestors are active.
bool IsEffectivelyVisible(const cGameObject* object);
// Appends a step of the kind with the click context's target, item and position; returns it.
cHintStep& AddContextHintStep(cHintStep& parentStep, int kind);
// The children whose result filter holds the answer add their steps straight into the parent step.
void CollectChildrenByAnswer(cCommand* command, const std::string& answer, cHintStep& parentStep);
// The text of the attribute at that position of the element (0 first); false when it has fewer.
bool GetAttributeAt(const XmlNode& element, int index, std::string& value);
