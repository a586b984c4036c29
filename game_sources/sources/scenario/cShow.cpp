// The "show" command.
#include "sources/scenario/cShow.h"

#include "framework/cLog.h"
#include "scene/core/cGameObject.h"
#include "sources/framework/LocationLookups.h"
#include "sources/framework/cLocationForm.h"
#include "sources/framework/cObjectFader.h"
#include "sources/scenario/FadeItems.h"
#include "sources/scenario/ObjectCommandSupport.h"
#include "sources/scenario/ScriptValues.h"
#include "sources/scenario/cHintStep.h"

void cShow::Start() {
    cLocationForm* location = CommandLocation(this);
    for (const std::string& name : names) {
        std::string resolved;
        ResolveArgument(name, resolved, this);
        std::vector<cGameObject*> objects;
        FindObjectsByName(location, resolved, objects);
        if (objects.empty()) {
            if (!SetSavedObjectVisible(resolved, true))
                cLog::Instance()->Report(kLogError, ".\\sources\\scenario\\commands\\items\\cShow", 63,
                                         "Location '%s' error. Object '%s' not found\n",
                                         CommandLocationName(this).c_str(), resolved.c_str());
            continue;
        }
        cObjectFader* fader = location ? location->fader.get() : nullptr;
        for (cGameObject* object : objects) {
            if (fader && (fadeMode == 2 || fadeMode == 3)) {
                fader->Fade(object, true, fadeMode == 2 ? -1.0f : fadeDuration);
            } else if (fader && fader->HasFade(object)) {
                fader->CancelFade(object, true);
            } else {
                object->properties.active = true;
                const cColor& world = object->transform.worldColour;
                object->transform.SetLocalColour(cColor{world.r, world.g, world.b, 1.0f});
            }
        }
    }
}

int32_t cShow::Update() {
    return 1;
}

void cShow::LoadItem(const XmlNode& element) {
    ReadFadeItem(element, fadeMode, fadeDuration, names);
}

bool cShow::IsIdle() {
    cLocationForm* location = CommandLocation(this);
    for (const std::string& name : names) {
        std::string resolved;
        ResolveArgument(name, resolved, this);
        std::vector<cGameObject*> objects;
        FindObjectsByName(location, resolved, objects);
        for (cGameObject* object : objects)
            if (object->transform.worldColour.a + 0.0001f < 1.0f)
                return false;
    }
    return true;
}

const char* cShow::GetTag() const {
    return "show";
}

void cShow::CollectHintSteps(cHintStep& parentStep) {
    cCommand::CollectHintSteps(AddContextHintStep(parentStep, 7));
}

void cShow::Describe(std::string& text) {
    cCommand::Describe(text);
    DescribeNames(names, text);
}
