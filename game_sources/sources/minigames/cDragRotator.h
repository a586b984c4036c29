// A knob made of one scene object: clicks turn it a step at a time, or a drag makes it follow the mouse around its
// centre. The angle is shown by pausing the object's one-turn clip "move" at angle / 2 pi.
#pragma once

#include "framework/cVector3.h"
#include "resource_man/cResourceHandle.h"

#include <vector>

class cGameObject;

class cDragRotator {
public:
    // Reads this frame's mouse for the knob; owners of several knobs go through DispatchRotatorInput.
    void HandleInput();
    // Step mode: runs the angle towards its target. Drag mode: counts how long the angle has stood still, and between
    // drags takes the angle the knob is drawn at.
    void Advance(float dt);
    // The angle wrapped into [0, 2 pi), shown on the object's clip; the caller stores it where it wants it.
    float ApplyAngle(float angle);
    // Ends a drag from code: the angle reached is committed.
    void Release();
    // Dragging, or in step mode still running towards its target.
    bool IsBusy() const;
    // ApplyAngle, stored as both target and current angle.
    void SetAngle(float angle);
    // SetAngle from code over whatever the knob was doing: a drag under way ends without its release event.
    void PlaceAt(float angle);

    // Not owned: hit-tested, carries the "move" clip, receives "on_aquired" and "on_released".
    cGameObject* object = nullptr;
    cVector3 dragStart;
    float targetAngle = 0.0f;
    float currentAngle = 0.0f;
    float stepAngle = 0.0f;
    float speed = 0.0f;
    bool dragging = false;
    bool stepMode = false;
    cResourceHandle rotationSound;
    float stillTime = 0.0f;
    bool still = false;

private:
    void HandleStep();
    void HandleDrag();
    // The angle the knob is drawn at, read from where its "move" clip stands; false when it shows no such clip.
    bool ShownAngle(float& angle) const;
    // A knob in drag mode starts from where it is drawn: its location may have put its clip back from a saved game
    // (a dial, a clock hand) while the angles kept here started at 0, and a drag would then jump it by the
    // difference before it followed the pointer.
    void FollowShownAngle();
};

// x - 0.5 below zero, else x + 0.5, truncated towards zero.
float RoundHalfAwayFromZero(float x);

// Input for several knobs, so that at most one reacts: the first busy knob alone when one is busy, else each in
// order until one becomes busy.
void DispatchRotatorInput(std::vector<cDragRotator>& rotators);
