// The "isvisible" command.
#include "sources/scenario/cIsVisible.h"

#include "framework/XmlNode.h"
#include "sources/scenario/FadeItems.h"
#include "sources/scenario/ObjectCommandSupport.h"
#include "sources/scenario/ScriptValues.h"

// Stores "true" or "false" for the children's filters.
void cIsVisible::Start() {
    result = Evaluate() ? "true" : "false";
}

bool cIsVisible::Evaluate() {
    // Its line names the scenario's scope where "isenabled" names the location.
    return AreObjectsEnabled(this, names, true, ScopeNameOf(this),
                             {".\\sources\\scenario\\commands\\items\\cIsVisible", 36});
}

// Always 1: the check is done in Start.
int32_t cIsVisible::Update() {
    return 1;
}

void cIsVisible::LoadItem(const XmlNode& element) {
    names.push_back(GetXmlAttribute(&element, "name", std::string()));
}

const char* cIsVisible::GetTag() const {
    return "isvisible";
}

// Re-evaluated at hint time rather than taking the stored result.
void cIsVisible::CollectHintSteps(cHintStep& parentStep) {
    CollectChildrenByAnswer(this, Evaluate() ? "true" : "false", parentStep);
}

void cIsVisible::Describe(std::string& text) {
    cCommand::Describe(text);
    DescribeNames(names, text);
}
