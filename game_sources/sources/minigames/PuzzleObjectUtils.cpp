// Helpers of the puzzle objects.
#include "sources/minigames/PuzzleObjectUtils.h"

#include "scene/core/cGameObject.h"
#include "sources/framework/cGameProfile.h"
#include "sources/framework/cLocationForm.h"
#include "sources/framework/cLocationObject.h"

std::string* PuzzleVariable(const std::string& name) {
    // The pointer refers to the profile's own string, so writing through it changes the variable.
    // It is null only when no profile is current.
    return currentGameProfile ? &currentGameProfile->GetVariable(name) : nullptr;
}

std::string ReadPuzzleVariable(const std::string& name) {
    const std::string* value = PuzzleVariable(name);
    // A copy is returned, so later writes to the variable are not seen through it.
    return value ? *value : std::string();
}

void WritePuzzleVariable(const std::string& name, const std::string& value) {
    if (std::string* variable = PuzzleVariable(name))
        *variable = value;
}

std::string LocationVariableName(const cLocationObject* object, const char* suffix) {
    // The object must not be null. A location named "hall" with ".code_valid" gives
    // "hall.code_valid", the same name for every object in that location.
    std::string name = object->location ? object->location->name : std::string();
    return name + suffix;
}

bool IsLockSolved(const cLocationObject* object) {
    // Only the exact text "true" counts as solved.
    return ReadPuzzleVariable(LocationVariableName(object, ".code_valid")) == "true";
}

void MarkLockSolved(const cLocationObject* object) {
    WritePuzzleVariable(LocationVariableName(object, ".code_valid"), "true");
}

bool IsAnimatingOnEither(cGameObject* object) {
    return object && (object->animation.IsAnyPlaying() || object->modelAnimation.IsAnyPlaying());
}

cGameObject* FindDescendant(cGameObject* object, const std::string& name) {
    if (!object)
        return nullptr;
    // Pre-order: each child is checked, then its whole subtree, before the next sibling. So a
    // deeper match under an earlier child wins over a shallower one under a later child.
    for (cGameObject* child : object->node.children) {
        if (child->name == name)
            return child;
        if (cGameObject* found = FindDescendant(child, name))
            return found;
    }
    return nullptr;
}
