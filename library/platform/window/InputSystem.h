// The input system that hands out the keyboard, mouse and game-controller devices.
#pragma once

#include "platform/window/GameController.h"
#include "platform/window/Keyboard.h"
#include "platform/window/Mouse.h"

#include <memory>
#include <vector>

namespace plat {

class InputSystem {
public:
    // Null when input cannot be used (or a test made it fail).
    static std::unique_ptr<InputSystem> Create();

    std::shared_ptr<KeyboardDevice> CreateKeyboard();
    std::shared_ptr<MouseDevice> CreateMouse();
    // Device indexes of the attached game controllers.
    std::vector<int> EnumControllers() const;
    // Null when the controller cannot be opened.
    std::shared_ptr<ControllerDevice> CreateController(int deviceIndex);
};

void SetInputSystemFails(bool fails);

} // namespace plat
