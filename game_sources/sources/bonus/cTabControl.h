// A row of buttons of a form used as tabs: each button is paired with a page of the same window, one pair is
// active at a time, and a left click on another tab's button switches pages. Draws nothing itself.
#pragma once

#include "framework/cDelegate.h"
#include "framework/cSharedPtr.h"
#include "scene/objects/cGameGeometry.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class cGameForm;

class cTabControl : public cGameGeometry {
public:
    // Attaches itself to the parent at once; no tabs and none active.
    cTabControl(const std::string& name, cGameObject* parent);
    ~cTabControl() override;

    // Appends the pair; a missing button or page leaves the tab out, so later tabs take lower indices.
    void AddTab(cGameObject* button, cGameForm* page);
    // Shows (activate) or hides one tab's page and plays its button's animation; animated false lands both at
    // their end at once. -1 does nothing. Records nothing: callers set activeIndex.
    void SetActiveTab(int32_t index, bool activate, bool animated);
    // Selecting from code, as the owners do when they open: no sound and no callback.
    void SelectTab(int32_t index);
    // Switches to the first hit, enabled, inactive tab on the frame the left button goes down.
    bool OnInput() override;

    int32_t TabCount() const { return static_cast<int32_t>(tabs.size()); }
    cGameObject* GetButton(int32_t index) const;
    cGameForm* GetPage(int32_t index) const;

    // Neither owned: both belong to the owner's tree.
    std::vector<std::pair<cGameObject*, cGameForm*>> tabs;
    int32_t activeIndex = -1;
    // A "sound" resource played on a switch by click; empty plays nothing.
    std::string clickSound;
    // Invoked with the new index after a switch by click.
    cSharedPtr<cDelegate> onChange;
};
