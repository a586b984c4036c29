// One digit wheel of the lock room's code machine: its up and down buttons, the text that shows the digit, and
// whether its battery is in.
#pragma once

#include <cstdint>

class cGameObject;

class cCodeWheel {
public:
    // Finds the wheel's children "up", "down" and "text"; missing ones stay null.
    void Init(cGameObject* wheelObject);
    // Adds the step (+1 or -1) with wrap-around, shows the digit and clicks.
    void Turn(int32_t delta);

    cGameObject* up = nullptr;
    cGameObject* down = nullptr;
    cGameObject* text = nullptr;
    cGameObject* wheel = nullptr;
    int32_t value = 0;
    bool enabled = false;
};
