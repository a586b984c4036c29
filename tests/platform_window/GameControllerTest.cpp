// Game controllers through SDL's game-controller API: a virtual controller's stick and buttons read back as a
// joystick state with the set axis range and dead zone.
#include "platform/window/GameController.h"
#include "platform/window/InputSystem.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

// The test attaches one virtual controller carrying every axis and button SDL defines, so
// enumeration must find exactly that one device, and detaching it at the end must leave the list
// empty.
TEST(GameController, VirtualControllerReadsWithRangeAndDeadZone) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    const std::vector<int> found = plat::EnumControllers();
    ASSERT_EQ(found.size(), 1u);

    auto input = plat::InputSystem::Create();
    auto controller = input->CreateController(found[0]);
    ASSERT_TRUE(controller);
    plat::JoystickState state;
    // Reading fails until Acquire succeeds, so the range and dead zone are set only after
    // acquiring.
    EXPECT_FALSE(controller->GetState(state)); // not acquired yet
    ASSERT_TRUE(controller->Acquire());
    controller->SetAxisRange(-10, 10);
    // The cases expect 3000, about 9% of full travel, to fall inside the dead zone and read 0.
    // Half travel (16384) must give 4 rather than the 5 of plain scaling to 10, while full travel
    // still reaches the ends at 10 and -10.
    controller->SetDeadZone(1000);

    // Setting virtual axis and button values needs the opened SDL_Joystick, found from the device
    // index through its instance ID.
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(joystick, nullptr);
    const struct {
        int16_t x, y;
        int32_t expectX, expectY;
    } cases[] = {{0, 0, 0, 0}, {32767, -32768, 10, -10}, {3000, -3000, 0, 0}, {16384, 0, 4, 0}};
    for (const auto& c : cases) {
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, c.x);
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, c.y);
        // Button A is held only in the cases with positive x, the second and fourth, so both a
        // press and a release are read back.
        SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, c.x > 0 ? 1 : 0);
        // Poll comes before GetState in every case, so each read sees the values just set.
        ASSERT_TRUE(controller->Poll());
        ASSERT_TRUE(controller->GetState(state));
        EXPECT_EQ(state.x, c.expectX) << c.x;
        EXPECT_EQ(state.y, c.expectY) << c.y;
        EXPECT_EQ(state.buttons[SDL_CONTROLLER_BUTTON_A], c.x > 0 ? 0x80 : 0);
    }
    // The controller is released before the virtual device is detached.
    controller.reset();
    SDL_JoystickDetachVirtual(index);
    EXPECT_TRUE(plat::EnumControllers().empty());
}

} // namespace
