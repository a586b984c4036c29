// The ways on from the Entrance Hall found from what the screen shows: each door drawn in the Hall is its way on,
// with the cursor of its direction and its tooltip wherever the door is drawn; and the hint, asked with the study
// key in hand once the Hall, the cellar, the desk and the doll house are done, points at the way to the Study.
#include "PlayHarness.h"
#include "playthrough/Cellar.h"
#include "playthrough/HallAfterTheCellar.h"
#include "playthrough/HallOpening.h"
#include "playthrough/HouseStudyWorkshop.h"

#include "resource_man/cTextManager.h"
#include "sources/framework/cGameLogic.h"
#include "sources/framework/cSublocationList.h"
#include "sources/panels/cHintPanel.h"

#include <algorithm>

namespace {

using namespace e2e;

class FindTheWayTest : public PlayHarness {
protected:
    // The Hall started, its intro skipped, help on, the arrival read and the trapdoor opened as its tip asks.
    void ReachTheHall() { ASSERT_NO_FATAL_FAILURE(StartInTheHall(*this)); }
};

// Points of the window inside each door the Hall's background draws (its left door 120-340 by 140-520, its right
// door 684-904 by the same), clear of the things that stand before them (the morphing object, the portrait, the
// chest).
struct DoorPoint {
    const char* exit;
    const char* cursor;
    float x, y;
};
const DoorPoint kDoorPoints[] = {
    {"exit_study", "ul", 200, 200},  {"exit_study", "ul", 310, 170},  {"exit_study", "ul", 230, 330},
    {"exit_study", "ul", 150, 490},  {"exit_study", "ul", 310, 490},  {"exit_garden", "ur", 714, 170},
    {"exit_garden", "ur", 874, 170}, {"exit_garden", "ur", 794, 330}, {"exit_garden", "ur", 714, 490},
};

TEST_F(FindTheWayTest, EachDoorOfTheHallIsItsWayOnWhereverItIsDrawn) {
    ASSERT_NO_FATAL_FAILURE(ReachTheHall());
    Run(0.5f);
    // The Hall at rest: what fades there (a tip's dimming going, on a slow machine) has ended when two frames a
    // moment apart draw the doors alike.
    plat::Image frame = Screenshot();
    const auto doorsAlike = [&](const plat::Image& other) {
        return std::all_of(std::begin(kDoorPoints), std::end(kDoorPoints), [&](const DoorPoint& point) {
            return frame.At(int(point.x), int(point.y)) == other.At(int(point.x), int(point.y));
        });
    };
    for (int look = 0; look < 30; ++look) {
        Run(0.1f);
        const plat::Image next = Screenshot();
        const bool still = doorsAlike(next);
        frame = next;
        if (still)
            break;
    }
    const uint32_t doorColour = 0xFF4A3420;
    for (const DoorPoint& point : kDoorPoints) {
        SCOPED_TRACE(std::string(point.exit) + " at " + std::to_string(int(point.x)) + "," +
                     std::to_string(int(point.y)));
        EXPECT_EQ(frame.At(int(point.x), int(point.y)), doorColour) << "no door drawn there";
        input.MoveTo(point.x, point.y);
        ASSERT_TRUE(Frame());
        ASSERT_TRUE(Frame());
        EXPECT_EQ(currentLocationForm->logic->hoveredName, point.exit);
        EXPECT_EQ(Cursor(), point.cursor);
        EXPECT_EQ(Tooltip(), WideToUtf8String(cTextManager::Instance()->GetText(std::string("default\\location_1_1\\") +
                                                                                point.exit)));
    }
}

// Points of the way down, as shares of the box the rug is drawn in once the trapdoor has gone: its middle, and near
// its ends and its edges inside the frame drawn on it; the lowest row is the nearest to the panel's strip.
const float kRugShares[][2] = {{0.5f, 0.5f},   {0.15f, 0.25f}, {0.5f, 0.25f}, {0.85f, 0.25f},
                               {0.15f, 0.75f}, {0.5f, 0.75f},  {0.85f, 0.75f}};

TEST_F(FindTheWayTest, TheWayDownTakesTheClickWhereverTheRugIsDrawn) {
    ASSERT_NO_FATAL_FAILURE(ReachTheHall());
    Run(0.5f);
    ASSERT_TRUE(DrawnFrame());
    cGameObject* way = Find("rug_open");
    ASSERT_NE(way, nullptr);
    const std::vector<Rect> drawn = DrawnRects(way);
    ASSERT_FALSE(drawn.empty()) << "the way down is not drawn";
    const Rect rug = drawn.front();
    const std::string tooltip = WideToUtf8String(cTextManager::Instance()->GetText("default\\location_1_1\\rug_open"));
    auto on = [&](float x, float y) {
        return Point{rug.left + x * (rug.right - rug.left), rug.top + y * (rug.bottom - rug.top)};
    };
    for (const auto& share : kRugShares) {
        const Point at = on(share[0], share[1]);
        SCOPED_TRACE("the rug at " + std::to_string(int(at.x)) + "," + std::to_string(int(at.y)));
        input.MoveTo(at.x, at.y);
        ASSERT_TRUE(Frame());
        ASSERT_TRUE(Frame());
        EXPECT_EQ(DescribeObject(TakerAt(at)), DescribeObject(way));
        EXPECT_EQ(currentLocationForm->logic->hoveredName, "rug_open");
        EXPECT_EQ(Cursor(), "lens");
        EXPECT_EQ(Tooltip(), tooltip);
    }
    // A click on its lower part, next to the strip, goes down.
    ASSERT_TRUE(ClickObjectAt(way, on(0.5f, 0.75f)));
    EXPECT_TRUE(RunUntil(
        "the cellar",
        [] {
            cLocationForm* open = currentLocationForm->sublocations->openSublocation;
            return open && open->name == "l1_1_ispy_cellar";
        },
        5 * 60));
}

TEST_F(FindTheWayTest, TheHintWithTheStudyKeyPointsAtTheStudysDoor) {
    // The Hall, the cellar and the desk played through; then the doll house gives the study key for the boy.
    ASSERT_NO_FATAL_FAILURE(ReachTheHall());
    ASSERT_TRUE(ClickObject("rug_open"));
    ASSERT_TRUE(RunUntil(
        "the cellar",
        [] {
            cLocationForm* open = currentLocationForm->sublocations->openSublocation;
            return open && open->name == "l1_1_ispy_cellar" && open->GetState() == cGameForm::kWorking;
        },
        5 * 60));
    ASSERT_TRUE(RunUntil(
        "the cellar's list", [] { return cellar::List() && !cellar::List()->closed; }, 3 * 60));
    ASSERT_NO_FATAL_FAILURE(PlayCellarTip(*this));
    ASSERT_NO_FATAL_FAILURE(PlayCellarFinds(*this));
    ASSERT_NO_FATAL_FAILURE(PlayHallAfterTheCellar(*this));
    ASSERT_NO_FATAL_FAILURE(house_study_workshop::BringTheBoyToRoomOne(*this));
    ASSERT_TRUE(RunUntil(
        "the study key", [] { return HasItem("study_key"); }, 5 * 60));
    ASSERT_TRUE(ClickOn(currentLocationForm->node.FindDescendant("exit")));
    ASSERT_TRUE(RunUntil(
        "back in the Hall", [] { return house_study_workshop::Arrived("location_1_1"); }, 10 * 60));
    ASSERT_TRUE(HoldItem("study_key"));

    // The hint: its effect stands on the door to the Study.
    cHintPanel* hints = gamePanel->hintPanel.get();
    ASSERT_TRUE(RunUntil(
        "the hint charged", [&] { return hints->Charge() >= 1.0f; }, 120 * 60));
    ASSERT_TRUE(ClickOn(hints->hintButton));
    cGameObject* effect = nullptr;
    ASSERT_TRUE(RunUntil(
        "the hint's effect",
        [&] {
            for (cGameObject* child : currentLocationForm->node.children)
                if (child->name == "hint")
                    effect = child;
            return effect != nullptr;
        },
        60));
    const cVector3 door = Find("exit_study")->transform.worldMatrix.GetTranslation();
    EXPECT_FLOAT_EQ(effect->transform.worldMatrix.GetTranslation().x, door.x);
    EXPECT_FLOAT_EQ(effect->transform.worldMatrix.GetTranslation().y, door.y);
}

} // namespace
