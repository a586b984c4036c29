// "thread": names the scenario thread that runs its children, kills named threads, or asks whether one works.
#pragma once

#include "sources/scenario/cCommand.h"

#include <string>

class cThreadCmd : public cCommand {
public:
    enum : int32_t { kRun = 0, kKill = 1, kIsWorking = 2 };

    void Start() override;
    int32_t Update() override;
    // "name": "run", "kill" or "is_working"; "arg": the thread name. The last item wins.
    void LoadItem(const XmlNode& element) override;
    // Run mode: the stepped thread takes this command as its owner while the children run.
    int32_t Execute(cCommand*& running) override;
    const char* GetTag() const override;
    // In is_working mode only the children that follow the current answer.
    void CollectHintSteps(cHintStep& parentStep) override;

    // Without a mode item the command runs its children.
    int32_t mode = kRun;
    std::string threadName;
};
