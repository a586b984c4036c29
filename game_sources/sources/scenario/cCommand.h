// The base of every scenario command: its result filter, children and flags, the execution state machine that
// scenario threads step, loading from XML and the persisted form of a tree's flags.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class XmlNode;
class Scenario;
class cHintStep;
class cLocationForm;
namespace plat {
class BinaryReader;
class BinaryWriter;
} // namespace plat

class cCommand {
public:
    cCommand();
    cCommand(const cCommand&) = delete;
    cCommand& operator=(const cCommand&) = delete;

    // Slot 0: the command's action when it is entered afresh.
    virtual void Start() = 0;
    // Slot 1: 0 running, 1 finished (children run), 2 not applicable (skipped), 3 finished without children.
    virtual int32_t Update() = 0;
    // Slot 2: each "item" child element while loading.
    virtual void LoadItem(const XmlNode& element);
    // Slot 3: just before one of the matching children is executed.
    virtual void OnBeforeChild();
    // Slots 4 and 5: the owning scenario was bound to or unbound from a location.
    virtual void OnAttach();
    virtual void OnDetach();
    // Slot 6: the execution state machine; running names the deepest running command.
    virtual int32_t Execute(cCommand*& running);
    // Slot 7: sets blocked here and up the ancestors.
    virtual void SetBlocked(bool value);
    // Slot 8: whether what the command started has ended; asks the parent by default.
    virtual bool IsIdle();
    // Slot 9: clears both flags here and up the ancestors.
    virtual void ResetFlags();
    // Slot 10: the tag the factory registers the class under.
    virtual const char* GetTag() const = 0;
    // Slot 11: destroys the children (without recursion, so any depth of nesting is safe).
    virtual ~cCommand();
    // Slot 12: the persisted record: tag, blocked, processing, then each child's record.
    virtual void Save(plat::BinaryWriter& writer);
    // Slot 13: "result", the "item" elements and the child commands of the element.
    virtual bool Load(const XmlNode& element);
    // Slot 14: reads back what Save wrote; false on a tag that differs or a record cut short.
    virtual bool LoadState(plat::BinaryReader& reader);
    // Slot 15: the command's hint steps, as sub-steps of the given step.
    virtual void CollectHintSteps(cHintStep& parentStep);
    // Slot 16: a one-line debug description.
    virtual void Describe(std::string& text);

    // One step of the tree below this command for the scenario thread being stepped: the command still running,
    // or the root of the thread's top frame when the tree is done.
    cCommand* Run();
    // Whether this command may run after its parent finished with that result.
    bool MatchesResult(const std::string& parentResult);
    void ParseResultFilter();
    void ResetFlagsDeep();
    void SetScope(Scenario* newScope);
    void AttachDeep(Scenario* newScope);
    void DetachDeep();
    void CollectProcessing(std::vector<cCommand*>& list);
    // The child indexes from the command up to, not including, the root.
    static void GetCommandPath(cCommand* command, std::vector<int32_t>& path);
    // The command the path leads to from the root; null when an index lies outside a child list.
    static cCommand* FindCommandByPath(cCommand* root, std::vector<int32_t> path);

    // The root of the command's tree (the state declaration).
    cCommand* GetRoot();
    // The location the owning scenario is bound to; null while the tree has no scope or the scope is unbound.
    cLocationForm* BoundLocation() const;

    std::string resultText;
    std::vector<std::string> resultFilter;
    std::string result;
    // The owning scenario: its scope name and the location it is bound to; null until the tree joins one.
    Scenario* scope = nullptr;
    std::vector<cCommand*> children;
    cCommand* parent = nullptr;
    int32_t lastStatus = 0;
    bool blocked = false;
    bool hintVisited = false;
    bool processing = false;

protected:
    // Walks the children after the command finished with 1: the first matching child that completes ends the
    // walk (3); 0 when one is now running; 2 when none completed.
    int32_t ExecuteChildren(cCommand*& running);
    // The default Execute, for overrides that fall back to it.
    int32_t ExecuteDefault(cCommand*& running);
    // Visits the command and its descendants in pre-order without recursion.
    static void ForEachInTree(cCommand* root, const std::function<void(cCommand*)>& visit);

private:
    // A literal filter has been split and needs no new split.
    bool filterParsed_ = false;
};
