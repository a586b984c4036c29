// The "event" command.
#include "sources/scenario/cEvent.h"

#include "framework/XmlNode.h"
#include "sources/framework/cGameLogic.h"
#include "sources/framework/cLocationForm.h"
#include "sources/scenario/Scenario.h"

#include <algorithm>

namespace {

// Returns null when the command has no scope, or when the scope has no location.
cGameLogic* LogicOf(const cCommand* command) {
    cLocationForm* location = command->scope ? command->scope->location : nullptr;
    return location ? location->logic.get() : nullptr;
}

} // namespace

// Start does nothing; all the work waits in Update until the fired flag is set.
void cEvent::Start() {
}

// Update returns 2 while the event has not fired. After firing, it clears the logic's event of
// this name, resets its own flag and returns 1.
int32_t cEvent::Update() {
    if (!fired)
        return 2;
    if (cGameLogic* logic = LogicOf(this))
        logic->ResetEvent(eventName);
    fired = false;
    return 1;
}

void cEvent::LoadItem(const XmlNode&) {
}

// The find check keeps a repeated attach from listing the same command twice.
void cEvent::OnAttach() {
    cGameLogic* logic = LogicOf(this);
    if (logic && std::find(logic->events.begin(), logic->events.end(), this) == logic->events.end())
        logic->events.push_back(this);
}

// Removes every entry that points at this command, which leaves no stale pointer in the logic's
// list.
void cEvent::OnDetach() {
    if (cGameLogic* logic = LogicOf(this))
        logic->events.erase(std::remove(logic->events.begin(), logic->events.end(), this), logic->events.end());
}

const char* cEvent::GetTag() const {
    return "event";
}

// The event name comes from the element's own "name" attribute; LoadItem ignores items.
bool cEvent::Load(const XmlNode& element) {
    eventName = GetXmlAttribute(&element, "name", std::string());
    return cCommand::Load(element);
}

// The subtree under an "exit" event adds no hint steps.
void cEvent::CollectHintSteps(cHintStep& parentStep) {
    if (eventName == "exit")
        return;
    cCommand::CollectHintSteps(parentStep);
}

void cEvent::Describe(std::string& text) {
    cCommand::Describe(text);
    text += "(" + eventName + ")";
}
