// Shared helpers of the object, animation and sound commands.
#include "sources/scenario/ObjectCommandSupport.h"

#include "framework/XmlNode.h"
#include "scene/core/cGameObject.h"
#include "sources/framework/cGameProfile.h"
#include "sources/framework/cLocationForm.h"
#include "sources/scenario/Scenario.h"
#include "sources/scenario/cCommand.h"
#include "sources/scenario/cHintContext.h"
#include "sources/scenario/cHintStep.h"

cLocationForm* CommandLocation(const cCommand* command) {
    return command && command->scope ? command->scope->location : nullptr;
}

std::string CommandLocationName(const cCommand* command) {
    cLocationForm* location = CommandLocation(command);
    return location ? location->name : std::string();
}

cObjectState* FindSavedObjectState(const std::string& dottedName) {
    if (!currentGameProfile)
        return nullptr;
    const size_t dot = dottedName.find('.');
    if (dot == std::string::npos)
        return nullptr;
    auto record = currentGameProfile->records.find(dottedName.substr(0, dot));
    if (record == currentGameProfile->records.end())
        return nullptr;
    return record->second.FindObjectState(dottedName.substr(dot + 1));
}

bool SetSavedObjectVisible(const std::string& dottedName, bool visible) {
    cObjectState* state = FindSavedObjectState(dottedName);
    if (!state)
        return false;
    state->visible = visible;
    return true;
}

bool SetSavedObjectEnabled(const std::string& dottedName, bool enabled) {
    cObjectState* state = FindSavedObjectState(dottedName);
    if (!state)
        return false;
    state->clickEnabled = enabled;
    return true;
}

bool SetSavedAnimation(const std::string& location, const std::string& animation, bool playing, bool restart,
                       bool forward) {
    // The saved object states keep no animations yet: only whether the location has a record is known.
    (void)animation;
    (void)playing;
    (void)restart;
    (void)forward;
    return currentGameProfile && currentGameProfile->records.count(location) != 0;
}

bool IsEffectivelyVisible(const cGameObject* object) {
    for (const cGameObject* at = object; at; at = at->GetParent())
        if (!at->IsActive())
            return false;
    return true;
}

cHintStep& AddContextHintStep(cHintStep& parentStep, int kind) {
    parentStep.subSteps.emplace_back(kind, hintContext.targetName, hintContext.position, hintContext.itemName);
    return parentStep.subSteps.back();
}

void CollectChildrenByAnswer(cCommand* command, const std::string& answer, cHintStep& parentStep) {
    for (cCommand* child : command->children) {
        child->ParseResultFilter();
        if (child->resultFilter.empty())
            continue;
        if (child->MatchesResult(answer))
            child->CollectHintSteps(parentStep);
    }
}

bool GetAttributeAt(const XmlNode& element, int index, std::string& value) {
    const XmlNode* attribute = element.firstAttribute;
    for (int i = 0; attribute && i < index; ++i)
        attribute = attribute->next;
    if (!attribute)
        return false;
    value = std::string(attribute->text.view());
    return true;
}
