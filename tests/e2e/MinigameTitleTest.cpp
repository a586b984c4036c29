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
    void Enter(const std::string& location) {
        ASSERT_TRUE(StartUp("-location " + location));
        ASSERT_TRUE(RunUntil(
            "enter " + location,
            [&] { return CurrentLocation() == location && gamePanel && !cScreenFade::Instance()->running; }, 60 * 60));
        // The tower takes no mouse in its first second.
        Run(1.2f);
    }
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

} // namespace
