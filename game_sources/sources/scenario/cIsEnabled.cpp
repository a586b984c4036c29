// The "isenabled" command.
#include "sources/scenario/cIsEnabled.h"

#include "framework/XmlNode.h"
#include "framework/cLog.h"
#include "scene/core/cGameObject.h"
#include "scene/profiles/cProfileManager.h"
#include "sources/framework/cGameProfile.h"
#include "sources/scenario/FadeItems.h"
#include "sources/scenario/ObjectCommandSupport.h"
#include "sources/scenario/ScriptValues.h"

void cIsEnabled::Start() {
    result = Evaluate() ? "true" : "false";
}

bool cIsEnabled::Evaluate() {
    bool answer = true;
    for (const std::string& name : names) {
        cResolvedPath path;
        ResolveObjectPath(name, path, ScopeNameOf(this));
        if (path.object) {
            if (!IsClickEnabled(path.object))
                return false;
            continue;
        }
        cObjectState* state = nullptr;
        if (currentGameProfile) {
            auto record = currentGameProfile->records.find(path.scope);
            if (record != currentGameProfile->records.end())
                state = record->second.FindObjectState(path.name);
        }
        if (state) {
            answer = state->clickEnabled;
            if (!answer)
                return false;
        } else if (cProfileManager::Exists() && cProfileManager::Instance()->cheatMode) {
            cLog::Instance()->Report(kLogError, ".\\sources\\scenario\\commands\\items\\cIsEnabled", 35,
                                     "Location '%s' error. Object '%s' not found\n", CommandLocationName(this).c_str(),
                                     name.c_str());
        }
    }
    return answer;
}

int32_t cIsEnabled::Update() {
    return 1;
}

void cIsEnabled::LoadItem(const XmlNode& element) {
    names.push_back(GetXmlAttribute(&element, "name", std::string()));
}

const char* cIsEnabled::GetTag() const {
    return "isenabled";
}

void cIsEnabled::CollectHintSteps(cHintStep& parentStep) {
    CollectChildrenByAnswer(this, Evaluate() ? "true" : "false", parentStep);
}

void cIsEnabled::Describe(std::string& text) {
    cCommand::Describe(text);
    DescribeNames(names, text);
}
