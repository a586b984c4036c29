// Shared helpers of the object, animation and sound commands.
#include "sources/scenario/ObjectCommandSupport.h"

#include "framework/XmlNode.h"
#include "framework/cLog.h"
#include "scene/core/cGameObject.h"
#include "scene/profiles/cProfileManager.h"
#include "sources/framework/LocationLookups.h"
#include "sources/framework/cGameProfile.h"
#include "sources/framework/cLocationForm.h"
#include "sources/framework/cObjectFader.h"
#include "sources/scenario/Scenario.h"
#include "sources/scenario/ScriptValues.h"
#include "sources/scenario/cCommand.h"
#include "sources/scenario/cHintContext.h"
#include "sources/scenario/cHintStep.h"
#include "sources/scenario/cResolvedPath.h"

#include <cstring>

namespace {

void ReportNotFound(const cNotFoundSite& site, const std::string& location, const std::string& name) {
    // Logs as coming from the command's source file and line given in site.
    cLog::Instance()->Report(kLogError, site.file, site.line, "Location '%s' error. Object '%s' not found\n",
                             location.c_str(), name.c_str());
}

// The objects "show" and "hide" act on for a name: its "#" variable resolved, then looked up in the location.
void CollectShownObjects(cCommand* command, const std::string& name, std::string& resolved,
                         std::vector<cGameObject*>& objects) {
    // resolved receives the name after substitution; the caller uses it for the profile fallback
    // and the report.
    ResolveArgument(name, resolved, command);
    FindObjectsByName(CommandLocation(command), resolved, objects);
}

// Shows or hides the object at once: its flag, and its own colour at the world colour with full or no alpha.
void SetShownAtOnce(cGameObject* object, bool show) {
    object->properties.active = show;
    const cColor& world = object->transform.worldColour;
    object->transform.SetLocalColour(cColor{world.r, world.g, world.b, show ? 1.0f : 0.0f});
}

} // namespace

cLocationForm* CommandLocation(const cCommand* command) {
    // Null when the command or its scope is null, or the scope has no location.
    return command && command->scope ? command->scope->location : nullptr;
}

std::string CommandLocationName(const cCommand* command) {
    cLocationForm* location = CommandLocation(command);
    return location ? location->name : std::string();
}

void ShowObjects(cCommand* command, const std::vector<std::string>& names, bool show, int32_t fadeMode,
                 float fadeDuration, const cNotFoundSite& site) {
    cLocationForm* location = CommandLocation(command);
    cObjectFader* fader = location ? location->fader.get() : nullptr;
    // Modes 2 and 3 fade, mode 2 passing -1 as the duration and mode 3 the item's duration; modes
    // 0 and 1 switch at once.
    const bool fade = fadeMode == 2 || fadeMode == 3;
    for (const std::string& name : names) {
        std::string resolved;
        std::vector<cGameObject*> objects;
        CollectShownObjects(command, name, resolved, objects);
        if (objects.empty()) {
            // A name not in the open location is set in the profile's saved state; it is reported
            // only when there is no profile or the profile does not take it.
            if (!currentGameProfile || !currentGameProfile->SetObjectVisible(resolved, show))
                ReportNotFound(site, CommandLocationName(command), resolved);
            continue;
        }
        // First case that holds: hiding under a hidden parent clears only the flag and leaves the
        // colour; a fade goes to the fader; a fade still running is cancelled towards the target;
        // otherwise the object switches at once. A root's null parent counts as visible.
        for (cGameObject* object : objects) {
            // Under a hidden parent nothing shows, so there is nothing to fade.
            if (!show && !IsEffectivelyVisible(object->GetParent()))
                object->properties.active = false;
            else if (fader && fade)
                fader->Fade(object, show, fadeMode == 2 ? -1.0f : fadeDuration);
            else if (fader && fader->HasFade(object))
                fader->CancelFade(object, show);
            else
                SetShownAtOnce(object, show);
        }
    }
}

bool AreObjectsShown(cCommand* command, const std::vector<std::string>& names, bool show) {
    for (const std::string& name : names) {
        std::string resolved;
        std::vector<cGameObject*> objects;
        CollectShownObjects(command, name, resolved, objects);
        for (cGameObject* object : objects) {
            const float alpha = object->transform.worldColour.a;
            // Show fails on any world alpha short of 1 by more than 0.0001, so 0.999 fails. Hide
            // fails on any object under a visible parent with alpha above 0.0001; objects under a
            // hidden parent pass. Names with no objects pass without a report.
            if (show ? alpha + 0.0001f < 1.0f : IsEffectivelyVisible(object->GetParent()) && alpha > 0.0001f)
                return false;
        }
    }
    return true;
}

void EnableObjects(cCommand* command, const std::vector<std::string>& names, bool enable, const cNotFoundSite& site) {
    for (const std::string& name : names) {
        // The name is taken as written: a leading "#" is part of the object's name here.
        std::vector<cGameObject*> objects;
        FindObjectsByName(CommandLocation(command), name, objects);
        // The profile's saved state gets the raw name; it is reported only when there is no
        // profile or the profile does not take it.
        if (objects.empty()) {
            if (!currentGameProfile || !currentGameProfile->SetObjectEnabled(name, enable))
                ReportNotFound(site, CommandLocationName(command), name);
            continue;
        }
        for (cGameObject* object : objects) {
            // Every object gets the "click_enable" property as text; only objects whose type name
            // is "button" also get the enabled flag.
            object->properties.SetProperty("click_enable", enable ? "true" : "false");
            if (std::strcmp(object->GetTypeName(), "button") == 0)
                object->properties.SetEnabled(enable);
        }
    }
}

bool AreObjectsEnabled(cCommand* command, const std::vector<std::string>& names, bool visibility,
                       const std::string& loggedLocation, const cNotFoundSite& site) {
    bool answer = true;
    for (const std::string& name : names) {
        cResolvedPath path;
        // The name is resolved against the command's scope into a live object, or else into a
        // scope and a name for the saved record.
        ResolveObjectPath(name, path, ScopeNameOf(command));
        if (path.object) {
            // The object's own flag: a hidden parent does not make it invisible here.
            if (!(visibility ? path.object->IsActive() : IsClickEnabled(path.object)))
                return false;
            continue;
        }
        // Without a live object the saved state in path.scope's record is asked; a missing record
        // or state leaves the name counted as true.
        cLocationRecord* record = currentGameProfile ? currentGameProfile->FindRecord(path.scope) : nullptr;
        if (const cObjectState* state = record ? record->FindObjectState(path.name) : nullptr) {
            answer = visibility ? state->visible : state->clickEnabled;
            if (!answer)
                return false;
        } else if (cProfileManager::Exists() && cProfileManager::Instance()->cheatMode) {
            ReportNotFound(site, loggedLocation, name);
        }
    }
    return answer;
}

bool IsEffectivelyVisible(const cGameObject* object) {
    // A null object counts as visible, which is what a root object's null parent gives the callers
    // above.
    for (const cGameObject* at = object; at; at = at->GetParent())
        if (!at->IsActive())
            return false;
    return true;
}

cHintStep& AddContextHintStep(cHintStep& parentStep, int kind) {
    // Takes the target, position and item from the global hintContext as they are at the moment of
    // the call.
    parentStep.subSteps.emplace_back(kind, hintContext.targetName, hintContext.position, hintContext.itemName);
    return parentStep.subSteps.back();
}

void CollectChildrenByAnswer(cCommand* command, const std::string& answer, cHintStep& parentStep) {
    for (cCommand* child : command->children) {
        // The filter is parsed on every call before testing; a child with an empty filter never
        // contributes.
        child->ParseResultFilter();
        if (child->resultFilter.empty())
            continue;
        if (child->MatchesResult(answer))
            child->CollectHintSteps(parentStep);
    }
}

bool GetAttributeAt(const XmlNode& element, int index, std::string& value) {
    const XmlNode* attribute = element.firstAttribute;
    // Walks the attribute list; a negative index leaves the first attribute.
    for (int i = 0; attribute && i < index; ++i)
        attribute = attribute->next;
    if (!attribute)
        return false;
    // The text is copied out of the attribute's view.
    value = std::string(attribute->text.view());
    return true;
}
