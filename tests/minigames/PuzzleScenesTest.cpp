// The puzzle objects' key looks in their demo scenes, against golden frames.
#include "PuzzleSceneFixture.h"

#include "platform/Random.h"
#include "sources/minigames/cClockScene.h"
#include "sources/minigames/cCodeLock.h"
#include "sources/minigames/cKeyLock.h"
#include "sources/minigames/cMorphingObject.h"

using namespace puzzletest;

namespace {

using PuzzleScenesTest = PuzzleSceneTest;

// The golden start frame is taken with the mouse parked at a corner, then the red key is clicked
// seven times and the blue key five, with half a second of frames after each click; the solved
// frame is compared only once code_valid reads "true".
TEST_F(PuzzleScenesTest, TheKeyLockAtItsStartAndSolved) {
    Load("closeup_1_1_desk");
    auto* lock = dynamic_cast<cKeyLock*>(Find("drawer_lock"));
    ASSERT_NE(lock, nullptr);
    HoverAt(20, 20);
    ExpectGolden("puzzle_keylock_start");
    for (auto [key, times] : {std::pair{lock->redKey, 7}, std::pair{lock->blueKey, 5}}) {
        for (int i = 0; i < times; ++i) {
            ClickOn(key);
            Run(0.5f);
        }
    }
    ASSERT_EQ(Var("closeup_1_1_desk.code_valid"), "true");
    ExpectGolden("puzzle_keylock_solved");
}

TEST_F(PuzzleScenesTest, TheDialLockShowsItsEmptyAndItsOpeningCode) {
    Load("location_3_2");
    auto* lock = dynamic_cast<cCodeLock*>(Find("cabinet_lock"));
    ASSERT_NE(lock, nullptr);
    // Both code variables are set after Load but before any frame or drag.
    Var("location_3_01.code") = "3";
    Var("location_3_2.code") = "4213";
    HoverAt(20, 20);
    ExpectGolden("puzzle_codelock_empty");
    float at = 0.0f;
    for (int digit : {4, 2, 1, 3}) {
        // A digit maps to tenths of a full turn clockwise from straight up; 4 gives 4 × 2π / 10 ≈
        // 2.513 rad. Each drag starts where the last one ended, so the dial goes 0 → 4 → 2 → 1 → 3
        // tenths.
        const float to = float(digit) * 6.2831855f / 10.0f;
        DragRound(lock->dial.object, 50.0f, at, to);
        at = to;
    }
    ASSERT_EQ(Var("location_3_2.code_valid"), "true");
    HoverAt(20, 20);
    ExpectGolden("puzzle_codelock_4213");
}

TEST_F(PuzzleScenesTest, TheClockFaceAtItsStartAndSolved) {
    Load("location_4_2");
    auto* clock = dynamic_cast<cClockScene*>(Find("clock"));
    ASSERT_NE(clock, nullptr);
    HoverAt(20, 20);
    ExpectGolden("puzzle_clock_start");
    // Each hand's parent turns it so that the solved angles show a quarter to four.
    auto turnHand = [&](cDragRotator& hand, float radius, float to) {
        // The drag starts at the angle the hand's parent already gives it, so each target is added
        // to that rest angle rather than taken as absolute.
        const float rest = ParentAngle(hand.object);
        DragRound(hand.object, radius, rest, rest + to);
    };
    turnHand(clock->rotators[0], 60.0f, 3.545f);
    turnHand(clock->rotators[1], 120.0f, 1.327f);
    HoverAt(At(clock).first + 110.0f, At(clock).second + 110.0f);
    ASSERT_EQ(Var("location_4_2.code_valid"), "true");
    ExpectGolden("puzzle_clock_solved");
}

TEST_F(PuzzleScenesTest, TheDollHouseWithItsFirstRoomChainedAndGood) {
    Load("figurehouse");
    // These are the same values FigureHouseTest's Reset sets.
    Var("figurehouse.playing_scene") = "nothing";
    Var("global.doll_status") = "clear";
    HoverAt(20, 20);
    ExpectGolden("puzzle_figurehouse_chain");
    Var("global.room1") = "good";
    Find("lock1")->properties.active = false;
    // 0.6 s lets the chained look finish its "hide", so only the "good" look shows.
    Run(0.6f);
    ExpectGolden("puzzle_figurehouse_good");
}

TEST_F(PuzzleScenesTest, TheHallsMorphingObjectHalfWayThroughACrossFade) {
    // The seed fixes the morph's random starting timer, so the same frame is reached every run.
    plat::SeedRand(7);
    Load("location_1_1");
    auto* morph = dynamic_cast<cMorphingObject*>(Find("background/morph_1"));
    ASSERT_NE(morph, nullptr);
    while (!morph->fadeIn.playing)
        Frame(0.05f);
    // Half of the one-second cross-fade, where both children show at about half alpha.
    Run(0.5f);
    ExpectGolden("puzzle_morph_half");
}

TEST_F(PuzzleScenesTest, TheShedWithTheLanternLightAtTheCursor) {
    Load("location_2_2_1");
    HoverAt(640, 300);
    HoverAt(640, 300);
    ExpectGolden("puzzle_shed_lantern");
}

} // namespace
