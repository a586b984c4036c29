// The hint panel on the demo's panel: the charge's refill, the button's visibility, the delayed effect over a
// hidden object, the effects and arrow of the solver's actions, and the doll's idling.
#include "GamePanelFixture.h"

#include "scene/profiles/cProfileManager.h"
#include "sources/panels/cDiary.h"
#include "sources/panels/cHintPanel.h"
#include "sources/panels/cIspyPanel.h"

#include <set>

namespace {

using paneltest::GamePanelTest;

class HintPanelTest : public GamePanelTest {
protected:
    void SetUp() override {
        GamePanelTest::SetUp();
        hints = panel->hintPanel.get();
        ASSERT_NE(hints, nullptr);
        ASSERT_NE(hints->doll, nullptr);
        ASSERT_NE(hints->hintButton, nullptr);
        ASSERT_NE(hints->arrow, nullptr);
        location->node.SetParent(scene->GetDefaultCamera(), true);
        target = new cGameObject("door", location);
        cMatrix at;
        at.InitTranslation({300, 400, 50});
        target->transform.SetLocalMatrix(at);
        scene->RefreshObject(location);
        TakeSounds();
    }
    cHintPanel* hints = nullptr;
    cGameObject* target = nullptr;
};

TEST_F(HintPanelTest, AnEmptiedChargeRefillsThroughTheDisplay) {
    hints->doll->properties.active = false;
    // The cheat flag makes the display refill at once.
    cProfileManager::Instance()->cheatMode = true;
    profile->hintProgress = 0.0f;
    std::vector<float> charges;
    bool enabledBeforeFull = false;
    for (int i = 0; i < 400 && profile->hintProgress < 1.0f; ++i) {
        Frame(0.05f);
        if (charges.empty() || charges.back() != profile->hintProgress)
            charges.push_back(profile->hintProgress);
        if (profile->hintProgress < 1.0f)
            enabledBeforeFull |= hints->hintButton->IsEnabled();
    }
    cProfileManager::Instance()->cheatMode = false;
    ASSERT_FALSE(charges.empty());
    EXPECT_EQ(charges.back(), 1.0f);
    EXPECT_EQ(charges.front(), 0.5f);
    EXPECT_FALSE(enabledBeforeFull);
    EXPECT_TRUE(hints->hintButton->IsEnabled());
    const std::vector<std::string> sounds = TakeSounds();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "hint_full"), sounds.end());
    EXPECT_EQ(profile->GetVariable("gpanel.animateDoll"), "false");
}

TEST_F(HintPanelTest, TheButtonHidesInTheFigureHouseAndWithTheDiaryOpen) {
    struct Case {
        const char* location;
        bool diaryOpen;
        const char* clip;
    };
    const Case cases[] = {
        {"location_2_1", false, "show_hint_button"},
        {"figurehouse", false, "hide_hint_button"},
        {"location_2_1", true, "hide_hint_button"},
    };
    for (const Case& c : cases) {
        EnterLocation(c.location);
        auto* diary = new cDiary("diary", scene->GetDefaultCamera());
        cDiary::instance = diary;
        if (c.diaryOpen)
            diary->SelectState(cGameForm::kWorking);
        hints->Update(0.0f);
        EXPECT_TRUE(hints->hintButton->animation.HasCurrentClip(c.clip)) << c.location;
        cDiary::instance = nullptr;
        delete diary;
    }
}

TEST_F(HintPanelTest, TheHiddenObjectEffectComesASecondLaterWithTheDoll) {
    for (bool doll : {true, false}) {
        hints->doll->properties.active = doll;
        hints->ClearHint();
        hints->ShowHintAt(cHintPanel::kIspyTarget, {300, 400, 0});
        EXPECT_EQ(hints->displayMode, cHintPanel::kIspyTarget);
        ASSERT_NE(hints->hintEffect, nullptr);
        EXPECT_EQ(hints->hintEffect->transform.worldMatrix.m[3][2], -800.0f);
        float shownAfter = -1.0f;
        for (float t = 0.0f; t < 2.0f && shownAfter < 0.0f; t += 0.1f) {
            hints->Update(0.1f);
            if (hints->hintEffect->properties.active)
                shownAfter = t;
        }
        if (doll)
            EXPECT_NEAR(shownAfter, 1.0f, 0.15f);
        else
            EXPECT_LT(shownAfter, 0.15f);
    }
}

TEST_F(HintPanelTest, ActionsShowTheirEffectsAndTheItemArrow) {
    // Kind 5 with a direction: the direction's effect at the target, the charge kept.
    cHintAction go;
    go.kind = 5;
    go.target = "door";
    go.direction = "down";
    hints->ShowHintAction(go);
    cGameObject* effect = location->node.FindChild("hint");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->node.children.at(0)->name, "sign");
    EXPECT_EQ(effect->transform.worldMatrix.m[3][2], 49.0f);
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{"hint"});
    EXPECT_EQ(profile->hintProgress, 1.0f);
    // An item to use: the strip shows it and, once still, the arrow stands over its slot; taking the item hides
    // the arrow, once.
    Give({"compass", "lantern"});
    cHintAction use;
    use.kind = 9;
    use.target = "door";
    use.item = "lantern";
    hints->ShowHintAction(use);
    EXPECT_EQ(hints->displayMode, cHintPanel::kItemArrow);
    Run(3.0f);
    EXPECT_EQ(hints->displayMode, cHintPanel::kNoDisplay);
    EXPECT_TRUE(hints->arrow->properties.active);
    hints->HideArrowForItem("compass");
    EXPECT_NE(hints->arrow->animation.GetCurrentAnimationName(), "hide_arrow");
    hints->HideArrowForItem("lantern");
    EXPECT_EQ(hints->arrow->animation.GetCurrentAnimationName(), "hide_arrow");
    // An item with no slot: the arrow mode still ends after one try.
    use.item = "no_such_item";
    hints->ShowHintAction(use);
    Run(3.0f);
    EXPECT_EQ(hints->displayMode, cHintPanel::kNoDisplay);
}

TEST_F(HintPanelTest, ResetFillsTheChargeAtOnce) {
    profile->hintProgress = 0.5f;
    hints->ResetHint();
    EXPECT_EQ(profile->hintProgress, 1.0f);
    EXPECT_TRUE(hints->hintButton->IsEnabled());
}

} // namespace
