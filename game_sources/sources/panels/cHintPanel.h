// The hint part of the in-game panel. Here: the calls the panel and the location make of it.
#pragma once

#include <string>

class cGamePanel;

class cHintPanel {
public:
    explicit cHintPanel(cGamePanel* owner) : owner(owner) {}

    void Update(float) {}
    // The item now on the cursor: an arrow pointing at it goes.
    void SetSelectedItem(const std::string&) {}
    void ClearHint() {}
    void ResetHint() {}

    cGamePanel* owner;
};
