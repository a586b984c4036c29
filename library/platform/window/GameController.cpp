/*
 * Reads SDL game controllers as a JoystickState. InitControllers starts SDL's controller subsystem
 * on first use, and both enumeration and opening go through it, so a failed start gives an empty
 * list and an unopened device. A ControllerDevice owns its SDL handle. Acquire must succeed before
 * Poll refreshes SDL's controller state and GetState reads it. GetState maps the sticks through
 * Scale, using the range and dead zone set by SetAxisRange and SetDeadZone.
 */
#include "platform/window/GameController.h"

#include "platform/window/Keyboard.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace plat {

namespace {

bool InitControllers() {
    // The function-local static is initialised once, and a failed start is never retried.
    static bool ok = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    return ok;
}

} // namespace

std::vector<int> EnumControllers() {
    std::vector<int> result;
    if (!InitControllers())
        return result;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i))
            result.push_back(i);
    return result;
}

ControllerDevice::ControllerDevice(int deviceIndex) {
    if (InitControllers())
        controller_ = SDL_GameControllerOpen(deviceIndex);
}

ControllerDevice::~ControllerDevice() {
    if (controller_)
        SDL_GameControllerClose(controller_);
}

bool ControllerDevice::Acquire() {
    acquired_ = controller_ && !InputAcquireFails();
    return acquired_;
}

void ControllerDevice::Unacquire() {
    acquired_ = false;
}

bool ControllerDevice::Poll() {
    if (!acquired_ || !SDL_GameControllerGetAttached(controller_))
        return false;
    SDL_GameControllerUpdate();
    return true;
}

int32_t ControllerDevice::Scale(int16_t raw) const {
    // Values inside the dead zone read as the centre; the rest of the travel spans the whole range.
    const double full = 32767.0;
    // Raw -32768 divided by 32767 falls just below -1, so it is clamped to keep both directions
    // symmetric.
    double v = std::max(-1.0, raw / full);
    const double dead = deadZone_ / 10000.0;
    if (std::fabs(v) <= dead)
        v = 0;
    else
        v = (v > 0 ? v - dead : v + dead) / (1.0 - dead);
    // Example with the default range and dead zone 1000: raw 16384 gives v ≈ 0.5, then (0.5 - 0.1)
    // / 0.9 ≈ 0.444; the centre is -0.5 and half is 32767.5, so the result rounds to 14563.
    const double centre = (minimum_ + maximum_) / 2.0;
    const double half = (maximum_ - minimum_) / 2.0;
    return static_cast<int32_t>(std::lround(centre + v * half));
}

bool ControllerDevice::GetState(JoystickState& state) const {
    if (!acquired_)
        return false;
    state = JoystickState{};
    state.x = Scale(SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTX));
    state.y = Scale(SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTY));
    state.rx = Scale(SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_RIGHTX));
    state.ry = Scale(SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_RIGHTY));
    // Buttons past slot 31 are dropped, and a pressed button reads as 0x80.
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX && b < 32; ++b)
        state.buttons[b] =
            SDL_GameControllerGetButton(controller_, static_cast<SDL_GameControllerButton>(b)) ? 0x80 : 0;
    // The triggers act as two more buttons when pressed past half way.
    int next = SDL_CONTROLLER_BUTTON_MAX;
    // The trigger axes run from 0 to 32767, so above 16384 means more than half pressed; they fill
    // the slots right after the last SDL button.
    for (auto axis : {SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT})
        if (next < 32)
            state.buttons[next++] = SDL_GameControllerGetAxis(controller_, axis) > 16384 ? 0x80 : 0;
    return true;
}

void ControllerDevice::SetAxisRange(int minimum, int maximum) {
    // An empty or reversed range is ignored and the previous range stays.
    if (minimum < maximum) {
        minimum_ = minimum;
        maximum_ = maximum;
    }
}

void ControllerDevice::SetDeadZone(int deadZone) {
    // The cap at 9999 keeps 1.0 - dead above zero in Scale.
    deadZone_ = std::clamp(deadZone, 0, 9999);
}

} // namespace plat
