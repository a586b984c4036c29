// The input manager over the input stand-ins: clicks shorter than a frame, holds and releases, swapped buttons,
// clicks outside the window or while inactive, key groups, typed text and mouse movement. The mouse thread is
// stepped by the test, so nothing depends on timing.
#include "framework/cInputManager.h"
#include "framework/cSingleton.h"
#include "framework/cThread.h"
#include "framework/win32/cWin32Application.h"
#include "platform/Thread.h"
#include "platform/window/Cursor.h"
#include "platform/window/KeyCodes.h"
#include "platform/window/Keyboard.h"
#include "platform/window/Mouse.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

class InputManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        cSingleton::DestroyAll();
        plat::ResetKeyboard();
        cInputManager::SetMouseThreadManual(true);
        app_ = cWin32Application::Instance();
        cStartInfo info;
        info.singleInstance = false;
        ASSERT_TRUE(app_->CreateMainWindow(info, "input_manager_test", "t"));
        app_->SetActive(true);
        CursorAt(100, 100);
        input_ = cInputManager::Instance();
        ASSERT_TRUE(input_->Init(false));
    }
    void TearDown() override {
        cSingleton::DestroyAll();
        cInputManager::SetMouseThreadManual(false);
        plat::SetSwapButtons(false);
        plat::ResetKeyboard();
        for (int b = 0; b < 4; ++b)
            plat::FeedMouseButton(b, false);
    }
    void CursorAt(int x, int y) { plat::SetCursorPos(plat::ClientToScreen(app_->GetWindow(), {x, y})); }
    // The mouse thread's turn after the mouse did something.
    void MouseThreadTurn() { input_->GetMouseThread()->Step(); }
    void Frame() { input_->Update(0.016f); }
    // Byte 0 of the mouse record: this frame, last frame.
    std::pair<int, int> Primary() const {
        const cButtonStates& mouse = input_->GetRecord(cInputManager::kMouse);
        return {mouse.current[0], mouse.previous[0]};
    }

    cWin32Application* app_ = nullptr;
    cInputManager* input_ = nullptr;
};

using Seen = std::vector<std::pair<int, int>>;

TEST_F(InputManagerTest, ClickWithinOneFrameIsSeenForExactlyOneFrame) {
    Frame();
    plat::FeedMouseButton(0, true);
    plat::FeedMouseButton(0, false);
    MouseThreadTurn();
    Seen seen;
    for (int i = 0; i < 3; ++i) {
        Frame();
        seen.push_back(Primary());
    }
    EXPECT_EQ(seen, (Seen{{1, 0}, {0, 1}, {0, 0}}));
}

TEST_F(InputManagerTest, HoldAndRelease) {
    Frame();
    plat::FeedMouseButton(0, true);
    MouseThreadTurn();
    Seen seen;
    Frame();
    seen.push_back(Primary());
    Frame();
    seen.push_back(Primary());
    plat::FeedMouseButton(0, false);
    MouseThreadTurn();
    for (int i = 0; i < 3; ++i) {
        Frame();
        seen.push_back(Primary());
    }
    // After the release the state primed by the frame before still shows once, then the release shows.
    EXPECT_EQ(seen, (Seen{{1, 0}, {1, 1}, {1, 1}, {0, 1}, {0, 0}}));
}

TEST_F(InputManagerTest, KeyTappedWithinOneFrameIsSeenForExactlyOneFrame) {
    const cButtonStates& keys = input_->GetRecord(cInputManager::kKeyboard);
    Frame();
    plat::FeedKeyDown(plat::kKeyF1);
    plat::FeedKeyUp(plat::kKeyF1);
    Seen seen;
    for (int i = 0; i < 3; ++i) {
        Frame();
        seen.push_back({keys.current[plat::kKeyF1] ? 1 : 0, keys.previous[plat::kKeyF1] ? 1 : 0});
    }
    EXPECT_EQ(seen, (Seen{{1, 0}, {0, 1}, {0, 0}}));
    // Down, up and down again before a frame: still held afterwards.
    plat::FeedKeyDown(plat::kKeyF1);
    plat::FeedKeyUp(plat::kKeyF1);
    plat::FeedKeyDown(plat::kKeyF1);
    Frame();
    Frame();
    EXPECT_TRUE(keys.current[plat::kKeyF1]);
    // A key already seen down goes up at the next frame.
    plat::FeedKeyUp(plat::kKeyF1);
    Frame();
    EXPECT_FALSE(keys.current[plat::kKeyF1]);
}

TEST_F(InputManagerTest, SwappedButtonsReportThePhysicallyRightButtonAsPrimary) {
    plat::SetSwapButtons(true);
    Frame();
    plat::FeedMouseButton(1, true); // the physically right button
    MouseThreadTurn();
    Frame();
    const cButtonStates& mouse = input_->GetRecord(cInputManager::kMouse);
    EXPECT_EQ(mouse.current[0], 1);
    EXPECT_EQ(mouse.current[1], 0);
}

TEST_F(InputManagerTest, ClicksOutsideTheWindowOrWhileInactiveAreIgnored) {
    Frame();
    CursorAt(-20, 50);
    plat::FeedMouseButton(0, true);
    plat::FeedMouseButton(0, false);
    MouseThreadTurn();
    Frame();
    EXPECT_EQ(Primary(), std::make_pair(0, 0));

    CursorAt(100, 100);
    app_->SetActive(false);
    plat::FeedMouseButton(0, true);
    plat::FeedMouseButton(0, false);
    MouseThreadTurn();
    Frame();
    EXPECT_EQ(Primary(), std::make_pair(0, 0));
    app_->SetActive(true);
    Frame();
    EXPECT_EQ(Primary(), std::make_pair(0, 0));
}

TEST_F(InputManagerTest, PausedReadingIgnoresClicks) {
    Frame();
    input_->OnActivate(false);
    plat::FeedMouseButton(0, true);
    plat::FeedMouseButton(0, false);
    MouseThreadTurn();
    Frame();
    EXPECT_EQ(Primary().first, 0);
}

TEST_F(InputManagerTest, KeyGroupsTakeEitherKey) {
    const struct {
        uint8_t key;
        int group;
    } cases[] = {{plat::kKeyRightControl, 2}, {plat::kKeyLeftControl, 2}, {plat::kKeyNumpadEnter, 0},
                 {plat::kKeyRightAlt, 1},     {plat::kKeyRightShift, 3},  {plat::kKeyReturn, 0}};
    for (const auto& c : cases) {
        plat::FeedKeyDown(c.key);
        Frame();
        const cButtonStates& groups = input_->GetRecord(cInputManager::kKeyGroups);
        for (int g = 0; g < 4; ++g)
            EXPECT_EQ(groups.current[g], g == c.group ? 1 : 0) << int(c.key) << " group " << g;
        EXPECT_EQ(groups.current[255], 1);
        EXPECT_TRUE(groups.changed);
        EXPECT_TRUE(input_->GetRecord(cInputManager::kKeyboard).changed);
        EXPECT_TRUE(input_->IsAnyChanged());
        plat::FeedKeyUp(c.key);
        Frame();
        EXPECT_EQ(groups.current[c.group], 0);
    }
}

TEST_F(InputManagerTest, TypedTextIsWhatTheSystemDeliveredSinceTheLastFrame) {
    std::u16string text;
    // A press and release between two frames still types; a held key types once, not every frame.
    plat::FeedKeyDown(plat::kKeyLeftShift);
    plat::FeedKeyDown(plat::kKeyA);
    plat::FeedKeyText(u"A");
    plat::FeedKeyDown(plat::kKeyBackspace);
    plat::FeedKeyUp(plat::kKeyBackspace);
    plat::FeedKeyDown(plat::kKeyD);
    plat::FeedKeyText(u"D");
    plat::FeedKeyUp(plat::kKeyD);
    Frame();
    EXPECT_TRUE(input_->GetTypedText(text));
    EXPECT_EQ(text, u"A\bD");
    Frame();
    EXPECT_FALSE(input_->GetTypedText(text));
    EXPECT_EQ(text, u"");
    // The system's repeat of the held key types it again.
    plat::FeedKeyDown(plat::kKeyA);
    plat::FeedKeyText(u"A");
    Frame();
    EXPECT_TRUE(input_->GetTypedText(text));
    EXPECT_EQ(text, u"A");
    plat::FeedKeyUp(plat::kKeyA);
    // Between two frames at most so many characters wait.
    plat::FeedKeyText(std::u16string(plat::kMaxTypedCharacters + 10, u'x'));
    EXPECT_EQ(plat::TakeTypedCharacters().size(), plat::kMaxTypedCharacters);
}

TEST_F(InputManagerTest, MouseMovementCountsOnce) {
    Frame();
    plat::FeedMouseMove(5, -3);
    plat::FeedMouseWheel(120);
    MouseThreadTurn();
    plat::FeedMouseMove(2, 0); // gathered by the frame itself
    Frame();
    EXPECT_EQ(input_->GetAxes(cInputManager::kMouse)[0], 7.0f);
    EXPECT_EQ(input_->GetAxes(cInputManager::kMouse)[1], -3.0f);
    EXPECT_EQ(input_->GetAxes(cInputManager::kMouse)[2], 120.0f);
    Frame();
    EXPECT_EQ(input_->GetAxes(cInputManager::kMouse)[0], 0.0f);
    EXPECT_EQ(input_->GetAxes(cInputManager::kMouse)[2], 0.0f);
}

TEST_F(InputManagerTest, CursorPositionComesFromTheWindowsMouseMoves) {
    plat::SendMessage(app_->GetWindow(), plat::Msg::MouseMove, 0, plat::MakeLParam(321, 45));
    Frame();
    EXPECT_EQ(input_->GetPosition(cInputManager::kMouse)[0], 321.0f);
    EXPECT_EQ(input_->GetPosition(cInputManager::kMouse)[1], 45.0f);
}

// The real mouse thread beside the frames, as in the game: a few hundred frames of moves, wheel turns and clicks,
// with the window losing the focus and getting it back on the way; every move and turn counts once. The
// ThreadSanitizer run of the suite runs this test.
TEST(MouseThreadRun, FramesBesideTheRealThreadWithAPauseAndAResume) {
    cSingleton::DestroyAll();
    plat::ResetKeyboard();
    cInputManager::SetMouseThreadManual(false);
    cWin32Application* app = cWin32Application::Instance();
    cStartInfo info;
    info.singleInstance = false;
    ASSERT_TRUE(app->CreateMainWindow(info, "mouse_thread_test", "t"));
    app->SetActive(true);
    plat::SetCursorPos(plat::ClientToScreen(app->GetWindow(), {100, 100}));
    cInputManager* input = cInputManager::Instance();
    ASSERT_TRUE(input->Init(false));
    input->Update(0.016f); // the first read takes the device

    int fed = 0;
    float moved = 0.0f, turned = 0.0f;
    for (int frame = 0; frame < 300; ++frame) {
        // As the running application tells its listeners when the focus changes.
        if (frame == 100 || frame == 200) {
            app->SetActive(frame == 200);
            input->OnActivate(frame == 200);
        }
        EXPECT_EQ(input->GetMouseThread()->IsPaused(), frame >= 100 && frame < 200) << frame;
        plat::FeedMouseMove(1, 0);
        plat::FeedMouseWheel(2);
        plat::FeedMouseButton(0, frame % 3 == 0);
        ++fed;
        // Now and then the thread gets its turn before the frame.
        if (frame % 4 == 0)
            plat::SleepMilliseconds(1);
        input->Update(0.016f);
        moved += input->GetAxes(cInputManager::kMouse)[0];
        turned += input->GetAxes(cInputManager::kMouse)[2];
    }
    for (int frame = 0; frame < 2; ++frame) {
        input->Update(0.016f);
        moved += input->GetAxes(cInputManager::kMouse)[0];
        turned += input->GetAxes(cInputManager::kMouse)[2];
    }
    EXPECT_EQ(moved, float(fed));
    EXPECT_EQ(turned, float(2 * fed));
    // The game's run ends its threads before the services go.
    cThread::StopAll();
    cSingleton::DestroyAll();
    plat::FeedMouseButton(0, false);
}

TEST(InputManagerInit, GameControllersFillTheirSlots) {
    cSingleton::DestroyAll();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0);
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0);
    cInputManager::SetMouseThreadManual(true);
    cInputManager* input = cInputManager::Instance();
    ASSERT_TRUE(input->Init(true));
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_B, 1);
    input->Update(0);
    const cButtonStates& pad = input->GetRecord(cInputManager::kFirstController);
    EXPECT_EQ(pad.current[SDL_CONTROLLER_BUTTON_B], 0x80);
    EXPECT_EQ(pad.current[255], 1);
    EXPECT_EQ(input->GetAxes(cInputManager::kFirstController)[0], 10.0f);
    cSingleton::DestroyAll();
    cInputManager::SetMouseThreadManual(false);
    SDL_JoystickDetachVirtual(index);
}

TEST(InputManagerInit, FailsWhenInputIsUnavailable) {
    cSingleton::DestroyAll();
    plat::SetInputSystemFails(true);
    EXPECT_FALSE(cInputManager::Instance()->Init(false));
    plat::SetInputSystemFails(false);
    cSingleton::DestroyAll();
}

} // namespace
