/*
 * Builds the game panel scene, runs its reset animation through five 0.1 s updates, and saves one
 * rendered frame as a PNG.
 */
#include "PanelFixture.h"
namespace {
class LookTest : public paneltest::PanelTest {};
TEST_F(LookTest, Look) {
    cGameObject* panel = BuildScene("gamepanel");
    PlayAnimation(panel, "reset");
    for (int i = 0; i < 5; ++i)
        scene->Update(0.1f);
    plat::Image frame = Render();
    // The frame is only written out; the test makes no assertions about it.
    plat::WritePng("/tmp/panel_look.png", frame);
}
} // namespace
