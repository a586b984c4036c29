// The "hide" command.
#include "sources/scenario/cHide.h"

#include "framework/cLog.h"
#include "scene/core/cGameObject.h"
#include "sources/framework/LocationLookups.h"
#include "sources/framework/cLocationForm.h"
#include "sources/framework/cObjectFader.h"
#include "sources/scenario/FadeItems.h"
#include "sources/scenario/ObjectCommandSupport.h"
#include "sources/scenario/ScriptValues.h"
#include "sources/scenario/cHintStep.h"

void cHide::Start() {
    cLocationForm* location = CommandLocation(this);
    for (const std::string& name : names) {
        std::string resolved;
        ResolveArgument(name, resolved, this);
        std::vector<cGameObject*> objects;
        FindObjectsByName(location, resolved, objects);
        if (objects.empty()) {
            if (!SetSavedObjectVisible(resolved, false))
                cLog::Instance()->Report(kLogError, ".\\sources\\scenario\\commands\\items\\cHide", 68,
                                         "Location '%s' error. Object '%s' not found\n",
                                         CommandLocationName(this).c_str(), resolved.c_str());
            continue;
        }
        cObjectFader* fader = location ? location->fader.get() : nullptr;
        for (cGameObject* object : objects) {
            // Under a hidden parent nothing shows, so there is nothing to fade.
            if (!IsEffectivelyVisible(object->GetParent())) {
                object->properties.active = false;
            } else if (fader && (fadeMode == 2 || fadeMode == 3)) {
                fader->Fade(object, false, fadeMode == 2 ? -1.0f : fadeDuration);
            } else if (fader && fader->HasFade(object)) {
                fader->CancelFade(object, false);
            } else {
                object->properties.active = false;
                const cColor& world = object->transform.worldColour;
                object->transform.SetLocalColour(cColor{world.r, world.g, world.b, 0.0f});
            }
        }
    }
}

int32_t cHide::Update() {
    return 1;
}

void cHide::LoadItem(const XmlNode& element) {
    ReadFadeItem(element, fadeMode, fadeDuration, names);
}

bool cHide::IsIdle() {
    if (fadeMode != 2 && fadeMode != 3)
        return true;
    cLocationForm* location = CommandLocation(this);
    for (const std::string& name : names) {
        std::string resolved;
        ResolveArgument(name, resolved, this);
        std::vector<cGameObject*> objects;
        FindObjectsByName(location, resolved, objects);
        for (cGameObject* object : objects)
            if (IsEffectivelyVisible(object->GetParent()) && object->transform.worldColour.a > 0.0001f)
                return false;
    }
    return true;
}

const char* cHide::GetTag() const {
    return "hide";
}

void cHide::CollectHintSteps(cHintStep& parentStep) {
    cCommand::CollectHintSteps(AddContextHintStep(parentStep, 7));
}

void cHide::Describe(std::string& text) {
    cCommand::Describe(text);
    DescribeNames(names, text);
}
