/*
 * Creates the input system and its devices. Create returns null while SetInputSystemFails is set.
 * Keyboards and mice are always made, but CreateController first tries to open the controller and
 * returns null when SDL could not open it.
 */
#include "platform/window/InputSystem.h"

#include <atomic>

namespace plat {

namespace {
std::atomic<bool> g_fails{false};
} // namespace

std::unique_ptr<InputSystem> InputSystem::Create() {
    if (g_fails.load())
        return nullptr;
    return std::make_unique<InputSystem>();
}

std::shared_ptr<KeyboardDevice> InputSystem::CreateKeyboard() {
    return std::make_shared<KeyboardDevice>();
}

std::shared_ptr<MouseDevice> InputSystem::CreateMouse() {
    return std::make_shared<MouseDevice>();
}

std::vector<int> InputSystem::EnumControllers() const {
    return plat::EnumControllers();
}

std::shared_ptr<ControllerDevice> InputSystem::CreateController(int deviceIndex) {
    auto device = std::make_shared<ControllerDevice>(deviceIndex);
    return device->IsOpen() ? device : nullptr;
}

void SetInputSystemFails(bool fails) {
    g_fails = fails;
}

} // namespace plat
