// The code machine of the lock room.
#include "sources/minigames/cCodeMachine.h"

#include "scene/core/cGameObject.h"
#include "sources/minigames/MinigameUtils.h"

void cCodeMachine::Init(cGameObject* machineObject) {
    machine = machineObject;
    // Index i pairs slot i with wheel i, so a battery in the second slot enables the second wheel.
    static const char* const kSlots[3] = {"slot_01", "slot_02", "slot_03"};
    static const char* const kWheels[3] = {"code_1", "code_2", "code_3"};
    for (int i = 0; i < 3; ++i) {
        // With no machine, each slot and each wheel stays null.
        slots[i].slot = machine ? machine->node.FindChild(kSlots[i]) : nullptr;
        wheels[i].Init(machine ? machine->node.FindChild(kWheels[i]) : nullptr);
    }
}

int cCodeMachine::FindEmptySlotUnderMouse() const {
    for (int i = 0; i < 3; ++i)
        if (slots[i].slot && !slots[i].batteryInserted && IsHitByPickRay(slots[i].slot))
            return i;
    return -1;
}

bool cCodeMachine::SetBattery() {
    // The sound plays even when no empty slot is hit and the battery is refused.
    PlaySoundOnce("mg_bataries");
    const int i = FindEmptySlotUnderMouse();
    if (i < 0)
        return false;
    slots[i].batteryInserted = true;
    // This is what lets the wheel turn; the wheels start disabled.
    wheels[i].enabled = true;
    slots[i].slot->animation.Play("set_battery");
    if (wheels[i].wheel)
        wheels[i].wheel->animation.Play("set_battery");
    return true;
}

void cCodeMachine::HandleInput(bool handled) {
    if (solved || !MouseWentDown(0))
        return;
    // The first wheel whose button is hit ends the loop even when it is still disabled, so one
    // click turns at most one wheel.
    for (cCodeWheel& wheel : wheels) {
        int delta = 0;
        if (IsHitByPickRay(wheel.down))
            delta = -1;
        else if (IsHitByPickRay(wheel.up))
            delta = 1;
        if (delta == 0)
            continue;
        if (wheel.enabled)
            wheel.Turn(delta);
        break;
    }
    // Checked on each click while unsolved, whether or not a wheel turned; solved then blocks any
    // further input.
    if (wheels[0].value == 4 && wheels[1].value == 2 && wheels[2].value == 3) {
        solved = true;
        if (machine && machine->GetParent())
            machine->GetParent()->animation.Play("show_seed");
        PlaySoundOnce("mg_zerno");
    }
    // The slot comment is shown only when no item took this click, so inserting a battery does not
    // also show it.
    if (!handled && FindEmptySlotUnderMouse() >= 0 && showComment)
        showComment("mini_slot");
}
