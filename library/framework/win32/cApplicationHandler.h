// What the message loop drives: one frame's update and drawing, idle turns while inactive, and the device test.
#pragma once

class cApplicationHandler {
public:
    // Whether a frame can be drawn.
    virtual bool IsDeviceReady() = 0;
    virtual ~cApplicationHandler();
    // One frame's update with the frame time in seconds; false ends the loop after this frame.
    virtual bool Update(float dt) = 0;
    // Each loop turn while the window is inactive.
    virtual void Idle();
    virtual void Render() = 0;
    // Never called by the loop; kept for handlers that fill it.
    virtual void Reserved();
};
