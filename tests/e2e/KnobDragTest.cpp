// The knobs turned by dragging, on a 5:4 screen that shows the game's 4:3 picture in its own shape, with bars above
// and below it: the pointer is
// moved in the window's own pixels (the window maps them to the picture's as it maps the system's), pressed where the
// knob is drawn and swept round the centre it is drawn turning on by a known angle. The knob must end drawn pointing
// at the pointer, as it started: it followed the pointer. The tower door's details (a minigame), the cabinet's dial
// and the clock's hands (puzzles in close-ups), the last two also in a game saved and loaded with them turned, as
// their close-ups show them again where they were left.
#include "MinigameMoves.h"
#include "SaveAnywhere.h"
#include "playthrough/HouseStudyWorkshop.h"

#include "framework/MathUtils.h"
#include "platform/WindowPicture.h"
#include "platform/window/Window.h"
#include "sources/framework/LocationLookups.h"
#include "sources/minigames/cCodeLock.h"

#include <cmath>
#include <string>

namespace {

using namespace e2e;

constexpr float kPi = 3.14159265f;
constexpr float kDegree = kPi / 180.0f;
// What the window is given: a 5:4 screen.
constexpr int kWindowWidth = 1280, kWindowHeight = 1024;

class KnobDragTest : public PlayHarness {
protected:
    void Enter(const std::string& location) {
        ASSERT_NO_FATAL_FAILURE(house_study_workshop::EnterStraight(*this, location));
    }
    // The window at the 5:4 size, its picture still the game's 1024 x 768 (as full screen on such a display).
    void FiveByFour() {
        ASSERT_TRUE(cWin32Application::Instance()->SetWindowMode(0, 0, kWindowWidth, kWindowHeight, false));
        ASSERT_TRUE(DrawnFrame());
        picture_ = plat::GetClientRect(cWin32Application::Instance()->GetWindow());
        ASSERT_EQ(picture_.right, 1024);
        ASSERT_EQ(picture_.bottom, 768);
    }
    // A point of the picture in the window's pixels: the picture keeps its shape, as large as the window allows.
    Point InWindow(const Point& p) const {
        const plat::PictureFrame frame = plat::FitPicture(kWindowWidth, kWindowHeight, picture_.right, picture_.bottom);
        return {float(frame.x) + p.x * float(frame.width) / float(picture_.right),
                float(frame.y) + p.y * float(frame.height) / float(picture_.bottom)};
    }
    // The pointer at a point of the window, read as the window reads the system's pointer.
    Point PointerTo(const Point& window) {
        const plat::Point client = plat::WindowToClient(cWin32Application::Instance()->GetWindow(),
                                                        {int(std::lround(window.x)), int(std::lround(window.y))});
        input.MoveTo(float(client.x), float(client.y));
        return {float(client.x), float(client.y)};
    }
    // Where the object turns on, as drawn in the window.
    Point DrawnCentre(cGameObject* object) {
        return InWindow(ToWindow(object, object->transform.worldMatrix.GetTranslation()));
    }
    // The way the object is drawn pointing in the window (its pieces point up, along local y, at their rest angle),
    // clockwise from up.
    float DrawnDirection(cGameObject* object) {
        cVector3 tip;
        TransformPoint(tip, cVector3{0.0f, 50.0f, 0.0f}, object->transform.worldMatrix);
        return DirectionTo(DrawnCentre(object), InWindow(ToWindow(object, tip)));
    }
    static float DirectionTo(const Point& centre, const Point& p) { return std::atan2(p.x - centre.x, centre.y - p.y); }
    static float Turn(float a) { return a - 2.0f * kPi * std::round(a / (2.0f * kPi)); }

    // A drag as a player turns a knob on the screen: pressed on the knob where it is drawn pointing, at the distance
    // from its centre given, then swept round the drawn centre by the angle (clockwise positive) a degree a frame, and
    // let go. Afterwards the knob is drawn pointing at the pointer.
    void DragRound(cGameObject* knob, float distance, float radians) {
        ASSERT_TRUE(DrawnFrame());
        const Point centre = DrawnCentre(knob);
        const float from = DrawnDirection(knob);
        auto at = [&](float angle) {
            return PointerTo({centre.x + distance * std::sin(angle), centre.y - distance * std::cos(angle)});
        };
        const Point press = at(from);
        std::string why;
        ASSERT_TRUE(PressGoesTo(knob, press, why))
            << "a press on \"" << DescribeObject(knob) << "\" at (" << press.x << ", " << press.y << "): " << why;
        ASSERT_TRUE(Frame());
        input.Button(0, true);
        ASSERT_TRUE(Frame());
        const int steps = std::max(1, int(std::ceil(std::fabs(radians) / kDegree)));
        for (int i = 1; i <= steps; ++i) {
            at(from + radians * float(i) / float(steps));
            ASSERT_TRUE(Frame());
        }
        input.Button(0, false);
        ASSERT_TRUE(Frame());
        ASSERT_TRUE(DrawnFrame());
        // The game reads the pointer in whole pixels of the picture: that much off the pointer is within reach.
        const float slack = 0.5f * kDegree + std::atan2(1.5f, distance * float(picture_.right) / float(kWindowWidth));
        EXPECT_NEAR(Turn(DrawnDirection(knob) - (from + radians)), 0.0f, slack)
            << "\"" << DescribeObject(knob) << "\" swept by " << radians / kDegree << " degrees from " << from / kDegree
            << " is drawn pointing at " << DrawnDirection(knob) / kDegree;
    }
    // The same, the pointer swept from where the knob points to where the object is drawn (the short way).
    void DragToward(cGameObject* knob, float distance, cGameObject* mark) {
        ASSERT_TRUE(DrawnFrame());
        const Point centre = DrawnCentre(knob);
        const float to = DirectionTo(centre, InWindow(ToWindow(mark, mark->transform.worldMatrix.GetTranslation())));
        DragRound(knob, distance, Turn(to - DrawnDirection(knob)));
    }
    // Half the smaller side of the object's box as drawn in the window.
    float DrawnHalfSize(cGameObject* object) {
        const std::vector<Rect> rects = DrawnRects(object);
        if (rects.empty())
            return 0.0f;
        const Point low = InWindow({rects[0].left, rects[0].top}), high = InWindow({rects[0].right, rects[0].bottom});
        return 0.5f * std::min(high.x - low.x, high.y - low.y);
    }

    plat::Rect picture_;
};

// The four details, each turned by one drag from where it points to its golden mark: its lamp lights, and the door
// opens after the fourth.
TEST_F(KnobDragTest, TheDoorsDetailsFollowThePointerOneDragEach) {
    ASSERT_NO_FATAL_FAILURE(Enter("location_4_1"));
    AddInventoryItemByName(currentLocationForm, "crank");
    ASSERT_TRUE(HoldItem("crank"));
    ASSERT_TRUE(ClickObject("door"));
    MinigameMoves moves{*this};
    cDetailsMinigame* door = moves.Opened<cDetailsMinigame>("minigame_l12_door");
    ASSERT_NE(door, nullptr);
    ASSERT_TRUE(walk::WaitStill(*this, "the door starts", door->name, 5 * 60));
    ASSERT_NO_FATAL_FAILURE(FiveByFour());
    for (int k = 0; k < 4; ++k) {
        cGameObject* detail = door->details[size_t(k)].object;
        cGameObject* mark = Find(door->name + "/marks/mark_" + detail->name.substr(detail->name.find('_') + 1));
        ASSERT_NE(mark, nullptr) << detail->name;
        // The disk is taken near its rim.
        ASSERT_NO_FATAL_FAILURE(DragToward(detail, 0.75f * DrawnHalfSize(detail), mark)) << detail->name;
        const std::string light = std::to_string(4 - k) + "light";
        EXPECT_TRUE(door->animation.IsPlaying(light) || door->animation.HasCurrentClip(light))
            << detail->name << ": its lamp does not light";
        ASSERT_TRUE(walk::WaitStill(*this, light + " runs out", door->name, 3 * 60));
    }
    ASSERT_TRUE(RunUntil(
        "the door opens", [&] { return door->won; }, 60));
}

// The dial enters the digit it is turned to, first in a fresh close-up, then in the game saved and loaded with the
// dial left at that digit: it turns from where it is drawn, not from where a fresh dial would stand.
TEST_F(KnobDragTest, TheCabinetsDialFollowsThePointerAlsoWhereALoadedGameLeftIt) {
    ASSERT_NO_FATAL_FAILURE(Enter("location_3_01"));
    // The clowns' board won, as its win leaves the variables: the dial turns.
    currentGameProfile->GetVariable("location_3_01.code") = "3";
    ASSERT_TRUE(ClickObject("cabinet"));
    ASSERT_TRUE(walk::WaitCloseUp(*this, "the cabinet opens", "location_3_2"));
    ASSERT_NO_FATAL_FAILURE(FiveByFour());
    const auto dialTo = [&](int digit) {
        cGameObject* dial = Find("cabinet_lock/arrow");
        ASSERT_NE(dial, nullptr);
        ASSERT_NO_FATAL_FAILURE(
            DragToward(dial, 0.6f * DrawnHalfSize(dial), Find("cabinet_lock/marks/mark_" + std::to_string(digit))));
        Run(0.2f);
    };
    ASSERT_NO_FATAL_FAILURE(dialTo(4));
    ASSERT_TRUE(DrawnFrame());
    EXPECT_EQ(house_study_workshop::Display(*this, "cabinet_lock"), "4xxx");

    ASSERT_NO_FATAL_FAILURE(SaveAnywhere(*this, "the dial at 4"));
    ASSERT_TRUE(walk::WaitCloseUp(*this, "the cabinet again", "location_3_2"));
    ASSERT_NO_FATAL_FAILURE(FiveByFour());
    EXPECT_NEAR(Turn(walk::DrawnAngle(Find("cabinet_lock/arrow")) - 4 * 2 * kPi / 10), 0.0f, 0.05f)
        << "the loaded close-up shows the dial where it was left";
    ASSERT_NO_FATAL_FAILURE(dialTo(2));
    ASSERT_TRUE(DrawnFrame());
    EXPECT_EQ(house_study_workshop::Display(*this, "cabinet_lock"), "2xxx");
}

// Both hands turned, the game saved and loaded, then each turned again from where the loaded clock shows it.
TEST_F(KnobDragTest, TheClocksHandsFollowThePointerAlsoWhereALoadedGameLeftThem) {
    ASSERT_NO_FATAL_FAILURE(Enter("location_4_1"));
    AddInventoryItemByName(currentLocationForm, "clock_key");
    ASSERT_TRUE(HoldItem("clock_key"));
    ASSERT_TRUE(ClickObject("clock_face"));
    ASSERT_TRUE(walk::WaitCloseUp(*this, "the clock face opens", "location_4_2"));
    const std::string hour = "location_4_2/clock/chas/chas", minute = "location_4_2/clock/minuta/minuta";
    // A hand is taken near its tip (the minute hand beyond the hour hand's): its box runs from the pivot to the tip.
    const auto turn = [&](const std::string& path, float radians) {
        cGameObject* hand = Find(path);
        ASSERT_NE(hand, nullptr) << path;
        ASSERT_TRUE(DrawnFrame());
        const std::vector<Rect> rects = DrawnRects(hand);
        ASSERT_FALSE(rects.empty()) << path;
        const Point boxCentre = InWindow({(rects[0].left + rects[0].right) / 2, (rects[0].top + rects[0].bottom) / 2});
        const Point pivot = DrawnCentre(hand);
        const float reach = 1.6f * std::hypot(boxCentre.x - pivot.x, boxCentre.y - pivot.y);
        ASSERT_NO_FATAL_FAILURE(DragRound(hand, reach, radians)) << path;
        Run(0.3f);
    };
    ASSERT_NO_FATAL_FAILURE(FiveByFour());
    ASSERT_NO_FATAL_FAILURE(turn(minute, 100.0f * kDegree));
    ASSERT_NO_FATAL_FAILURE(turn(hour, -70.0f * kDegree));

    ASSERT_NO_FATAL_FAILURE(SaveAnywhere(*this, "the hands turned"));
    ASSERT_TRUE(walk::WaitCloseUp(*this, "the clock face again", "location_4_2"));
    ASSERT_NO_FATAL_FAILURE(FiveByFour());
    ASSERT_NO_FATAL_FAILURE(turn(minute, -40.0f * kDegree));
    ASSERT_NO_FATAL_FAILURE(turn(hour, 55.0f * kDegree));
}

} // namespace
