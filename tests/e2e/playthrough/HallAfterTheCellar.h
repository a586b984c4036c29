// The Hall after the cellar (steps 17-20 of the demo's playthrough): a wrong item on the portrait, the desk's key
// lock and the lantern, the journal page and the diary, the morphing object.
//
// Starts from: the Hall "location_1_1" working with the cellar "l1_1_ispy_cellar" open, its list done (scenario in
// "done"); "lamp_glass" x1 and "(2)boy" x1 held; "location_1_1.cellar_open"="true"; the panel working; no dialog.
// Leaves: the Hall working, no sub-location open, no dialog busy, the diary closed, the morph window gone; the
// inventory "(2)boy" x1 and "lantern" x1 (nothing else); "closeup_1_1_desk.code_valid"="true",
// the desk in its state "opened" with "lamp_base" and "fragment_1" hidden;
// "global.morphing_found"="1", "global.diary_was_opened"="true"; journal pages "journal_page_1", "journal_page_3".
// Calls its caller back during the wrong-item remark (17) and with the desk open before its lamp base is taken (18),
// points a reload may follow.
#pragma once

#include "../PlayHarness.h"

#include "resource_man/cTextManager.h"
#include "sources/framework/cDialogManager.h"
#include "sources/framework/cObjectFader.h"
#include "sources/framework/cSublocationList.h"
#include "sources/minigames/PuzzleObjectUtils.h"
#include "sources/minigames/cKeyLock.h"
#include "sources/panels/cDiary.h"
#include "sources/panels/cDiaryPage.h"
#include "sources/panels/cInventorySlot.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace e2e {
namespace hall {

inline cLocationForm* OpenSublocation() {
    return currentLocationForm && currentLocationForm->sublocations ? currentLocationForm->sublocations->openSublocation
                                                                    : nullptr;
}

// Each line of the current dialogue clicked away where its window is drawn.
inline void ClickThroughDialog(PlayHarness& h) {
    ASSERT_TRUE(h.ClickThroughDialogue("the dialogue"));
}

inline bool Heard(const PlayHarness& h, const std::string& sound) {
    return std::find(h.SoundLog().begin(), h.SoundLog().end(), sound) != h.SoundLog().end();
}

// A key of the lock clicked where it is drawn, and its quarter turn given the time it takes on screen.
inline void TurnKey(PlayHarness& h, cGameObject* key) {
    ASSERT_TRUE(h.ClickOn(key));
    h.Run(0.6f);
    EXPECT_FALSE(IsAnimatingOnEither(key)) << "a key still turns 0.6 s after its click";
}

} // namespace hall

inline void PlayHallAfterTheCellar(PlayHarness& h, const AtPoint& at = nullptr) {
    using namespace hall;
    // The cellar done, a click anywhere in it goes back up: once the found items have landed in the strip.
    ASSERT_NE(OpenSublocation(), nullptr);
    ASSERT_EQ(OpenSublocation()->name, "l1_1_ispy_cellar");
    ASSERT_TRUE(h.WaitSlotDrawn("the lamp glass lands", "lamp_glass", 6 * 60));
    ASSERT_TRUE(h.ClickObject("exit_hall"));
    ASSERT_TRUE(h.WaitGone("back in the Hall", "l1_1_ispy_cellar", 5 * 60));
    // The Hall at rest is its portrait, the next thing clicked, still at full strength: the Hall's own idle
    // animations, on the game's random draws, may leave no half second in which nothing of the Hall moves.
    ASSERT_TRUE(h.WaitSettled("the Hall", "portrait", 6 * 60));
    EXPECT_EQ(OpenSublocation(), nullptr);
    EXPECT_EQ(currentLocationForm->GetState(), cGameForm::kWorking);

    // 17. The lamp glass held over the portrait: a wrong-item remark from Mira.
    ASSERT_TRUE(h.HoldItem("lamp_glass"));
    ASSERT_TRUE(h.ClickObject("portrait"));
    ASSERT_TRUE(h.WaitDrawn("the wrong-item remark", "dialog_manager/mira", 2 * 60));
    EXPECT_THAT(dialogManager->currentDialog, ::testing::MatchesRegex("wrong[0-9]+"));
    if (at) {
        ASSERT_NO_FATAL_FAILURE(at("17: the wrong-item remark"));
    }
    ASSERT_NO_FATAL_FAILURE(ClickThroughDialog(h));
    // The right button lets the item go.
    h.input.Button(1, true);
    h.Frame();
    h.input.Button(1, false);
    h.Frame();
    EXPECT_EQ(gamePanel->inventoryPanel->selectedItem, "");

    // 18. The desk: its key lock found by trying the keys (the red one through its eight pictures, and for each
    // the blue one through its eight) until the drawer opens, and the drawer's lamp base, which makes the lantern
    // with the glass held.
    ASSERT_TRUE(h.ClickObject("chest"));
    ASSERT_TRUE(h.WaitSettled("the desk opens", "closeup_1_1_desk", 5 * 60));
    cLocationForm* desk = OpenSublocation();
    ASSERT_NE(desk, nullptr);
    EXPECT_EQ(desk->name, "closeup_1_1_desk");
    EXPECT_EQ(desk->GetState(), cGameForm::kWorking);
    auto* lock = dynamic_cast<cKeyLock*>(desk->node.FindDescendant("drawer_lock"));
    ASSERT_NE(lock, nullptr);
    ASSERT_NE(lock->redKey, nullptr);
    ASSERT_NE(lock->blueKey, nullptr);
    // The drawer open shows the lamp base.
    auto open = [&] {
        h.DrawnFrame();
        return h.IsDrawn("lamp_base");
    };
    int red = 0, blue = 0;
    for (int r = 0; r < 8 && !open(); ++r) {
        for (int b = 0; b < 8 && !open(); ++b) {
            ASSERT_NO_FATAL_FAILURE(TurnKey(h, lock->blueKey));
            ++blue;
        }
        if (open())
            break;
        ASSERT_NO_FATAL_FAILURE(TurnKey(h, lock->redKey));
        ++red;
    }
    EXPECT_EQ(PlayHarness::Var("closeup_1_1_desk.code_valid"), "true");
    // The search ends where the pictures stand at the eighth and the seventh: 7 red turns and, counted modulo the
    // blue key's full rounds of eight, 5 blue ones.
    EXPECT_EQ(red, 7);
    EXPECT_EQ(blue % 8, 5);
    ASSERT_TRUE(h.WaitSettled("the drawer shown", "lamp_base", 3 * 60));
    if (at) {
        ASSERT_NO_FATAL_FAILURE(at("18: the desk open"));
        // A reload built the desk anew.
        desk = OpenSublocation();
        ASSERT_NE(desk, nullptr);
        ASSERT_EQ(desk->name, "closeup_1_1_desk");
    }
    // The lamp base taken with the lamp glass in the strip: the two make the lantern at once.
    ASSERT_TRUE(h.ClickObject("lamp_base"));
    ASSERT_TRUE(h.WaitSlotDrawn("the lantern", "lantern", 6 * 60));
    EXPECT_TRUE(PlayHarness::HasItem("lantern"));
    EXPECT_FALSE(PlayHarness::HasItem("lamp_base"));
    EXPECT_FALSE(PlayHarness::HasItem("lamp_glass"));
    int lanternSlots = 0;
    for (cInventorySlot* slot : gamePanel->inventoryPanel->shownSlots)
        lanternSlots += slot && slot->item == "lantern" ? 1 : 0;
    EXPECT_EQ(lanternSlots, 1);
    EXPECT_TRUE(Heard(h, "combine"));

    // 19. The torn page: "addpage" on the panel; the diary opens on its first spread, and its map tab, not for the
    // Hall, answers with "map_inhome".
    ASSERT_TRUE(h.ClickObject("fragment_1"));
    h.Frame();
    EXPECT_TRUE(gamePanel->animation.IsPlaying("addpage"));
    // Out of the desk by its frame's close button, once the page has gone from it.
    ASSERT_TRUE(h.WaitGone("the page taken", "fragment_1", 60));
    ASSERT_TRUE(h.ClickOn(PlayHarness::Below(desk, "frame/close")));
    ASSERT_TRUE(h.WaitGone("out of the desk", "closeup_1_1_desk", 5 * 60));
    EXPECT_EQ(OpenSublocation(), nullptr);
    ASSERT_NE(gamePanel->diaryButton, nullptr);
    ASSERT_TRUE(h.ClickOn(gamePanel->diaryButton));
    cDiary* diary = cDiary::instance;
    ASSERT_NE(diary, nullptr);
    ASSERT_TRUE(h.WaitSettled("the diary", "effect/diary", 3 * 60));
    EXPECT_EQ(diary->GetState(), cGameForm::kWorking);
    EXPECT_EQ(diary->journal->currentSpread, 0);
    ASSERT_NE(diary->mapButton, nullptr);
    EXPECT_FALSE(diary->mapButton->IsEnabled());
    ASSERT_TRUE(h.ClickOn(diary->mapButton));
    ASSERT_TRUE(h.WaitDrawn("map_inhome", "dialog_manager/mira", 60));
    EXPECT_EQ(dialogManager->currentDialog, "map_inhome");
    ASSERT_NO_FATAL_FAILURE(ClickThroughDialog(h));
    ASSERT_TRUE(h.ClickOn(diary->close));
    ASSERT_TRUE(h.WaitGone("the diary closes", "effect/diary", 3 * 60));
    EXPECT_FALSE(diary->IsOpen());

    // 20. The morphing object: the window counts it, one of the demo's two (the 36 of the full game beside them).
    ASSERT_TRUE(h.ClickObject("morph_1"));
    EXPECT_EQ(PlayHarness::Var("global.morphing_found"), "1");
    ASSERT_TRUE(h.WaitDrawn("the morph window", "morph_window/window/text", 2 * 60));
    EXPECT_EQ(PlayHarness::ShownText("morph_window/window/text"),
              "Well spotted! 1 of the two changing objects in this demo found; the full game hides 36 in all.");
    ASSERT_TRUE(h.WaitGone("the morph window goes", "morph_window", 6 * 60));
    h.Run(0.5f);
    EXPECT_EQ(OpenSublocation(), nullptr);
    EXPECT_EQ(currentLocationForm->GetState(), cGameForm::kWorking);
    EXPECT_FALSE(dialogManager->IsBusy());
    // What the next chapter starts from.
    std::vector<std::pair<std::string, int32_t>> held;
    for (const cGameProfile::Item& item : currentGameProfile->items)
        if (item.count > 0)
            held.emplace_back(item.name, item.count);
    EXPECT_THAT(held, ::testing::UnorderedElementsAre(std::make_pair(std::string("(2)boy"), 1),
                                                      std::make_pair(std::string("lantern"), 1)));
    EXPECT_EQ(PlayHarness::Var("global.diary_was_opened"), "true");
    EXPECT_THAT(currentGameProfile->journalPages, ::testing::ElementsAre("journal_page_1", "journal_page_3"));
    EXPECT_FLOAT_EQ(currentGameProfile->hintProgress, 1.0f);
}

} // namespace e2e
