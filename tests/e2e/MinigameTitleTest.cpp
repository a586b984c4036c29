// The rules of a minigame are drawn in its window's title band, where the player looks when the window opens: the
// gate opened from the Garden, the tower door's details opened with the crank.
#include "MinigameMoves.h"

#include "resource_man/cTextManager.h"
#include "sources/framework/LocationLookups.h"
#include "sources/framework/cScreenFade.h"

#include <functional>

namespace {

using namespace e2e;

class MinigameTitleTest : public PlayHarness {
protected:
    void Enter(const std::string& location) { ASSERT_NO_FATAL_FAILURE(EnterLocation(location)); }
};

struct Opening {
    const char* location;
    const char* minigame;
    const char* textId;
    std::function<void(PlayHarness&)> open;
};

TEST_F(MinigameTitleTest, TheRulesAreDrawnInTheWindowsTitleBand) {
    const Opening openings[] = {
        {"location_2_3", "minigame_l2_gate", "minigames\\minigame_l2_gate",
         [](PlayHarness& h) { ASSERT_TRUE(h.ClickObject("gate")); }},
        {"location_4_1", "minigame_l12_door", "minigames\\minigame_l12_door",
         [](PlayHarness& h) {
             AddInventoryItemByName(currentLocationForm, "crank");
             ASSERT_TRUE(h.HoldItem("crank"));
             ASSERT_TRUE(h.ClickObject("door"));
         }},
    };
    for (const Opening& opening : openings) {
        SCOPED_TRACE(opening.minigame);
        ASSERT_NO_FATAL_FAILURE(Enter(opening.location));
        ASSERT_NO_FATAL_FAILURE(opening.open(*this));
        cMinigame* minigame = OpenedMinigame<cMinigame>(*this, opening.minigame);
        ASSERT_NE(minigame, nullptr);
        Run(0.7f);
        EXPECT_EQ(ShownText(std::string(opening.minigame) + "/rules"),
                  WideToUtf8String(cTextManager::Instance()->GetText(opening.textId)));
        // The band (the window's top 80 units, inside its frame) holds the light strokes of the text; empty it is
        // a dim gradient over the window's purple.
        const plat::Image frame = Screenshot();
        int light = 0;
        for (int y = 110; y < 186; ++y)
            for (int x = 200; x < 824; ++x) {
                const uint32_t p = frame.At(x, y);
                if (((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) > 200 && (p & 0xFF) > 200)
                    ++light;
            }
        EXPECT_GT(light, 300);
        Shutdown();
    }
}

// The lock room fills the screen: its rules are drawn in the room's own title band, and the panel's skip button
// (which reads "Skip" while it charges), Exit and Menu have no thing of the room drawn over or under them.
TEST_F(MinigameTitleTest, TheLockRoomShowsItsRulesAndLeavesTheSkipClear) {
    ASSERT_NO_FATAL_FAILURE(Enter("location_6_1"));
    ASSERT_TRUE(ClickObject("machine"));
    cMinigame* room = OpenedMinigame<cMinigame>(*this, "minigame_l6_lock");
    ASSERT_NE(room, nullptr);
    Run(0.7f);
    EXPECT_EQ(ShownText("minigame_l6_lock/rules"),
              WideToUtf8String(cTextManager::Instance()->GetText("minigames\\lock")));
    const plat::Image frame = Screenshot();
    int light = 0;
    for (int y = 16; y < 96; ++y)
        for (int x = 24; x < 556; ++x) {
            const uint32_t p = frame.At(x, y);
            if (((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) > 200 && (p & 0xFF) > 200)
                ++light;
        }
    EXPECT_GT(light, 300) << "no rules drawn in the room's title band";

    cGameObject* skip = gamePanel->node.FindByPath("panel_hint/button_parent/hint");
    ASSERT_NE(skip, nullptr);
    cGameObject* caption = skip->node.FindChild("text");
    ASSERT_TRUE(IsDrawnObject(caption));
    EXPECT_EQ(ShownText("panel_hint/button_parent/hint/text"), "Skip");
    EXPECT_GT(caption->transform.worldColour.a, 0.99f) << "the skip's caption is not drawn while it charges";
    for (cGameObject* part : {skip, gamePanel->node.FindByPath("panel_menu/exit"), gamePanel->menuButton}) {
        const std::vector<Rect> drawn = DrawnRects(part);
        ASSERT_FALSE(drawn.empty()) << part->name;
        for (cGameObject* thing : room->node.children)
            for (const Rect& r : DrawnRects(thing)) {
                // The room's back wall and its dark fill the screen behind everything.
                if (r.right - r.left > 900.0f)
                    continue;
                for (const Rect& b : drawn)
                    EXPECT_FALSE(r.left < b.right && b.left < r.right && r.top < b.bottom && b.top < r.bottom)
                        << "\"" << thing->name << "\" is drawn over the panel's " << part->name;
            }
    }
    Shutdown();
}

} // namespace
