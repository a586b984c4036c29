// The "isvisible" command.
#include "sources/scenario/cIsVisible.h"

#include "framework/XmlNode.h"
#include "framework/cLog.h"
#include "scene/core/cGameObject.h"
#include "scene/profiles/cProfileManager.h"
#include "sources/framework/cGameProfile.h"
#include "sources/scenario/FadeItems.h"
#include "sources/scenario/ObjectCommandSupport.h"
#include "sources/scenario/ScriptValues.h"

void cIsVisible::Start() {
    result = Evaluate() ? "true" : "false";
}

bool cIsVisible::Evaluate() {
    bool answer = true;
    for (const std::string& name : names) {
        cResolvedPath path;
        ResolveObjectPath(name, path, ScopeNameOf(this));
        if (path.object) {
            if (!path.object->IsActive())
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
            answer = state->visible;
            if (!answer)
                return false;
        } else if (cProfileManager::Exists() && cProfileManager::Instance()->cheatMode) {
            cLog::Instance()->Report(kLogError, ".\\sources\\scenario\\commands\\items\\cIsVisible", 36,
                                     "Location '%s' error. Object '%s' not found\n", ScopeNameOf(this).c_str(),
                                     name.c_str());
        }
    }
    return answer;
}

int32_t cIsVisible::Update() {
    return 1;
}

void cIsVisible::LoadItem(const XmlNode& element) {
    names.push_back(GetXmlAttribute(&element, "name", std::string()));
}

const char* cIsVisible::GetTag() const {
    return "isvisible";
}

void cIsVisible::CollectHintSteps(cHintStep& parentStep) {
    CollectChildrenByAnswer(this, Evaluate() ? "true" : "false", parentStep);
}

void cIsVisible::Describe(std::string& text) {
    cCommand::Describe(text);
    DescribeNames(names, text);
}
