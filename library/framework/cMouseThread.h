// The mouse reader: sleeps on the mouse device's notification and gathers movement and presses under the mouse
// lock, so that a press shorter than a frame still reaches the next frame.
#pragma once

#include "framework/cThread.h"
#include "framework/cWin32Event.h"
#include "platform/CriticalSection.h"
#include "platform/window/Mouse.h"

#include <atomic>
#include <cstdint>
#include <memory>

class cMouseThread : public cThread {
public:
    // `dataEvent` is the manager's: set after each notification handled. Neither is owned by the thread alone.
    cMouseThread(cWin32Event* dataEvent, std::shared_ptr<plat::MouseDevice> mouse);
    ~cMouseThread() override;

    void Wake() override;
    void OnExit() override {}
    // Waits up to 200 ms for the mouse; while the application is active and reading is not paused, reads the
    // mouse (when the cursor is over the client area) and signals the data event.
    bool Step() override;

    // Adds the device's movement to the accumulators and sets the sticky byte of every button that is down.
    void ReadMouse();
    // Over the client area: clears the sticky bytes and accumulators, then reads the mouse, so a held button
    // carries into the next frame.
    void ResetAndRead();
    // False while the application is inactive; true without the client-area check; else whether the cursor
    // lies in the window's client rectangle.
    bool IsCursorInClient() const;

    void SetPaused(bool paused) { paused_ = paused; }
    bool IsPaused() const { return paused_.load(); }
    void SetClientAreaCheck(bool check) { clientCheck_ = check; }

    plat::CriticalSection& GetLock() { return lock_; }
    const uint8_t* GetStickyButtons() const { return sticky_; }
    float GetAccumulatedX() const { return x_; }
    float GetAccumulatedY() const { return y_; }
    float GetAccumulatedWheel() const { return z_; }
    // Takes the accumulated movement out (the caller holds the lock).
    void TakeMovement(float& x, float& y, float& z);

private:
    cWin32Event notification_{false, true};
    cWin32Event* dataEvent_;
    std::shared_ptr<plat::MouseDevice> mouse_;
    uint8_t sticky_[4] = {};
    plat::CriticalSection lock_;
    float x_ = 0;
    float y_ = 0;
    float z_ = 0;
    std::atomic<bool> paused_{false};
    std::atomic<bool> clientCheck_{true};
};

// Reads a device state, re-acquiring after a failed read; gives up after five re-acquires.
template <class Device, class State> bool ReadDeviceState(Device& device, State& state) {
    if (device.GetState(state))
        return true;
    for (int retry = 0; retry < 5; ++retry) {
        if (device.Acquire() && device.GetState(state))
            return true;
    }
    return false;
}
