// The command base: execution state machine, result filters, loading, persisted flags and tree operations.
#include "sources/scenario/cCommand.h"

#include "framework/XmlNode.h"
#include "framework/cLog.h"
#include "platform/BinaryReader.h"
#include "platform/BinaryWriter.h"
#include "sources/framework/cGameLogic.h"
#include "sources/framework/cGameProfile.h"
#include "sources/framework/cLocationForm.h"
#include "sources/scenario/Scenario.h"
#include "sources/scenario/ScriptValues.h"
#include "sources/scenario/cClick.h"
#include "sources/scenario/cCommandFactory.h"
#include "sources/scenario/cHintStep.h"
#include "sources/scenario/cScenarioRunner.h"

#include <string_view>
#include <utility>

cCommand::cCommand() = default;

cCommand::~cCommand() {
    // Children are taken out before each is deleted, so a deep tree is freed by a loop, not by recursion.
    std::vector<cCommand*> pending = std::move(children);
    children.clear();
    while (!pending.empty()) {
        cCommand* command = pending.back();
        pending.pop_back();
        for (cCommand* child : command->children)
            pending.push_back(child);
        command->children.clear();
        delete command;
    }
}

void cCommand::LoadItem(const XmlNode&) {
}

void cCommand::OnBeforeChild() {
}

void cCommand::OnAttach() {
}

void cCommand::OnDetach() {
}

int32_t cCommand::Execute(cCommand*& running) {
    return ExecuteDefault(running);
}

// A command blocked but not processing returns 2 at once; one neither blocked nor processing is
// entered afresh with Start; one already processing only gets Update. So Start runs once per
// entry, and a restored processing flag resumes the wait without repeating the action.
int32_t cCommand::ExecuteDefault(cCommand*& running) {
    if (blocked && !processing)
        return 2;
    if (!blocked && !processing)
        Start();
    const int32_t r = Update();
    if (r == 0) {
        // Blocking climbs the ancestors through SetBlocked, so while this command waits,
        // ExecuteChildren passes over the blocked branch and a blocked ancestor that is not
        // processing answers 2 rather than starting again.
        SetBlocked(true);
        processing = true;
        running = this;
        return 0;
    }
    // Finished: running is set to this command even when its children then run, so a finished leaf
    // is still reported; with no children the result is 3, the same as a child walk that
    // completed.
    if (r == 1) {
        if (blocked)
            SetBlocked(false);
        processing = false;
        running = this;
        if (children.empty())
            return 3;
        return ExecuteChildren(running);
    }
    processing = false;
    return r;
}

int32_t cCommand::ExecuteChildren(cCommand*& running) {
    // Example: children A (filter "yes") and B (no filter) after this command finished with an
    // empty result: A is skipped and B executes; B's 2 lets the walk go on, its 0 returns 0, and
    // its 1 or 3 ends the walk with 3.
    int32_t status = 2;
    // Index walk: a child's step may not add or remove siblings, but the vector is read afresh each time.
    for (size_t i = 0; i < children.size(); ++i) {
        cCommand* child = children[i];
        if (child->blocked || !child->MatchesResult(result))
            continue;
        OnBeforeChild();
        const int32_t childStatus = child->Execute(running);
        if (childStatus == 0)
            return 0;
        if (childStatus == 1 || childStatus == 3)
            return 3;
    }
    return status;
}

void cCommand::SetBlocked(bool value) {
    // A loop up the ancestors; each ancestor's own SetBlocked decides whether the climb goes on.
    blocked = value;
    if (parent)
        parent->SetBlocked(value);
}

bool cCommand::IsIdle() {
    return parent ? parent->IsIdle() : true;
}

void cCommand::ResetFlags() {
    for (cCommand* command = this; command; command = command->parent) {
        command->blocked = false;
        command->processing = false;
    }
}

// Record layout, e.g. for tag "command": U32 7, the seven tag bytes, a blocked byte, a processing
// byte, then each child's record in child order; LoadState reads them back in exactly this order,
// so both trees must have the same shape.
void cCommand::Save(plat::BinaryWriter& writer) {
    const std::string tag = GetTag();
    writer.U32(static_cast<uint32_t>(tag.size()));
    writer.Text(tag);
    writer.U8(blocked ? 1 : 0);
    writer.U8(processing ? 1 : 0);
    for (cCommand* child : children)
        child->Save(writer);
}

// Elements named "item" go to LoadItem and produce no child; any other tag becomes a child through
// the factory, and an unknown tag is logged and skipped together with everything nested in it.
bool cCommand::Load(const XmlNode& element) {
    resultText = GetXmlAttribute(&element, "result", std::string());
    for (const XmlNode* child = element.firstChild; child; child = child->next) {
        const std::string tag(child->name.data(), child->name.size());
        if (tag == "item") {
            LoadItem(*child);
            continue;
        }
        cCommand* command = cCommandFactory::Instance()->Create(tag);
        if (!command) {
            KLOG(kLogWarning, "Scenario '%s': unknown command '%s' skipped",
                 cCommandFactory::Instance()->loadingScenario.c_str(), tag.c_str());
            continue;
        }
        // The child loads before its parent pointer is set, so during its own Load it has no
        // ancestors.
        command->Load(*child);
        command->parent = this;
        children.push_back(command);
    }
    return true;
}

// Flags are assigned node by node in pre-order, so a failure partway leaves the nodes read before
// it already updated.
bool cCommand::LoadState(plat::BinaryReader& reader) {
    const uint32_t length = reader.Count(1);
    const std::string tag = reader.Text(length);
    if (!reader.Ok() || tag != GetTag())
        return false;
    const uint8_t blockedByte = reader.U8();
    const uint8_t processingByte = reader.U8();
    if (!reader.Ok())
        return false;
    blocked = blockedByte != 0;
    processing = processingByte != 0;
    for (cCommand* child : children)
        if (!child->LoadState(reader))
            return false;
    return true;
}

// A leaf under a click that requires an item adds one kind-9 sub-step; only the nearest click
// ancestor counts, and one without an item adds nothing. hintVisited is true only while the walk
// below this command runs.
void cCommand::CollectHintSteps(cHintStep& parentStep) {
    hintVisited = true;
    for (cCommand* child : children)
        child->CollectHintSteps(parentStep);
    if (children.empty()) {
        for (cCommand* up = parent; up; up = up->parent) {
            if (std::string_view(up->GetTag()) != "click")
                continue;
            if (!static_cast<cClick*>(up)->requiredItem.empty())
                parentStep.subSteps.emplace_back(9, std::string(), cVector3(), std::string());
            break;
        }
    }
    hintVisited = false;
}

void cCommand::Describe(std::string& text) {
    ParseResultFilter();
    if (!resultFilter.empty())
        text += "result=" + resultFilter.front() + " ";
    text += GetTag();
    if (processing)
        text += " processing";
    if (blocked)
        text += " blocked";
}

// Every step resets global.sys_force_exit to "false" in the current profile. On 2 or 3 the tree is
// done and the thread goes back to the runner's state found under the empty name, or to this
// tree's root when there is no runner or no such state.
cCommand* cCommand::Run() {
    cCommand* running = nullptr;
    const int32_t status = Execute(running);
    lastStatus = status;
    if (!running)
        running = this;
    if (currentGameProfile)
        currentGameProfile->GetVariable("global.sys_force_exit") = "false";
    if (status == 3 || status == 2) {
        cScenarioRunner* runner = scope ? scope->GetRunner() : nullptr;
        cCommand* root = runner ? runner->FindState(std::string()) : nullptr;
        return root ? root : GetRoot();
    }
    return running;
}

// An empty filter matches only an empty parent result; e.g. filter "yes, no" matches "yes" or "no"
// but never the empty result.
bool cCommand::MatchesResult(const std::string& parentResult) {
    ParseResultFilter();
    if (parentResult.empty() && resultFilter.empty())
        return true;
    for (const std::string& token : resultFilter)
        if (token == parentResult)
            return true;
    return false;
}

void cCommand::ParseResultFilter() {
    // A literal filter never changes, so it is split once; one naming a variable follows the variable.
    const bool literal = resultText.empty() || resultText[0] != '#';
    if (literal && filterParsed_)
        return;
    resultFilter.clear();
    std::string text;
    ResolveArgument(resultText, text, this);
    size_t i = 0;
    // Commas and spaces both separate tokens and runs of them collapse: " a,,b " gives "a" and
    // "b".
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ',' || text[i] == ' '))
            ++i;
        const size_t start = i;
        while (i < text.size() && text[i] != ',' && text[i] != ' ')
            ++i;
        if (i > start)
            resultFilter.emplace_back(text, start, i - start);
    }
    // Only a literal filter is remembered as parsed; a '#' filter is split again on every call.
    filterParsed_ = literal;
}

void cCommand::ResetFlagsDeep() {
    ForEachInTree(this, [](cCommand* command) {
        command->blocked = false;
        command->processing = false;
    });
}

void cCommand::SetScope(Scenario* newScope) {
    ForEachInTree(this, [newScope](cCommand* command) { command->scope = newScope; });
}

void cCommand::AttachDeep(Scenario* newScope) {
    ForEachInTree(this, [newScope](cCommand* command) {
        command->scope = newScope;
        command->OnAttach();
    });
}

void cCommand::DetachDeep() {
    ForEachInTree(this, [](cCommand* command) { command->OnDetach(); });
}

void cCommand::CollectProcessing(std::vector<cCommand*>& list) {
    ForEachInTree(this, [&list](cCommand* command) {
        if (command->processing)
            list.push_back(command);
    });
}

// Indexes are pushed from the command upward, so the path is reversed: with root children [A, B]
// and B's children [C, D, E], E gives [2, 1]. A command missing from its parent's list yields -1.
void cCommand::GetCommandPath(cCommand* command, std::vector<int32_t>& path) {
    for (; command && command->parent; command = command->parent) {
        const std::vector<cCommand*>& siblings = command->parent->children;
        int32_t index = -1;
        for (size_t i = 0; i < siblings.size(); ++i)
            if (siblings[i] == command) {
                index = static_cast<int32_t>(i);
                break;
            }
        path.push_back(index);
    }
}

// The path is taken by value because it is consumed from the back: [2, 1] takes child 1 of the
// root, then child 2 of that. An empty path returns the root; a -1 entry returns null.
cCommand* cCommand::FindCommandByPath(cCommand* root, std::vector<int32_t> path) {
    cCommand* command = root;
    while (!path.empty()) {
        const int32_t index = path.back();
        path.pop_back();
        if (!command || index < 0 || static_cast<size_t>(index) >= command->children.size())
            return nullptr;
        command = command->children[index];
    }
    return command;
}

cCommand* cCommand::GetRoot() {
    cCommand* command = this;
    while (command->parent)
        command = command->parent;
    return command;
}

cLocationForm* cCommand::BoundLocation() const {
    return scope ? scope->location : nullptr;
}

void cCommand::ForEachInTree(cCommand* root, const std::function<void(cCommand*)>& visit) {
    // Pre-order through an explicit stack: trees may nest as deep as the XML reader allows.
    std::vector<cCommand*> pending{root};
    while (!pending.empty()) {
        cCommand* command = pending.back();
        pending.pop_back();
        visit(command);
        // Children are pushed in reverse so the first child is popped, and visited, first.
        for (auto child = command->children.rbegin(); child != command->children.rend(); ++child)
            pending.push_back(*child);
    }
}
