// The lock room's code machine: three digit wheels that turn only once a battery sits in the slot of each, and
// that open the machine on the code 4-2-3.
#pragma once

#include "sources/minigames/cCodeWheel.h"

#include <functional>
#include <string>

class cGameObject;

class cCodeMachine {
public:
    struct cSlot {
        bool batteryInserted = false;
        cGameObject* slot = nullptr;
    };

    // Keeps the machine object and finds "slot_01".."slot_03" and the wheels "code_1".."code_3".
    void Init(cGameObject* machineObject);
    // A held battery applied: inserted into the first empty slot under the mouse; false when none is hit.
    bool SetBattery();
    // A frame's click on the wheels; handled tells whether the frame's click already applied an item.
    void HandleInput(bool handled);

    cGameObject* machine = nullptr;
    cSlot slots[3];
    bool solved = false;
    cCodeWheel wheels[3];
    // Shows one of the room's comments by dialogue name; the room supplies it.
    std::function<void(const std::string&)> showComment;

private:
    // The first slot without a battery that the pick ray hits, or -1.
    int FindEmptySlotUnderMouse() const;
};
