// The game cursor manager: tooltip layout and placement, the modal rule, the slow-down, carried objects and
// image, the mouse switch and the cursor's fade-in.
#include "LocationServicesFixture.h"

#include "framework/win32/cWin32Application.h"
#include "graphics/mesh/cDeviceMeshInstance.h"
#include "graphics/text/cGraphicsTextBase.h"
#include "sources/framework/cGameCursorManager.h"
#include "sources/panels/cGamePanel.h"
#include "sources/panels/cInventoryPanel.h"

using namespace gametest;

namespace {

class GameCursorManagerTest : public LocationServicesTest {
protected:
    // Font id 6 must exist as "font_tooltip" before tooltips are laid out; the manager hangs under
    // the default camera so its frames and draws run there.
    void SetUp() override {
        LocationServicesTest::SetUp();
        ASSERT_EQ(cGraphicsTextBase::Instance()->AddFont(6, "font_tooltip"), 6);
        cursor = cMouseCursor::Instance();
        manager = new cGameCursorManager(nullptr);
        manager->node.SetParent(scene->GetDefaultCamera(), false);
    }
    void TearDown() override {
        // Mouse speed belongs to the whole application, so a slowdown in one test must not carry
        // over to the next.
        cWin32Application::Instance()->SetMouseSpeed(1.0f);
        LocationServicesTest::TearDown();
    }
    float Speed() const { return cWin32Application::Instance()->GetMouseSpeed(); }

    cMouseCursor* cursor = nullptr;
    cGameCursorManager* manager = nullptr;
};

TEST_F(GameCursorManagerTest, SameTooltipIsLaidOutOnce) {
    manager->SetTooltip(u"Door to the garden");
    const float width = manager->tooltipMesh.bounds.max.x - manager->tooltipMesh.bounds.min.x;
    EXPECT_GT(width, 50.0f);
    // The bounds are overwritten by hand: if setting the same text laid it out again, this value
    // would be replaced, so it surviving shows the layout is skipped.
    manager->tooltipMesh.bounds.max.x = 12345.0f;
    manager->SetTooltip(u"Door to the garden");
    EXPECT_FLOAT_EQ(manager->tooltipMesh.bounds.max.x, 12345.0f);
    manager->SetTooltip(u"Trapdoor");
    EXPECT_LT(manager->tooltipMesh.bounds.max.x, 1000.0f);
}

// y 731 puts the tooltip above and to the right (x+40, y-50), while y 730 puts it just below (x,
// y+4). Near the right edge x is clamped so the tooltip ends at 1000, for example 990 becomes 1000
// - width.
TEST_F(GameCursorManagerTest, TooltipPlacement) {
    manager->SetTooltip(u"Trapdoor");
    const float width = manager->tooltipMesh.bounds.max.x - manager->tooltipMesh.bounds.min.x;
    const struct {
        float x, y, placedX, placedY;
    } cases[] = {
        {100.0f, 731.0f, 140.0f, 681.0f},
        {100.0f, 730.0f, 100.0f, 734.0f},
        {990.0f, 100.0f, 1000.0f - width, 104.0f},
        {950.0f, 750.0f, 1000.0f - width, 700.0f},
    };
    for (const auto& c : cases) {
        const cVector3 placed = manager->PlaceTooltip(c.x, c.y);
        EXPECT_FLOAT_EQ(placed.x, c.placedX) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(placed.y, c.placedY) << c.x << "," << c.y;
    }
}

TEST_F(GameCursorManagerTest, TooltipNearTheTopRightCornerGolden) {
    manager->SetTooltip(u"The tower door");
    MouseAt(1000.0f, 740.0f);
    Frame(0.0f);
    ExpectGolden("cursor_tooltip_top_right");
}

TEST_F(GameCursorManagerTest, ModalFormClearsTheTooltipEveryFrame) {
    cGameObject modal("modal", nullptr);
    scene->SetModal(&modal, true);
    // Checked over two frames to show the modal form clears the tooltip on every Update, not only
    // once.
    for (int i = 0; i < 2; ++i) {
        manager->SetTooltip(u"Trapdoor");
        manager->Update(0.0f);
        EXPECT_TRUE(manager->tooltip.empty());
    }
    scene->SetModal(&modal, false);
    manager->SetTooltip(u"Trapdoor");
    manager->Update(0.0f);
    EXPECT_EQ(manager->tooltip, u"Trapdoor");
}

// The slowdown sets speed 0.1 and the "hot_animation" cursor and saves "hand". A restart after 1 s
// resets the timer to 2.3 and keeps "hand" rather than saving "hot_animation". Requests made
// during it are dropped; after 2.2 + 0.2 = 2.4 s, past 2.3, speed and "hand" come back.
TEST_F(GameCursorManagerTest, SlowdownHoldsTheHotCursorForItsTime) {
    cursor->SetCursor("hand");
    manager->StartSlowdown();
    EXPECT_FLOAT_EQ(Speed(), 0.1f);
    EXPECT_EQ(cursor->GetRequestedName(), "hot_animation");
    EXPECT_EQ(manager->savedCursor, "hand");
    manager->Update(1.0f);
    manager->StartSlowdown();
    EXPECT_FLOAT_EQ(manager->slowdownTimer, 2.3f);
    EXPECT_EQ(manager->savedCursor, "hand");
    manager->SetCursor("lens");
    EXPECT_EQ(cursor->GetRequestedName(), "hot_animation");
    manager->Update(2.2f);
    EXPECT_FLOAT_EQ(Speed(), 0.1f);
    manager->Update(0.2f);
    EXPECT_FLOAT_EQ(Speed(), 1.0f);
    EXPECT_EQ(cursor->GetRequestedName(), "hand");
    EXPECT_TRUE(manager->savedCursor.empty());
    manager->SetCursor("lens");
    EXPECT_EQ(cursor->GetRequestedName(), "lens");
}

TEST_F(GameCursorManagerTest, CarriedObjectsArePinnedToTheScreenEdges) {
    cGameObject* item = Build("<geometry name=\"item\"/>");
    // Attaching the same object twice keeps a single entry.
    manager->Attach(item);
    manager->Attach(item);
    EXPECT_EQ(manager->attached.size(), 1u);
    const struct {
        float x, y, pinnedX, pinnedY;
    } cases[] = {{300.0f, 200.0f, 300.0f, 200.0f}, {-40.0f, 900.0f, 0.0f, 768.0f}, {2000.0f, -5.0f, 1024.0f, 0.0f}};
    for (const auto& c : cases) {
        scene->cursorPosition[0] = c.x;
        scene->cursorPosition[1] = c.y;
        EXPECT_FALSE(manager->OnInput());
        EXPECT_FLOAT_EQ(item->transform.worldMatrix.m[3][0], c.pinnedX);
        EXPECT_FLOAT_EQ(item->transform.worldMatrix.m[3][1], c.pinnedY);
    }
    // A carried object that is deleted leaves the list.
    delete item;
    EXPECT_TRUE(manager->attached.empty());
    // Attaching the manager to itself and detaching null both leave the list empty.
    manager->Attach(manager);
    manager->Detach(nullptr);
    EXPECT_TRUE(manager->attached.empty());
}

TEST_F(GameCursorManagerTest, MouseOffHidesTheCursorAndTheTooltip) {
    MouseAt(300.0f, 300.0f);
    Frame(0.0f);
    // The picture without a tooltip; with the mouse off, the drawn frame must match it again.
    const plat::Image empty = Draw();
    manager->SetTooltip(u"Trapdoor");
    EXPECT_NE(Draw().pixels, empty.pixels);
    manager->SetMouseEnabled(false);
    EXPECT_FALSE(cursor->IsVisible());
    EXPECT_EQ(Draw().pixels, empty.pixels);
    manager->SetMouseEnabled(true);
    EXPECT_TRUE(cursor->IsVisible());
}

TEST_F(GameCursorManagerTest, FadeInRaisesTheCursorAlphaOverItsDuration) {
    // Alpha starts at 0 and never drops over a second of updates, ending at 1. A restart goes back
    // to 0, and half the duration gives 0.5, as a linear rise would.
    manager->FadeIn(0.5f);
    EXPECT_FLOAT_EQ(cursor->GetColour().a, 0.0f);
    float last = 0.0f;
    for (int i = 0; i < 10; ++i) {
        manager->Update(0.1f);
        const float alpha = cursor->GetColour().a;
        EXPECT_GE(alpha, last);
        last = alpha;
    }
    EXPECT_FLOAT_EQ(last, 1.0f);
    manager->FadeIn(0.5f);
    manager->Update(0.25f);
    EXPECT_NEAR(cursor->GetColour().a, 0.5f, 1e-5f);
}

// Counts its deletions.
class CountedImage : public cDeviceMeshInstance {
public:
    explicit CountedImage(int& deleted) : deleted(deleted) {}
    ~CountedImage() override { ++deleted; }
    // Refers to the caller's counter, which must outlive the image.
    int& deleted;
};

// SetAttachedImage owns the image: a new one deletes the old, and null deletes the current one.
TEST_F(GameCursorManagerTest, NewImageDeletesTheOldOne) {
    int deleted = 0;
    manager->SetAttachedImage(std::make_unique<CountedImage>(deleted));
    manager->SetAttachedImage(std::make_unique<CountedImage>(deleted));
    EXPECT_EQ(deleted, 1);
    manager->SetAttachedImage(nullptr);
    EXPECT_EQ(deleted, 2);
}

TEST_F(GameCursorManagerTest, PanelKeepsItsCursorManagerAndPlaysTheSlowdownEffect) {
    // The panel makes its own cursor manager as a child named "cursor_manager"; a slowdown started
    // through it adds an "endeffect" child playing "play_effect" to the panel's running effects.
    auto* panel = new cGamePanel(scene->GetDefaultCamera());
    ASSERT_NE(panel->cursorManager, nullptr);
    EXPECT_EQ(panel->cursorManager->GetParent(), panel);
    EXPECT_EQ(panel->cursorManager->name, "cursor_manager");
    panel->cursorManager->StartSlowdown();
    ASSERT_EQ(panel->runningEffects.size(), 1u);
    cGameObject* effect = panel->runningEffects[0];
    EXPECT_EQ(effect->name, "endeffect");
    EXPECT_EQ(effect->GetParent(), panel);
    EXPECT_TRUE(effect->animation.IsPlaying("play_effect"));
    // Dropping the carried item takes its image off the cursor.
    int deleted = 0;
    panel->cursorManager->SetAttachedImage(std::make_unique<CountedImage>(deleted));
    panel->inventoryPanel->selectedItem = "lantern";
    // Clearing the cursor item deletes the image attached to the cursor and empties selectedItem.
    panel->inventoryPanel->ClearCursorItem();
    EXPECT_EQ(deleted, 1);
    EXPECT_TRUE(panel->inventoryPanel->selectedItem.empty());
    delete panel;
}

} // namespace
