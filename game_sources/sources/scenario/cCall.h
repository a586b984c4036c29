// "call": runs another state as a subroutine on the same thread and runs its children when that state is done.
#pragma once

#include "sources/scenario/cCommand.h"

#include <string>

class cCall : public cCommand {
public:
    // Clears the result.
    void Start() override;
    int32_t Update() override;
    // "name": the state to call; the last item wins.
    void LoadItem(const XmlNode& element) override;
    int32_t Execute(cCommand*& running) override;
    const char* GetTag() const override;
    // The called state's steps, in place of the children's.
    void CollectHintSteps(cHintStep& parentStep) override;

    // The call path of "call" and of special "call": calls the state on the stepped thread for the caller. 2
    // when it cannot (no stepped thread, an undeclared state, calls too deep; logged); the called state's status,
    // with completed set and its frame popped, when it completed at once; else 0, the caller processing and
    // holding its place in the calling frame.
    static int32_t CallStateFor(cCommand* caller, const std::string& stateName, cCommand*& running, bool& completed);
    // The called state's hint steps for the caller; a cycle of calls adds nothing more.
    static void CollectCalledSteps(cCommand* caller, const std::string& stateName, cHintStep& parentStep);

    std::string stateName;

    // The deepest call stack a thread may reach; a deeper call is a cycle of calls.
    static constexpr size_t kMaxFrames = 64;
};
