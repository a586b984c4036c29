// What the close-ups and the cellar's end show: the desk, once its lock is solved, shows the open drawer with the
// lamp base inside its frame; the fountain's frame stands in the screen's middle with the whole fountain inside it;
// the cellar's win star is over before the popup of what the list gives shows, so it never covers it. The frames
// are pinned as golden pictures.
#include "PlayHarness.h"
#include "playthrough/HallOpening.h"
#include "playthrough/HouseStudyWorkshop.h"
#include "playthrough/Walk.h"

#include "GoldenFrame.h"
#include "platform/Random.h"
#include "sources/framework/cDialogManager.h"
#include "sources/framework/cObjectFader.h"
#include "sources/framework/cScreenFade.h"
#include "sources/framework/cSublocationList.h"
#include "sources/minigames/PuzzleObjectUtils.h"
#include "sources/minigames/cKeyLock.h"

namespace {

using namespace e2e;

class CloseUpFramesTest : public PlayHarness {
protected:
    void Enter(const std::string& location) {
        ASSERT_TRUE(StartUp("-location " + location));
        plat::SeedRand(2024);
        ASSERT_TRUE(RunUntil(
            "enter " + location, [&] { return house_study_workshop::Arrived(location) && gamePanel; }, 60 * 60));
        // Entered straight from the command line, the panel is shown as the way in leaves it.
        if (gamePanel->GetState() == cGameForm::kIdle)
            gamePanel->Show();
        ASSERT_TRUE(RunUntil(
            "the panel works", [] { return gamePanel->GetState() == cGameForm::kWorking; }, 5 * 60));
        ASSERT_TRUE(walk::AnswerStripTipIn(*this, location));
    }
    static cLocationForm* OpenSublocation() {
        return currentLocationForm ? currentLocationForm->sublocations->openSublocation : nullptr;
    }
    static bool Opened(const std::string& name) {
        cLocationForm* open = OpenSublocation();
        return open && open->name == name && open->GetState() == cGameForm::kWorking;
    }
    // The window box of an object as drawn.
    struct Box {
        float left, top, right, bottom;
    };
    Box Drawn(cGameObject* object) {
        cSceneManager::Instance()->RefreshObject(object);
        cBoundingBox box = object->transform.localBox;
        if (!(box.min.x <= box.max.x))
            box = object->transform.collision.GetBounds();
        box.Transform(object->transform.worldMatrix);
        const Point a = ToWindow(object, box.min), b = ToWindow(object, box.max);
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    }
    // Every named object of the close-up lies inside its frame.
    void InsideTheFrame(cLocationForm* closeUp, std::initializer_list<const char*> names) {
        cGameObject* art = Below(closeUp, "frame/frame_art");
        ASSERT_NE(art, nullptr);
        const Box frame = Drawn(art);
        for (const char* name : names) {
            cGameObject* object = closeUp->node.FindDescendant(name);
            ASSERT_NE(object, nullptr) << name;
            const Box box = Drawn(object);
            EXPECT_TRUE(box.left >= frame.left && box.right <= frame.right && box.top >= frame.top &&
                        box.bottom <= frame.bottom)
                << name << " at " << box.left << "," << box.top << "-" << box.right << "," << box.bottom
                << " outside the frame " << frame.left << "," << frame.top << "-" << frame.right << "," << frame.bottom;
        }
    }
};

TEST_F(CloseUpFramesTest, TheSolvedDeskShowsItsOpenDrawerInTheFrame) {
    ASSERT_NO_FATAL_FAILURE(Enter("location_1_1"));
    ASSERT_NO_FATAL_FAILURE(PlayTheHallsOpening(*this));
    // The chest, on its left part (the panel's doll stands before its middle).
    Point chest;
    ASSERT_TRUE(Locate("chest", chest));
    Click(chest.x - 50.0f, chest.y - 20.0f);
    ASSERT_TRUE(RunUntil(
        "the desk", [] { return Opened("closeup_1_1_desk"); }, 5 * 60));
    cLocationForm* desk = OpenSublocation();
    auto* lock = dynamic_cast<cKeyLock*>(desk->node.FindDescendant("drawer_lock"));
    ASSERT_NE(lock, nullptr);
    // Seven turns of the red key and five of the blue one open it.
    for (auto [key, turns] : {std::pair{lock->redKey, 7}, std::pair{lock->blueKey, 5}})
        for (int i = 0; i < turns; ++i) {
            ASSERT_TRUE(ClickOn(key));
            ASSERT_TRUE(RunUntil(
                "the key turns", [&] { return !IsAnimatingOnEither(key); }, 60));
        }
    ASSERT_TRUE(RunUntil(
        "the drawer shown",
        [&] { return Find("lamp_base") && !desk->fader->HasFade(Find("drawer_open")) && !Find("drawer_lock"); },
        5 * 60));
    Run(0.5f);
    ASSERT_NO_FATAL_FAILURE(InsideTheFrame(desk, {"drawer_open", "lamp_base"}));
    testsupport::ExpectGoldenFrame(kGolden, "desk_solved", Screenshot());
}

TEST_F(CloseUpFramesTest, TheFountainStandsInsideItsFrameInTheScreensMiddle) {
    ASSERT_NO_FATAL_FAILURE(Enter("location_2_3"));
    ASSERT_TRUE(ClickObject("fountain"));
    ASSERT_TRUE(RunUntil(
        "the fountain", [] { return Opened("location_2_2_2"); }, 5 * 60));
    cLocationForm* fountain = OpenSublocation();
    ASSERT_TRUE(RunUntil(
        "a bird on the perch", [&] { return Find("bird_a") || Find("bird_b"); }, 5 * 60));
    Run(0.5f);
    cGameObject* bird = Find("bird_a") ? Find("bird_a") : Find("bird_b");
    ASSERT_NO_FATAL_FAILURE(
        InsideTheFrame(fountain, {"water", "spray", "shape_1", "shape_2", "shape_3", bird->name.c_str()}));
    // The frame's middle is the screen's.
    const Box frame = Drawn(Below(fountain, "frame/frame_art"));
    EXPECT_NEAR((frame.left + frame.right) / 2, 512.0f, 2.0f);
    EXPECT_NEAR((frame.top + frame.bottom) / 2, 368.0f, 40.0f);
    testsupport::ExpectGoldenFrame(kGolden, "fountain_open", Screenshot());
}

// The fountain's changing object is found where it is drawn, as the Hall's is: counted, told in its window, and
// the close-up stays open under it.
TEST_F(CloseUpFramesTest, TheFountainsChangingObjectIsFoundWhereItIsDrawn) {
    ASSERT_NO_FATAL_FAILURE(Enter("location_2_3"));
    ASSERT_TRUE(ClickObject("fountain"));
    ASSERT_TRUE(RunUntil(
        "the fountain", [] { return Opened("location_2_2_2"); }, 5 * 60));
    ASSERT_TRUE(ClickObject("morph_2"));
    ASSERT_TRUE(WaitDrawn("the morph window", "morph_window/window/text", 2 * 60));
    EXPECT_EQ(Var("global.morphing_found"), "1");
    EXPECT_THAT(ShownText("morph_window/window/text"), ::testing::HasSubstr("1"));
    ASSERT_TRUE(WaitGone("the morph window goes", "morph_window", 6 * 60));
    EXPECT_TRUE(Opened("location_2_2_2"));
}

TEST_F(CloseUpFramesTest, TheCellarsWinStarIsOverBeforeItsPopupShows) {
    ASSERT_NO_FATAL_FAILURE(Enter("l1_1_ispy_cellar"));
    for (const char* item : {"key_1", "key_2", "cellar_box", "book", "bottle", "candle", "boy"})
        ASSERT_TRUE(ClickObject(item)) << item;
    // Frame by frame until the popup works: never the star and the popup on the screen together.
    bool together = false;
    ASSERT_TRUE(RunUntil(
        "the popup",
        [&] {
            const int popup = FormState("add_inventory_form");
            together = together ||
                       ((popup == cGameForm::kAppear || popup == cGameForm::kWorking) && Find("game_panel/endeffect"));
            return popup == cGameForm::kWorking;
        },
        10 * 60));
    EXPECT_FALSE(together) << "the win star covered the popup";
    EXPECT_EQ(Find("game_panel/endeffect"), nullptr);
}

} // namespace
