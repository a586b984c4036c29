// The diary's goals tab: the texts of the profile's goals, one per line, filled each time it shows.
#pragma once

#include "sources/framework/cGameWindow.h"

class cDiaryGoalsPage : public cGameWindow {
public:
    cDiaryGoalsPage(const std::string& name, cGameObject* parent);

    // Never restricts its children and fires nothing.
    bool OnInput() override { return false; }
    void Show() override;

    cGameObject* text = nullptr;
};
