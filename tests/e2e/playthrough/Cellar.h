// The cellar's hidden-object scene played with the mouse (steps 13-16 of the demo's playthrough).
//
// Starts from: the cellar "l1_1_ispy_cellar" open and working (entered from the Hall, or started directly), its list
// "cellar_list" open in the working panel, nothing found yet, the hint charge full, no tip shown, the mouse resting.
// Leaves: the cellar still open (its scenario in "done"), the list closed, every item found; "lamp_glass" x1 and
// "(2)boy" x1 held and landed in the strip; the house button playing "house"; the hint charge refilling or full.
//
// PlayCellarTip is step 13 (16 s without a find: the tip), PlayCellarFinds steps 14-16 (the hint, the finds, the
// completed list). The finds work with or without the tip shown: the press on the hint button lets a tip go first.
// PlayCellarFinds calls its caller back once the first key has landed, a point a reload may follow.
#pragma once

#include "../PlayHarness.h"

#include "scene/objects/cGameText.h"
#include "sound/cSoundPlayer.h"
#include "sound/cSoundResource.h"
#include "sources/framework/cGameProfile.h"
#include "sources/framework/cHelpManager.h"
#include "sources/panels/cHintPanel.h"
#include "sources/panels/cIspyListPanel.h"
#include "sources/panels/cIspyPanel.h"

#include <algorithm>
#include <string>

namespace e2e {
namespace cellar {

// The cellar's list view in the panel; null before the list opens.
inline cIspyListPanel* List() {
    cIspyPanel* ispy = gamePanel ? gamePanel->ispyPanel.get() : nullptr;
    return ispy && !ispy->lists.empty() ? dynamic_cast<cIspyListPanel*>(ispy->lists.front()) : nullptr;
}
inline std::string Shown(cGameObject* slot) {
    auto* text = dynamic_cast<cGameText*>(slot);
    return text ? WideToUtf8String(text->textModel.text) : std::string();
}
// The list's slot whose text starts with the prefix, and its text as shown; none or empty when no slot does.
inline cGameObject* SlotOf(const std::string& prefix) {
    for (cGameObject* slot : List()->textSlots)
        if (Shown(slot).rfind(prefix, 0) == 0)
            return slot;
    return nullptr;
}
inline std::string SlotText(const std::string& prefix) {
    cGameObject* slot = SlotOf(prefix);
    return slot ? Shown(slot) : std::string();
}
inline bool Heard(const PlayHarness& h, const std::string& sound) {
    return std::find(h.SoundLog().begin(), h.SoundLog().end(), sound) != h.SoundLog().end();
}
// Whether the item of a hidden-object scene is found, as the profile keeps it.
inline bool Found(const std::string& item) {
    for (const cIspyScene& scene : currentGameProfile->ispyScenes) {
        auto entry = scene.items.find(item);
        if (entry != scene.items.end())
            return entry->second;
    }
    return false;
}

} // namespace cellar

// The longest a found item's flight to its text may take: its path lasts under 3 s and its trail dies out soon
// after; the rest is room for a slow machine.
constexpr int kFlightFrames = 20 * 60;

// 13. 16 s without a find: tip "10" on the arrow "lt"; the hidden-object music plays.
inline void PlayCellarTip(PlayHarness& h) {
    h.input.MoveTo(512, 300);
    h.Run(15.5f);
    ASSERT_TRUE(h.WaitDrawn("the cellar's tip", "help/arrow_lt", 60));
    ASSERT_NE(helpManager, nullptr);
    EXPECT_TRUE(helpManager->tipShown);
    EXPECT_EQ(helpManager->tipName, "10");
    ASSERT_TRUE(cSoundPlayer::Instance()->IsMusicPlaying());
    EXPECT_EQ(cSoundPlayer::Instance()->GetMusic().back().channel->GetResource()->GetName(), "music_ispy_1");
}

// 14-16. The hint, the finds and the completed list.
inline void PlayCellarFinds(PlayHarness& h, const AtPoint& at = nullptr) {
    using namespace cellar;
    cHintPanel* hints = gamePanel->hintPanel.get();
    ASSERT_NE(List(), nullptr);

    // 14. The hint button: the effect over an item a second later, the charge used and refilling.
    ASSERT_EQ(currentGameProfile->hintProgress, 1.0f);
    // The panel slid out while the mouse was away: it comes back with the pointer at the screen's bottom edge.
    ASSERT_TRUE(h.ShowPanel());
    ASSERT_TRUE(h.ClickObject("button_parent/hint"));
    EXPECT_FALSE(helpManager && helpManager->tipShown);
    ASSERT_NE(hints->hintEffect, nullptr);
    EXPECT_LT(currentGameProfile->hintProgress, 1.0f);
    h.Run(0.8f);
    h.DrawnFrame();
    EXPECT_FALSE(h.IsDrawn("ispy_hint_effect"));
    ASSERT_TRUE(h.WaitDrawn("the hint effect", "ispy_hint_effect", 30));
    EXPECT_EQ(currentGameProfile->hintProgress, 0.5f);
    EXPECT_FALSE(hints->hintButton->IsEnabled());

    // 15. Both keys share a text: "x 2", then the text crossed out once both have landed.
    EXPECT_EQ(SlotText("Iron key"), "Iron key x 2");
    ASSERT_TRUE(h.ClickObject("key_1"));
    EXPECT_TRUE(Found("key_1"));
    // The key itself fades from the room while its picture flies: only its shadow, a faint mark, stays.
    ASSERT_TRUE(h.WaitDrawn("key_1 flies", "key_1_inv", 30));
    ASSERT_TRUE(h.WaitGone("key_1 lands", "key_1_inv", kFlightFrames));
    EXPECT_EQ(SlotText("Iron key"), "Iron key");
    EXPECT_FALSE(h.IsDrawn("key_1"));
    if (at) {
        ASSERT_NO_FATAL_FAILURE(at("15: the first key found"));
    }
    ASSERT_TRUE(h.ClickObject("key_2"));
    ASSERT_TRUE(h.WaitDrawn("key_2 flies", "key_2_inv", 30));
    ASSERT_TRUE(h.WaitGone("key_2 lands", "key_2_inv", kFlightFrames));
    cGameObject* keys = SlotOf("Iron key");
    ASSERT_NE(keys, nullptr);
    // Crossed out: the slot's line drawn across it.
    cGameObject* strike = keys->node.FindChild("strike");
    ASSERT_NE(strike, nullptr);
    // The list is looked at with the pointer at the bottom edge (the panel slides out while it is away).
    ASSERT_TRUE(h.ShowPanel());
    ASSERT_TRUE(h.WaitDrawn("the iron keys crossed out", strike, kFlightFrames));
    EXPECT_TRUE(Heard(h, "i_spy_crossing"));
    EXPECT_TRUE(keys->animation.HasCurrentClip("complete"));
    EXPECT_EQ(strike->modelAnimation.GetCurrentName(), "complete");
    // The box gives the compass by script.
    ASSERT_TRUE(h.ClickObject("cellar_box"));
    EXPECT_TRUE(Found("compass"));
    for (const char* item : {"book", "bottle", "candle", "boy"}) {
        ASSERT_TRUE(h.ClickObject(item)) << item;
        EXPECT_TRUE(Found(item)) << item;
    }

    // 16. The list complete: the end effect, the popup of the two items; closed, they fly into the strip and the
    // house starts its clip.
    ASSERT_TRUE(h.WaitDrawn("the end effect", "endeffect", 8 * 60));
    ASSERT_TRUE(h.WaitSettled("the popup", "add_inventory_form", 8 * 60));
    EXPECT_TRUE(h.IsDrawn("add_inventory_form/item21"));
    EXPECT_TRUE(h.IsDrawn("add_inventory_form/item22"));
    ASSERT_TRUE(h.ClickObject("add_inventory_form/close"));
    // They land in the strip, looked at with the pointer at the bottom edge.
    ASSERT_TRUE(h.ShowPanel());
    ASSERT_TRUE(h.WaitSlotDrawn("the lamp glass in the strip", "lamp_glass", 6 * 60));
    ASSERT_TRUE(h.WaitSlotDrawn("the boy in the strip", "(2)boy", 6 * 60));
    EXPECT_TRUE(PlayHarness::HasItem("lamp_glass"));
    EXPECT_TRUE(PlayHarness::HasItem("(2)boy"));
    ASSERT_NE(gamePanel->houseButton, nullptr);
    EXPECT_TRUE(gamePanel->houseButton->animation.HasCurrentClip("house"));
}

} // namespace e2e
