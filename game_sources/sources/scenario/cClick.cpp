// The "click" command.
#include "sources/scenario/cClick.h"

#include "framework/XmlNode.h"
#include "scene/core/cGameObject.h"
#include "sources/framework/LocationLookups.h"
#include "sources/framework/cGameLogic.h"
#include "sources/framework/cGameProfile.h"
#include "sources/framework/cLocationForm.h"
#include "sources/panels/cGamePanel.h"
#include "sources/panels/cInventoryPanel.h"
#include "sources/scenario/Scenario.h"
#include "sources/scenario/ScriptValues.h"
#include "sources/scenario/cHintContext.h"
#include "sources/scenario/cHintStep.h"

namespace {

cGameLogic* LogicOf(const cCommand* command) {
    cLocationForm* location = command->scope ? command->scope->location : nullptr;
    return location ? location->logic.get() : nullptr;
}

// The item on the cursor; empty when none is held.
std::string HeldItem() {
    return gamePanel && gamePanel->inventoryPanel ? gamePanel->inventoryPanel->selectedItem : std::string();
}

} // namespace

void cClick::Start() {
    result.clear();
}

int32_t cClick::Update() {
    cGameLogic* logic = LogicOf(this);
    if (!logic || !logic->clickThisFrame)
        return 2;
    // A zoom click goes in with whatever item is held; with the hand empty it is a plain click, which a command
    // that wants an item must not take: that would use an item the player does not hold and hide the zoom from the
    // plain click after it.
    const std::string held = HeldItem();
    const bool zoomWithItem = logic->lensTarget && !held.empty();
    if (!zoomWithItem && held != requiredItem)
        return 2;
    result = logic->clickedName;
    return result.empty() ? 2 : 1;
}

void cClick::OnBeforeChild() {
    if (cGameLogic* logic = LogicOf(this))
        logic->clickTaken = true;
}

void cClick::SetBlocked(bool) {
}

const char* cClick::GetTag() const {
    return "click";
}

bool cClick::Load(const XmlNode& element) {
    requiredItem = GetXmlAttribute(&element, "name", std::string());
    hintSilent = !requiredItem.empty() && requiredItem[0] == '*';
    if (hintSilent)
        requiredItem.erase(0, 1);
    return cCommand::Load(element);
}

void cClick::CollectHintSteps(cHintStep& parentStep) {
    hintVisited = true;
    const cHintContext saved = hintContext;
    hintContext.itemName = requiredItem;
    cLocationForm* location = scope ? scope->location : nullptr;

    // One step per clickable target: the child's steps go below it (a hint-silent click adds none of its own and
    // puts them in the last step already there, or in the parent step when there is none).
    auto addStep = [&](cCommand* child, const std::string& target, const cVector3& position) {
        hintContext.targetName = target;
        hintContext.position = position;
        cHintStep* into = &parentStep;
        if (!hintSilent) {
            parentStep.subSteps.emplace_back(hintContext.itemName.empty() ? 1 : 0, target, position,
                                             hintContext.itemName);
            into = &parentStep.subSteps.back();
        } else if (!parentStep.subSteps.empty()) {
            into = &parentStep.subSteps.back();
        }
        const std::string itemName = hintContext.itemName;
        const cVector3 itemPosition = hintContext.position;
        child->CollectHintSteps(*into);
        hintContext.itemName = itemName;
        hintContext.position = itemPosition;
    };

    std::vector<cGameObject*> objects;
    for (size_t i = 0; i < children.size(); ++i) {
        cCommand* child = children[i];
        child->ParseResultFilter();
        const std::string target = child->resultFilter.empty() ? std::string() : child->resultFilter.front();
        cResolvedPath path;
        ResolveObjectPath(target, path, ScopeNameOf(this));
        // A close-up that is built but not open (closed, or never opened yet) is not found by the path, which looks
        // down the open chain only; its form is bound all the same, and what it shows is the truth, not a record
        // that may be older or missing.
        if (path.object || (location && path.scope == ScopeNameOf(this))) {
            if (!location)
                continue;
            objects.clear();
            FindObjectsByName(location, target, objects);
            // The visible flag first: it is cheaper than the property lookup.
            for (cGameObject* object : objects)
                if (object->IsActive() && IsClickEnabled(object))
                    addStep(child, target, object->transform.worldMatrix.GetTranslation());
            continue;
        }
        if (!currentGameProfile)
            continue;
        auto record = currentGameProfile->records.find(path.scope);
        if (record == currentGameProfile->records.end())
            continue;
        const cObjectState* state = record->second.FindObjectState(path.name);
        if (state && state->clickEnabled && state->visible)
            addStep(child, target, cVector3());
    }
    hintContext = saved;
    hintVisited = false;
}

void cClick::Describe(std::string& text) {
    cCommand::Describe(text);
    text += " " + requiredItem;
}
