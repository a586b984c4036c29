// Mouse devices fed by the event pump: relative movement and wheel since the last read, and four buttons by
// their physical position (0 left, 1 right, 2 middle, 3 fourth). Each state change signals the device's
// notification event, so a reader thread can sleep until the mouse does something.
#pragma once

#include "platform/Event.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <thread>

namespace plat {

struct MouseState {
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0; // wheel, 120 per notch
    uint8_t buttons[4] = {};
};

// Fed by the event pump (or by tests); every live device receives them.
void FeedMouseMove(int dx, int dy);
void FeedMouseWheel(int dz);
void FeedMouseButton(int physicalButton, bool down);

class MouseDevice {
public:
    MouseDevice();
    ~MouseDevice();
    MouseDevice(const MouseDevice&) = delete;
    MouseDevice& operator=(const MouseDevice&) = delete;

    // Movement is gathered only while acquired.
    bool Acquire();
    void Unacquire();
    bool IsAcquired() const;
    // Movement since the previous read and the buttons (0x80 = down); false while not acquired.
    // A button pressed since this thread's previous read shows as down once even if it was released since:
    // events reach the device in batches, and a short click must not fall between two reads.
    bool GetState(MouseState& state);
    // The event is signalled after every change; null stops the signalling. Not owned.
    void SetEventNotification(Event* event);

    // Called by the feeds.
    void OnMove(int dx, int dy, int dz);
    void OnButton(int button, bool down);

private:
    mutable std::mutex mutex_;
    bool acquired_ = false;
    int32_t x_ = 0;
    int32_t y_ = 0;
    int32_t z_ = 0;
    uint8_t down_ = 0; // bit per button
    std::map<std::thread::id, uint8_t> pressedSinceRead_;
    uint8_t pressedSinceAnyRead_ = 0; // what a thread reading for the first time has missed
    Event* notification_ = nullptr;
};

} // namespace plat
