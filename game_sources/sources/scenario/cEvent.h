// "event": runs its children once each time the named event has been fired on the location.
#pragma once

#include "sources/scenario/cCommand.h"

#include <string>

class cEvent : public cCommand {
public:
    void Start() override;
    // 2 until fired; then the fired flag of every event of the name is cleared and the children run.
    int32_t Update() override;
    void LoadItem(const XmlNode& element) override;
    // Listed with the location's game logic while the scenario is bound.
    void OnAttach() override;
    void OnDetach() override;
    const char* GetTag() const override;
    // The own "name", then the default loading.
    bool Load(const XmlNode& element) override;
    // The "exit" event leads nowhere a hint could show.
    void CollectHintSteps(cHintStep& parentStep) override;
    void Describe(std::string& text) override;

    std::string eventName;
    bool fired = false;
};
