// The "isenabled" command.
#include "sources/scenario/cIsEnabled.h"

#include "framework/XmlNode.h"
#include "sources/scenario/FadeItems.h"
#include "sources/scenario/ObjectCommandSupport.h"
#include "sources/scenario/ScriptValues.h"

// The answer is kept as the text "true" or "false", which the children match against.
void cIsEnabled::Start() {
    result = Evaluate() ? "true" : "false";
}

// The same check as "isvisible", but with false as the flag and the command's location name
// instead of the scope name.
bool cIsEnabled::Evaluate() {
    return AreObjectsEnabled(this, names, false, CommandLocationName(this),
                             {".\\sources\\scenario\\commands\\items\\cIsEnabled", 35});
}

// Always 1: all the work is in Start.
int32_t cIsEnabled::Update() {
    return 1;
}

void cIsEnabled::LoadItem(const XmlNode& element) {
    names.push_back(GetXmlAttribute(&element, "name", std::string()));
}

const char* cIsEnabled::GetTag() const {
    return "isenabled";
}

// Evaluated afresh for hints, so the steps follow the objects' current state rather than the
// result Start stored.
void cIsEnabled::CollectHintSteps(cHintStep& parentStep) {
    CollectChildrenByAnswer(this, Evaluate() ? "true" : "false", parentStep);
}

void cIsEnabled::Describe(std::string& text) {
    cCommand::Describe(text);
    DescribeNames(names, text);
}
