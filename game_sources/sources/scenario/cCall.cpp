// The "call" command.
#include "sources/scenario/cCall.h"

#include "framework/XmlNode.h"
#include "framework/cLog.h"
#include "sources/scenario/Scenario.h"
#include "sources/scenario/cScenarioRunner.h"
#include "sources/scenario/cScenarioThread.h"

namespace {

// How many called states' hint collections are open: calls nested past the thread limit are a cycle.
size_t hintCallDepth = 0;

} // namespace

void cCall::Start() {
    result.clear();
}

int32_t cCall::Update() {
    return 1;
}

void cCall::LoadItem(const XmlNode& element) {
    stateName = GetXmlAttribute(&element, "name", std::string());
}

int32_t cCall::Execute(cCommand*& running) {
    if (processing)
        return ExecuteDefault(running);
    if (blocked)
        return 2;
    cScenarioRunner* runner = scope ? scope->GetRunner() : nullptr;
    cScenarioThread* thread = runner ? runner->stepping : nullptr;
    if (!thread)
        return 2;
    if (!scope->FindState(stateName)) {
        KLOG(kLogError, "Scenario '%s': call of unknown state '%s'", scope->name.c_str(), stateName.c_str());
        return 2;
    }
    if (thread->frames.size() >= kMaxFrames) {
        KLOG(kLogError, "Scenario '%s': call of state '%s' nested deeper than %zu frames", scope->name.c_str(),
             stateName.c_str(), kMaxFrames);
        return 2;
    }
    const size_t callerFrame = thread->frames.size() - 1;
    runner->CallState(stateName);
    cCommand* called = runner->FindState(std::string());
    const int32_t status = called->Execute(running);
    if (status != 0) {
        runner->PopFrame();
        return ExecuteDefault(running);
    }
    // The called state waits: this call holds its place in the caller's frame, and fresh threads pass it by.
    processing = true;
    SetBlocked(true);
    thread->frames[callerFrame].current = this;
    return 0;
}

const char* cCall::GetTag() const {
    return "call";
}

void cCall::CollectHintSteps(cHintStep& parentStep) {
    cStateDeclaration* called = scope ? scope->FindState(stateName) : nullptr;
    if (!called || called->hintVisited || hintCallDepth >= kMaxFrames)
        return;
    ++hintCallDepth;
    called->CollectHintSteps(parentStep);
    --hintCallDepth;
}
