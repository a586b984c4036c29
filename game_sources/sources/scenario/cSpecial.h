// One test or action on the location (variables, counters, clicks, the mouse, calls, forms), whose children run
// only when it succeeds.
#pragma once

#include "sources/scenario/cItemListCommand.h"

class cGameObject;

class cSpecial : public cCommand {
public:
    // Clears the result.
    void Start() override;
    int32_t Update() override;
    // Each item replaces the action and its arguments.
    void LoadItem(const XmlNode& element) override;
    void OnAttach() override;
    void OnDetach() override;
    // "call" runs the named state through the call path.
    int32_t Execute(cCommand*& running) override;
    // "run_form" waits while its form appears or is modal.
    bool IsIdle() override;
    const char* GetTag() const override;
    void CollectHintSteps(cHintStep& parentStep) override;

    // The application clock in seconds.
    static double Now();

    static constexpr const char* kMovieForm = "movie_form";

    cScriptItem item;
    // What Update returns; 2 until an action succeeds, so a command that never ran adds no hint steps.
    int32_t status = 2;
    cGameObject* mouseOverTarget = nullptr;
    float clickWindow = 0.0f;
    double lastClickTime = 0.0;
    int32_t clickCount = 0;
    bool mouseOver = false;
    int32_t clickTargetCount = 0;

private:
    // The action, or the empty text for a damaged item, which then acts as an unknown one.
    const std::string& Action() const;
    void UpdatePlayMovie();
    void UpdateClick();
    void UpdateMouseOver();
};
