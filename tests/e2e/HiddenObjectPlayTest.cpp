// The cellar's hidden-object scene in the running game (entered directly), played with the mouse: the tip after
// 16 s without a find, the hint button pointing at an item a second later and refilling, the finds with their
// texts counted and crossed out as the items land, the compass picked up by the box, and the completed list's
// popup whose items fly into the strip.
#include "PlayHarness.h"

#include "scene/objects/cGameText.h"
#include "sound/cSoundChannel.h"
#include "sound/cSoundPlayer.h"
#include "sound/cSoundResource.h"
#include "sources/framework/cGameProfile.h"
#include "sources/framework/cHelpManager.h"
#include "sources/framework/cScreenFade.h"
#include "sources/panels/cHintPanel.h"
#include "sources/panels/cInventorySlot.h"
#include "sources/panels/cIspyListPanel.h"
#include "sources/panels/cIspyPanel.h"

#include <algorithm>

namespace {

using namespace e2e;

class HiddenObjectPlayTest : public PlayHarness {
protected:
    // The game started in the cellar, its list open and the panel working over it.
    void Enter() {
        ASSERT_TRUE(StartUp("-location l1_1_ispy_cellar"));
        ASSERT_TRUE(RunUntil(
            "enter the cellar",
            [] { return CurrentLocation() == "l1_1_ispy_cellar" && gamePanel && !cScreenFade::Instance()->running; },
            60 * 60));
        // The location does not show the panel yet when it starts: it is shown as the location will show it.
        if (gamePanel->GetState() == cGameForm::kIdle)
            gamePanel->Show();
        ASSERT_TRUE(RunUntil(
            "the list opens", [] { return gamePanel->GetState() == cGameForm::kWorking && List() && !List()->closed; },
            5 * 60));
    }
    static cIspyListPanel* List() {
        cIspyPanel* ispy = gamePanel ? gamePanel->ispyPanel.get() : nullptr;
        return ispy && !ispy->lists.empty() ? dynamic_cast<cIspyListPanel*>(ispy->lists.front()) : nullptr;
    }
    static std::string Shown(cGameObject* slot) {
        auto* text = dynamic_cast<cGameText*>(slot);
        return text ? WideToUtf8String(text->textModel.text) : std::string();
    }
    // The list's slot whose text starts with the prefix, and its text as shown; none or empty when no slot does.
    static cGameObject* SlotOf(const std::string& prefix) {
        for (cGameObject* slot : List()->textSlots)
            if (Shown(slot).rfind(prefix, 0) == 0)
                return slot;
        return nullptr;
    }
    static std::string SlotText(const std::string& prefix) {
        cGameObject* slot = SlotOf(prefix);
        return slot ? Shown(slot) : std::string();
    }
    bool Heard(const std::string& sound) const {
        return std::find(SoundLog().begin(), SoundLog().end(), sound) != SoundLog().end();
    }
    static bool Found(const std::string& item) {
        for (const cIspyScene& scene : currentGameProfile->ispyScenes) {
            auto entry = scene.items.find(item);
            if (entry != scene.items.end())
                return entry->second;
        }
        return false;
    }
};

// 13. 16 s without a find: tip "10" on the arrow "lt"; the hidden-object music plays.
TEST_F(HiddenObjectPlayTest, SixteenSecondsWithoutAFindBringTheTip) {
    ASSERT_NO_FATAL_FAILURE(Enter());
    input.MoveTo(512, 300);
    Run(16.0f);
    ASSERT_NE(helpManager, nullptr);
    EXPECT_TRUE(helpManager->tipShown);
    EXPECT_EQ(helpManager->tipName, "10");
    EXPECT_EQ(helpManager->arrowKey, "lt");
    ASSERT_TRUE(cSoundPlayer::Instance()->IsMusicPlaying());
    EXPECT_EQ(cSoundPlayer::Instance()->GetMusic().back().channel->GetResource()->GetName(), "music_ispy_1");
}

// 14-16: the hint, the finds and the completed list, before any tip.
TEST_F(HiddenObjectPlayTest, TheHintTheFindsAndTheCompletedList) {
    ASSERT_NO_FATAL_FAILURE(Enter());
    cHintPanel* hints = gamePanel->hintPanel.get();

    // 14. The hint button: the effect over an item a second later, the charge used and refilling.
    ASSERT_EQ(currentGameProfile->hintProgress, 1.0f);
    // The panel slid out while the mouse was away: it comes back under the mouse.
    ASSERT_TRUE(HoverObject("inv_panel/mouse_over"));
    ASSERT_TRUE(RunUntil(
        "the panel in", [] { return gamePanel->IsPanelVisible() && !gamePanel->animation.IsPlaying("show_panel"); },
        2 * 60));
    ASSERT_TRUE(ClickObject("button_parent/hint"));
    ASSERT_NE(hints->hintEffect, nullptr);
    EXPECT_LT(currentGameProfile->hintProgress, 1.0f);
    Run(0.8f);
    EXPECT_FALSE(hints->hintEffect->properties.active);
    ASSERT_TRUE(RunUntil(
        "the hint effect", [&] { return hints->hintEffect->properties.active; }, 30));
    EXPECT_EQ(currentGameProfile->hintProgress, 0.5f);
    EXPECT_FALSE(hints->hintButton->IsEnabled());

    // 15. Both keys share a text: "x 2", then the text crossed out once both have landed.
    EXPECT_EQ(SlotText("Iron key"), "Iron key x 2");
    ASSERT_TRUE(ClickObject("key_1"));
    EXPECT_TRUE(Found("key_1"));
    ASSERT_TRUE(RunUntil(
        "key_1 lands", [] { return List()->flights.empty(); }, 6 * 60));
    EXPECT_EQ(SlotText("Iron key"), "Iron key");
    ASSERT_TRUE(ClickObject("key_2"));
    ASSERT_TRUE(RunUntil(
        "key_2 lands", [] { return List()->flights.empty(); }, 6 * 60));
    EXPECT_TRUE(Heard("i_spy_crossing"));
    cGameObject* keys = SlotOf("Iron key");
    ASSERT_NE(keys, nullptr);
    EXPECT_TRUE(keys->animation.HasCurrentClip("complete"));
    // The box gives the compass by script.
    ASSERT_TRUE(ClickObject("cellar_box"));
    EXPECT_TRUE(Found("compass"));
    for (const char* item : {"book", "bottle", "candle", "boy"}) {
        ASSERT_TRUE(ClickObject(item)) << item;
        EXPECT_TRUE(Found(item)) << item;
    }

    // 16. The list complete: the end effect, the popup of the two items; closed, they fly into the strip and the
    // house starts its clip.
    ASSERT_TRUE(RunUntil(
        "the end effect", [] { return gamePanel->IsEndEffectPlaying(); }, 8 * 60));
    ASSERT_TRUE(RunUntil(
        "the popup", [] { return FormState("add_inventory_form") == cGameForm::kWorking; }, 8 * 60));
    EXPECT_NE(Find("add_inventory_form/item21"), nullptr);
    EXPECT_NE(Find("add_inventory_form/item22"), nullptr);
    ASSERT_TRUE(ClickObject("add_inventory_form/close"));
    ASSERT_TRUE(RunUntil(
        "both items held", [] { return HasItem("lamp_glass") && HasItem("(2)boy"); }, 4 * 60));
    ASSERT_TRUE(RunUntil(
        "the items land", [] { return !gamePanel->inventoryPanel->IsAnimating(); }, 6 * 60));
    ASSERT_NE(gamePanel->houseButton, nullptr);
    EXPECT_TRUE(gamePanel->houseButton->animation.HasCurrentClip("house"));
}

} // namespace
