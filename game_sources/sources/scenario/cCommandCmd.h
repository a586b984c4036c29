// "command": one game-level action of a scenario (the panel, leaving the game, events, objects on the cursor,
// combining items), and hint entries that exist only for the hint solver.
#pragma once

#include "sources/scenario/cItemListCommand.h"

#include <string>

class cGameForm;
class cGameObject;

class cCommandCmd : public cCommand {
public:
    void Start() override;
    int32_t Update() override;
    // Each item replaces the action and its arguments; "hint", "stop_hint" and "cursor" set flags that stay.
    void LoadItem(const XmlNode& element) override;
    // "comics", "movie" and "ask_need_help" make their popups.
    void OnAttach() override;
    void OnDetach() override;
    // A "hint" with two or more arguments is skipped: it exists only for its hint step.
    int32_t Execute(cCommand*& running) override;
    // "ask_need_help" waits while its window is up.
    bool IsIdle() override;
    const char* GetTag() const override;
    void CollectHintSteps(cHintStep& parentStep) override;

    // An object named by "loc:", "gpanel:" or "inventory:" and a path (no prefix: the location); null when
    // missing or for another prefix.
    cGameObject* ResolveTarget(const std::string& text);

    cScriptItem item;
    bool hint = false;
    bool stopHint = false;
    bool cursorHint = false;
    std::string cursorTarget;
    int32_t hintKind = 8;
    // The comic page or effect form shown, until it is gone. Not saved: a wait restored without it shows it again.
    cGameForm* shownPopup = nullptr;
    // The need-help window while it is shown.
    cGameForm* needHelpWindow = nullptr;

    static constexpr const char* kNeedHelpName = "difficultyMenu";

private:
    // The action, or the empty text for a damaged item, which then acts as an unknown one.
    const std::string& Action() const;
};
