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

    std::string stateName;

    // The deepest call stack a thread may reach; a deeper call is a cycle of calls.
    static constexpr size_t kMaxFrames = 64;
};
