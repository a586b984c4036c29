// The pointer after the window changes between full screen and a window: the pointer itself stays where it is on
// the screen while the window moves and shrinks under it, so the game takes its new place in the window at once,
// not at the next move of the mouse (the drawn pointer and the pick would stand where the pointer no longer is).
#include "GameFixture.h"

#include "framework/cInputManager.h"
#include "platform/window/Cursor.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"

namespace {

using namespace e2e;

class WindowModePointerTest : public GameTest {};

TEST_F(WindowModePointerTest, ThePointerIsTakenWhereItIsWhenTheWindowModeChanges) {
    ASSERT_TRUE(StartServices());
    cWin32Application* app = cWin32Application::Instance();
    const plat::WindowHandle window = app->GetWindow();
    // Full screen, the pointer resting at a point of it, as the event pump reports a move there.
    ASSERT_TRUE(app->SetWindowMode(0, 0, 1024, 768, true));
    const plat::Point screen = plat::ClientToScreen(window, {600, 400});
    plat::TrackCursorPos(screen);
    plat::SendMessage(window, plat::Msg::MouseMove, 0, plat::MakeLParam(600, 400));
    ASSERT_EQ(app->GetLastMouseX(), 600);
    // A window at another place: no move, and the pointer is where it was on the screen.
    ASSERT_TRUE(app->SetWindowMode(130, 90, 1024, 768, false));
    const plat::Point expected = plat::ScreenToClient(window, plat::GetCursorPos());
    ASSERT_NE(expected.x, 600) << "the window did not move";
    cInputManager::Instance()->Update(0.0f);
    const float* at = cInputManager::Instance()->GetPosition(cInputManager::kMouse);
    EXPECT_EQ(int(at[0]), expected.x);
    EXPECT_EQ(int(at[1]), expected.y);
}

} // namespace
