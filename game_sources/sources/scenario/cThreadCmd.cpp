// The "thread" command.
#include "sources/scenario/cThreadCmd.h"

#include "framework/XmlNode.h"
#include "sources/scenario/Scenario.h"
#include "sources/scenario/cScenarioRunner.h"
#include "sources/scenario/cScenarioThread.h"

namespace {

// The answer of is_working; an unbound scenario has no threads, so nothing works in it.
std::string WorkingAnswer(const cThreadCmd* command) {
    // Without a scope or a runner the answer is "false".
    cScenarioRunner* runner = command->scope ? command->scope->GetRunner() : nullptr;
    // The answer is text, because the children's filters are compared with result as strings.
    return runner && runner->IsThreadWorking(command->threadName) ? "true" : "false";
}

} // namespace

void cThreadCmd::Start() {
    cScenarioRunner* runner = scope ? scope->GetRunner() : nullptr;
    // Kill mode with an empty thread name does nothing. Run mode does nothing here, because its
    // work is done in Execute.
    if (mode == kKill) {
        if (runner && !threadName.empty())
            runner->KillThread(threadName);
    } else if (mode == kIsWorking) {
        result = WorkingAnswer(this);
    }
}

int32_t cThreadCmd::Update() {
    return 1;
}

void cThreadCmd::LoadItem(const XmlNode& element) {
    const std::string name = GetXmlAttribute(&element, "name", std::string());
    // An unrecognised name leaves the mode unchanged. "arg" is read from every item, so the last
    // item's arg wins, or empty when it has none.
    if (name == "run")
        mode = kRun;
    else if (name == "kill")
        mode = kKill;
    else if (name == "is_working")
        mode = kIsWorking;
    threadName = GetXmlAttribute(&element, "arg", std::string());
}

int32_t cThreadCmd::Execute(cCommand*& running) {
    // Kill and is_working modes use the shared child loop.
    if (mode != kRun)
        return ExecuteDefault(running);
    // A blocked command that is not processing reports 2 and runs no child.
    if (blocked && !processing)
        return 2;
    cScenarioRunner* runner = scope ? scope->GetRunner() : nullptr;
    // stepping is the thread the runner is advancing now. It records this command as its owner.
    cScenarioThread* thread = runner ? runner->stepping : nullptr;
    if (thread)
        thread->owner = this;
    for (size_t i = 0; i < children.size(); ++i) {
        cCommand* child = children[i];
        // Children whose filter does not match result, or which are blocked, are skipped. Start
        // never sets result in run mode.
        if (!child->MatchesResult(result) || child->blocked)
            continue;
        OnBeforeChild();
        const int32_t status = child->Execute(running);
        // A child still running returns 0 at once, and the owner stays set for the thread's next
        // steps.
        if (status == 0)
            return 0;
        // The first child that reports 1 or 3 ends the loop with 3, and its later siblings do not
        // run.
        if (status == 1 || status == 3)
            return 3;
    }
    // The owner is cleared only when every child was skipped or returned 2. Example: two children
    // that both return 2 leave the owner cleared and the command returns 2.
    if (thread)
        thread->owner = nullptr;
    return 2;
}

const char* cThreadCmd::GetTag() const {
    return "thread";
}

void cThreadCmd::CollectHintSteps(cHintStep& parentStep) {
    if (mode != kIsWorking) {
        cCommand::CollectHintSteps(parentStep);
        return;
    }
    hintVisited = true;
    // The answer is computed now rather than taken from Start's result, so hints follow the
    // thread's current state.
    const std::string answer = WorkingAnswer(this);
    for (cCommand* child : children)
        if (child->MatchesResult(answer))
            child->CollectHintSteps(parentStep);
    hintVisited = false;
}
