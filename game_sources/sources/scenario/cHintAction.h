// One action the hint solver can propose: open a sub-location, search a hidden-object scene, go to another
// location, click a target (with an item), or wait for something in progress.
#pragma once

#include <cstdint>
#include <string>

class cHintAction {
public:
    // 2 sub-location, 3 hidden-object scene, 5 other location, 9 click the target, 10 something in progress.
    int32_t kind = 0;
    std::string target;
    // The inventory item to use on the target; empty for a plain click.
    std::string item;
    // The sub-location (kind 2) or location (kind 5) the action leads to.
    std::string destination;
    // The direction cursor of a kind-5 action.
    std::string direction;
};

// Copies the kind and the four texts.
void CopyHintAction(const cHintAction& from, cHintAction& to);
