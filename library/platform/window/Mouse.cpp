/*
 * Passes the pump's mouse events to every live MouseDevice. A global registry holds the device
 * list and the system's button bits. Each device adds itself in its constructor and removes itself
 * in its destructor, under the registry mutex. The feeds hold that lock while calling OnMove and
 * OnButton, which take the device's own lock, so locks are always taken registry first, then
 * device. A device gathers movement and press bits only while acquired, and GetState hands them
 * out and clears them for each reading thread.
 */
#include "platform/window/Mouse.h"

#include "platform/window/Keyboard.h"

#include <algorithm>
#include <vector>

namespace plat {

namespace {

struct Devices {
    std::mutex mutex;
    std::vector<MouseDevice*> list;
    uint8_t down = 0; // the system's buttons, so a device made while a button is held knows it
};

Devices& GetDevices() {
    static Devices* devices = new Devices;
    return *devices;
}

} // namespace

void FeedMouseMove(int dx, int dy) {
    Devices& d = GetDevices();
    std::lock_guard lock(d.mutex);
    for (MouseDevice* device : d.list)
        device->OnMove(dx, dy, 0);
}

void FeedMouseWheel(int dz) {
    Devices& d = GetDevices();
    std::lock_guard lock(d.mutex);
    for (MouseDevice* device : d.list)
        device->OnMove(0, 0, dz);
}

void FeedMouseButton(int physicalButton, bool down) {
    // Only the four physical buttons that MouseState has slots for are accepted.
    if (physicalButton < 0 || physicalButton > 3)
        return;
    Devices& d = GetDevices();
    std::lock_guard lock(d.mutex);
    const auto bit = static_cast<uint8_t>(1u << physicalButton);
    d.down = down ? (d.down | bit) : (d.down & ~bit);
    for (MouseDevice* device : d.list)
        device->OnButton(physicalButton, down);
}

MouseDevice::MouseDevice() {
    Devices& d = GetDevices();
    std::lock_guard lock(d.mutex);
    // A new device starts with the buttons already held, so its first read shows them down.
    down_ = d.down;
    d.list.push_back(this);
}

MouseDevice::~MouseDevice() {
    Devices& d = GetDevices();
    std::lock_guard lock(d.mutex);
    d.list.erase(std::remove(d.list.begin(), d.list.end(), this), d.list.end());
}

bool MouseDevice::Acquire() {
    std::lock_guard lock(mutex_);
    acquired_ = !InputAcquireFails();
    return acquired_;
}

void MouseDevice::Unacquire() {
    std::lock_guard lock(mutex_);
    acquired_ = false;
    // Movement gathered before unacquiring is discarded rather than returned later.
    x_ = y_ = z_ = 0;
}

bool MouseDevice::IsAcquired() const {
    std::lock_guard lock(mutex_);
    return acquired_;
}

bool MouseDevice::GetState(MouseState& state) {
    std::lock_guard lock(mutex_);
    if (!acquired_)
        return false;
    state.x = x_;
    state.y = y_;
    state.z = z_;
    x_ = y_ = z_ = 0;
    // A thread's first read starts from pressedSinceAnyRead_, the presses since any thread last
    // read. Threads that already have an entry got each press added in OnButton.
    uint8_t& pressed = pressedSinceRead_.try_emplace(std::this_thread::get_id(), pressedSinceAnyRead_).first->second;
    pressedSinceAnyRead_ = 0;
    for (int i = 0; i < 4; ++i)
        state.buttons[i] = ((down_ | pressed) & (1u << i)) ? 0x80 : 0;
    pressed = 0;
    return true;
}

void MouseDevice::SetEventNotification(Event* event) {
    std::lock_guard lock(mutex_);
    notification_ = event;
}

void MouseDevice::OnMove(int dx, int dy, int dz) {
    std::lock_guard lock(mutex_);
    if (!acquired_)
        return;
    x_ += dx;
    y_ += dy;
    z_ += dz;
    if (notification_)
        notification_->Set();
}

void MouseDevice::OnButton(int button, bool down) {
    std::lock_guard lock(mutex_);
    const auto bit = static_cast<uint8_t>(1u << button);
    // Held buttons are tracked even while unacquired, so a later read reports them correctly.
    down_ = down ? (down_ | bit) : (down_ & ~bit);
    if (!acquired_)
        return;
    if (down) {
        // Presses are recorded both for threads yet to read and in every existing reader's entry.
        pressedSinceAnyRead_ |= bit;
        for (auto& [reader, pressed] : pressedSinceRead_)
            pressed |= bit;
    }
    if (notification_)
        notification_->Set();
}

} // namespace plat
