// Game controllers through SDL's game-controller API, read as a joystick state: x and y scaled to a set range
// with a dead zone, and up to 32 buttons (0x80 = down).
#pragma once

#include <cstdint>
#include <vector>

struct _SDL_GameController;

namespace plat {

struct JoystickState {
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
    int32_t rx = 0;
    int32_t ry = 0;
    int32_t rz = 0;
    int32_t sliders[2] = {};
    uint32_t pov[4] = {};
    uint8_t buttons[32] = {};
};

// Device indexes of the attached game controllers, in SDL's order.
std::vector<int> EnumControllers();

class ControllerDevice {
public:
    explicit ControllerDevice(int deviceIndex);
    ~ControllerDevice();
    ControllerDevice(const ControllerDevice&) = delete;
    ControllerDevice& operator=(const ControllerDevice&) = delete;

    bool IsOpen() const { return controller_ != nullptr; }
    bool Acquire();
    void Unacquire();
    // Refreshes the controller's state; false when it is gone or not acquired.
    bool Poll();
    bool GetState(JoystickState& state) const;
    void SetAxisRange(int minimum, int maximum);
    // In ten-thousandths of the full deflection.
    void SetDeadZone(int deadZone);

private:
    int32_t Scale(int16_t raw) const;

    _SDL_GameController* controller_ = nullptr;
    bool acquired_ = false;
    int minimum_ = -32768;
    int maximum_ = 32767;
    int deadZone_ = 0;
};

} // namespace plat
