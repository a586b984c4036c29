// The hint panel on the demo's panel: the charge's refill, the button's visibility, the delayed effect over a
// hidden object, the effects and arrow of the solver's actions, and the doll's idling.
#include "GamePanelFixture.h"

#include "resource_man/cTextManager.h"
#include "scene/objects/cGameText.h"
#include "scene/profiles/cProfileManager.h"
#include "sources/framework/cDialogManager.h"
#include "sources/framework/cHelpManager.h"
#include "sources/minigames/cMinigame.h"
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
    // The doll as a case sets it: shown or not, one state child active (none for ""), at rest or playing a clip.
    // A skin's stopped clips fade out: one model step of a second lets them end.
    void SetDoll(bool active, const char* child, const char* clip) {
        hints->doll->properties.active = active;
        hints->PlayDollAnimation(child);
        SettleDoll();
        if (clip)
            hints->doll->modelAnimation.Play(clip);
    }
    void SettleDoll() {
        hints->doll->animation.StopAll();
        hints->doll->modelAnimation.StopAll();
        hints->doll->model->Update(1.0f);
        ASSERT_FALSE(DollBusy());
    }
    bool DollBusy() const {
        return hints->doll->modelAnimation.IsAnyPlaying() || hints->doll->animation.IsAnyPlaying();
    }
    // The recharge display with its clips stopped, then "hint_progress" running on its model when asked. The doll
    // is the display's child: it is set afterwards.
    void SetDisplay(bool refilling) {
        hints->rechargeDisplay->animation.StopAll();
        hints->rechargeDisplay->modelAnimation.StopAll();
        if (refilling)
            hints->rechargeDisplay->modelAnimation.Play("hint_progress");
    }
    // A hidden-object list open (or none): the doll then takes part in the refill and never idles.
    void SetList(bool open) {
        cIspyPanel* ispy = panel->ispyPanel.get();
        if (open && ispy->lists.empty())
            ispy->BeginScene("text", "cellar");
        else if (!open && !ispy->lists.empty())
            ispy->Reset();
        ASSERT_EQ(ispy->HasOpenScene(), open);
    }
    std::string& AnimateDoll() { return profile->GetVariable("gpanel.animateDoll"); }
    bool Heard(const char* sound) {
        const std::vector<std::string> sounds = TakeSounds();
        return std::find(sounds.begin(), sounds.end(), sound) != sounds.end();
    }

    cHintPanel* hints = nullptr;
    cGameObject* target = nullptr;
};

// One update of the charge machine from each state it can be in: the charge, whether the doll is shown, which of
// the doll's and the display's clips still play, and the profile's "gpanel.animateDoll". The demo's doll is a skin:
// its "hint_use" and "glow" hold the charge back until they have run.
TEST_F(HintPanelTest, TheChargeMachineStepByStep) {
    struct Case {
        const char* what;
        // before
        float charge;
        bool list;
        bool dollShown;
        const char* dollChild;
        const char* dollClip;
        bool displayRefilling;
        bool captionRunning; // "hint_show_text" on the display's object animation
        const char* animateDoll;
        // after
        float chargeAfter;
        const char* animateDollAfter;
        const char* dollChildAfter;
        bool dollBusyAfter;
        bool displayRefillingAfter;
        bool captionAfter;
        bool fullSound;
    };
    const Case cases[] = {
        {"charged, the doll at rest plays its hint", 1.0f, true, true, "", nullptr, false, false, "false", //
         1.0f, "false", "hint_anim", true, false, false, false},
        {"charged, the doll busy is left alone", 1.0f, true, true, "breathe_animation", "breathe", false, false,
         "false", 1.0f, "false", "breathe_animation", true, false, false, false},
        {"charged, the doll hidden", 1.0f, true, false, "", nullptr, false, false, "false", //
         1.0f, "false", "", false, false, false, false},
        {"used outside a hidden-object scene: the display refills, the doll rests", 0.0f, false, true, "", nullptr,
         false, false, "true", 0.5f, "false", "breathe_animation", false, true, false, false},
        {"used in a hidden-object scene: the doll refills", 0.0f, true, true, "", nullptr, false, false, "false", //
         0.5f, "true", "hint_anim", true, true, false, false},
        {"doll refill: the display still runs", 0.5f, true, true, "hint_anim", nullptr, true, false, "true", //
         0.5f, "true", "hint_anim", false, true, false, false},
        {"doll refill: the display is over, the doll glows", 0.5f, true, true, "hint_anim", nullptr, false, false,
         "true", 0.5f, "true", "hint_animation", true, false, true, false},
        {"doll refill: the glow state at rest", 0.5f, true, true, "hint_animation", nullptr, false, false, "true", //
         1.0f, "true", "hint_animation", false, false, false, true},
        {"display refill running", 0.5f, true, true, "", nullptr, true, false, "false", //
         0.5f, "false", "", false, true, false, false},
        {"display refill over: the caption", 0.5f, true, true, "", nullptr, false, false, "false", //
         0.75f, "false", "", false, false, true, false},
        {"display refill: the caption still shows", 0.75f, true, true, "", nullptr, false, true, "false", //
         0.75f, "false", "", false, false, true, false},
        {"display refill: the caption is over", 0.75f, true, true, "", nullptr, false, false, "false", //
         1.0f, "false", "hint_animation", false, false, false, true},
        {"the doll hidden refills through the display", 0.5f, true, false, "hint_anim", nullptr, false, false, "true",
         0.75f, "true", "hint_anim", false, false, true, false},
    };
    for (const Case& c : cases) {
        ASSERT_NO_FATAL_FAILURE(SetList(c.list));
        SetDisplay(c.displayRefilling);
        if (c.captionRunning)
            hints->rechargeDisplay->animation.Play("hint_show_text");
        ASSERT_NO_FATAL_FAILURE(SetDoll(c.dollShown, c.dollChild, c.dollClip));
        profile->hintProgress = c.charge;
        AnimateDoll() = c.animateDoll;
        hints->idleTimer = 0.0f;
        cHintPanel::breatheTimer = 0.0f;
        TakeSounds();
        hints->Update(0.0f);
        EXPECT_EQ(profile->hintProgress, c.chargeAfter) << c.what;
        EXPECT_EQ(AnimateDoll(), c.animateDollAfter) << c.what;
        EXPECT_EQ(hints->GetDollAnimation(), c.dollChildAfter) << c.what;
        EXPECT_EQ(DollBusy(), c.dollBusyAfter) << c.what;
        EXPECT_EQ(hints->rechargeDisplay->modelAnimation.IsPlaying("hint_progress"), c.displayRefillingAfter) << c.what;
        EXPECT_EQ(hints->rechargeDisplay->animation.IsPlaying("hint_show_text"), c.captionAfter) << c.what;
        EXPECT_EQ(Heard("hint_full"), c.fullSound) << c.what;
        // The button works exactly while charged.
        EXPECT_EQ(hints->hintButton->IsEnabled(), c.chargeAfter >= 1.0f) << c.what;
    }
}

// A used hint runs the display's "hint_progress" over 60 s, 120 s in hard mode, 1 s with the cheat flag.
TEST_F(HintPanelTest, TheRechargeTakesSixtyOrOneHundredTwentySecondsOrOneWithTheCheat) {
    struct Case {
        bool hard;
        bool cheat;
        float seconds;
    };
    for (const Case& c :
         {Case{false, false, 60.0f}, Case{true, false, 120.0f}, Case{false, true, 1.0f}, Case{true, true, 1.0f}}) {
        profile->noHelp = c.hard;
        cProfileManager::Instance()->cheatMode = c.cheat;
        profile->hintProgress = 0.0f;
        hints->Update(0.0f);
        EXPECT_EQ(hints->rechargeDisplay->modelAnimation.GetLength("hint_progress"), c.seconds)
            << "hard " << c.hard << ", cheat " << c.cheat;
        EXPECT_TRUE(hints->rechargeDisplay->modelAnimation.IsPlaying("hint_progress"));
    }
    cProfileManager::Instance()->cheatMode = false;
    profile->noHelp = false;
}

// In a hidden-object scene with the doll shown, a used hint refills through the doll: its hint, then its glow,
// and the charge is full again with the full sound.
TEST_F(HintPanelTest, TheDollRefillEnds) {
    hints->doll->properties.active = true;
    ASSERT_NO_FATAL_FAILURE(SetList(true));
    // The display's part takes 1 s with the cheat flag.
    cProfileManager::Instance()->cheatMode = true;
    profile->hintProgress = 0.0f;
    TakeSounds();
    std::vector<std::string> states;
    for (int i = 0; i < 200 && profile->hintProgress < 1.0f; ++i) {
        Frame(0.05f);
        if (states.empty() || states.back() != hints->GetDollAnimation())
            states.push_back(hints->GetDollAnimation());
    }
    cProfileManager::Instance()->cheatMode = false;
    EXPECT_EQ(profile->hintProgress, 1.0f);
    EXPECT_EQ(AnimateDoll(), "true");
    EXPECT_EQ(states, (std::vector<std::string>{"hint_anim", "hint_animation"}));
    EXPECT_TRUE(Heard("hint_full"));
}

// With no list open and the doll at rest: it breathes every 2 s and idles once the idle timer passes 20 s; with a
// list open, or the doll still playing, it is left alone. Clips end between the updates here.
TEST_F(HintPanelTest, TheDollBreathesEveryTwoSecondsAndIdlesAfterTwenty) {
    // A display refill runs, so the charge step leaves the doll alone.
    profile->hintProgress = 0.5f;
    AnimateDoll() = "false";
    SetDisplay(true);
    ASSERT_NO_FATAL_FAILURE(SetDoll(true, "", nullptr));
    hints->idleTimer = 0.0f;
    cHintPanel::breatheTimer = 0.0f;
    const float dt = 0.25f;
    std::vector<float> breaths, idles;
    for (int frame = 1; frame <= 170; ++frame) {
        ASSERT_NO_FATAL_FAILURE(SettleDoll());
        hints->Update(dt);
        const float t = float(frame) * dt;
        if (!DollBusy())
            EXPECT_EQ(hints->GetDollAnimation(), "breathe_animation") << t;
        else if (hints->GetDollAnimation() == "breathe_animation")
            breaths.push_back(t);
        else if (hints->GetDollAnimation() == "idle_anim")
            idles.push_back(t);
        else
            ADD_FAILURE() << hints->GetDollAnimation() << " at " << t;
    }
    // The idle timer passes 20 s at 20.25 s and starts again: twice in 42.5 s.
    EXPECT_EQ(idles, (std::vector<float>{20.25f, 40.5f}));
    // A breath as soon as the breathe timer is above 2 s: 2.25 s apart, one frame more over an idle frame (the
    // breathe timer rests while the doll idles).
    ASSERT_GE(breaths.size(), 10u);
    EXPECT_EQ(breaths.front(), 2.5f);
    for (size_t i = 1; i < breaths.size(); ++i) {
        const bool overIdle =
            std::any_of(idles.begin(), idles.end(), [&](float t) { return t > breaths[i - 1] && t < breaths[i]; });
        EXPECT_EQ(breaths[i] - breaths[i - 1], overIdle ? 2.5f : 2.25f) << breaths[i];
    }
    // A list open or the doll busy: no breath, no idle, whatever the timers say.
    for (bool list : {true, false}) {
        ASSERT_NO_FATAL_FAILURE(SetList(list));
        ASSERT_NO_FATAL_FAILURE(SetDoll(true, "hint_anim", list ? nullptr : "hint_use"));
        hints->idleTimer = 30.0f;
        cHintPanel::breatheTimer = 3.0f;
        hints->Update(dt);
        EXPECT_EQ(hints->GetDollAnimation(), "hint_anim") << list;
        EXPECT_EQ(cHintPanel::breatheTimer, 3.0f) << list;
    }
}

// What a press of the button does when it is not the solver's turn: a minigame is skipped as won with the charge
// kept; a hidden-object list points at its item and empties the charge; a tip on screen stops the press; with no
// action left the hint speaker says so.
TEST_F(HintPanelTest, APressSkipsAMinigamePointsIntoAListOrSaysNothingIsLeft) {
    // A minigame: the caption reads "skip"; the press wins it, plays the end effect, keeps the charge.
    auto* minigame = new cMinigame("minigame_l2_gate", scene->GetDefaultCamera());
    minigame->Show();
    ASSERT_EQ(cMinigame::GetCurrent(), minigame);
    profile->hintProgress = 1.0f;
    hints->Update(0.0f);
    EXPECT_EQ(static_cast<cGameText*>(hints->hintButton->node.FindChild("text"))->textModel.text,
              cTextManager::Instance()->GetText("skip"));
    TakeSounds();
    hints->OnHintClick();
    EXPECT_EQ(minigame->result, "win");
    EXPECT_TRUE(panel->IsEndEffectPlaying());
    EXPECT_EQ(profile->hintProgress, 1.0f);
    delete minigame;
    ASSERT_EQ(cMinigame::GetCurrent(), nullptr);

    // A list with a shown item: the hint effect goes over it, the charge empties, the hint sound plays for the
    // effect and for the press.
    location->properties.active = true;
    cIspyPanel* ispy = panel->ispyPanel.get();
    ispy->BindLocation(location);
    ASSERT_NO_FATAL_FAILURE(SetList(true));
    ASSERT_TRUE(ispy->AddItem(cIspyItem::Bind(location, target)));
    TakeSounds();
    hints->OnHintClick();
    EXPECT_EQ(hints->displayMode, cHintPanel::kIspyTarget);
    EXPECT_EQ(profile->hintProgress, 0.0f);
    EXPECT_EQ(TakeSounds(), (std::vector<std::string>{"hint", "hint"}));
    // Nothing shown in the list: nothing happens.
    target->properties.active = false;
    hints->displayMode = cHintPanel::kNoDisplay;
    profile->hintProgress = 1.0f;
    hints->OnHintClick();
    EXPECT_EQ(hints->displayMode, cHintPanel::kNoDisplay);
    EXPECT_EQ(profile->hintProgress, 1.0f);
    EXPECT_TRUE(TakeSounds().empty());
    target->properties.active = true;
    ispy->EndScene("cellar");
    profile->ispyScenes.clear();
    ASSERT_NO_FATAL_FAILURE(SetList(false));

    // No action left for this location (it has no scenario): "exitkp", or "exitkpce" in the bonus chapter, from
    // the hint speaker; the charge stays full. A tip on screen: nothing at all.
    new cDialogManager(nullptr);
    new cHelpManager(scene->GetDefaultCamera());
    Frame(0.0f);
    struct Case {
        bool tip;
        const char* ceMode;
        const char* dialog; // "" for none
    };
    for (const Case& c : {Case{false, "false", "exitkp"}, Case{false, "true", "exitkpce"}, Case{true, "false", ""}}) {
        helpManager->tipShown = c.tip;
        profile->GetVariable("global.ce_mode") = c.ceMode;
        dialogManager->Clear();
        dialogManager->pendingGroup.clear();
        dialogManager->pendingDialog.clear();
        TakeSounds();
        hints->OnHintClick();
        const bool pending = !dialogManager->pendingDialog.empty();
        EXPECT_EQ(pending ? dialogManager->pendingDialog : dialogManager->currentDialog, c.dialog) << c.ceMode;
        if (pending) {
            EXPECT_EQ(dialogManager->pendingGroup, "hint");
        }
        EXPECT_EQ(profile->hintProgress, 1.0f);
        EXPECT_EQ(hints->displayMode, cHintPanel::kNoDisplay);
    }
    helpManager->tipShown = false;
}

TEST_F(HintPanelTest, AnEmptiedChargeRefillsThroughTheDisplay) {
    hints->doll->properties.active = false;
    // The cheat flag makes the display refill at once.
    cProfileManager::Instance()->cheatMode = true;
    profile->hintProgress = 0.0f;
    cGameObject* caption = hints->hintButton->node.FindChild("text");
    ASSERT_NE(caption, nullptr);
    std::vector<float> charges;
    bool enabledBeforeFull = false;
    bool captionHidden = false;
    for (int i = 0; i < 400 && profile->hintProgress < 1.0f; ++i) {
        Frame(0.05f);
        if (profile->hintProgress < 1.0f)
            captionHidden |= caption->transform.localColour.a == 0.0f;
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
    // The caption hides while the charge refills and reads again once it is full.
    EXPECT_TRUE(captionHidden);
    EXPECT_EQ(caption->transform.localColour.a, 1.0f);
    const std::vector<std::string> sounds = TakeSounds();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "hint_full"), sounds.end());
    EXPECT_EQ(profile->GetVariable("gpanel.animateDoll"), "false");
}

// The doll house keeps the button: a figure waits there for its room, and the hint shows which.
TEST_F(HintPanelTest, TheButtonShowsInTheFigureHouseAndHidesWithTheDiaryOpen) {
    struct Case {
        const char* location;
        bool diaryOpen;
        const char* clip;
    };
    const Case cases[] = {
        {"location_2_1", false, "show_hint_button"},
        {"figurehouse", false, "show_hint_button"},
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
        // Once its clip has played it goes, not staying over the item after it is found.
        EXPECT_TRUE(hints->hintEffect->animation.IsAnyPlaying() || hints->hintEffect->modelAnimation.IsAnyPlaying());
        hints->hintEffect->animation.StopAll();
        hints->hintEffect->modelAnimation.StopAll();
        hints->Update(0.1f);
        EXPECT_FALSE(hints->hintEffect->properties.active);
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
    // The effect stays while its clip plays and goes once it has played, so none is left standing for good.
    hints->Update(0.0f);
    EXPECT_FALSE(effect->deletePending);
    effect->animation.StopAll();
    effect->modelAnimation.StopAll();
    hints->Update(0.0f);
    EXPECT_TRUE(effect->deletePending);
    EXPECT_TRUE(hints->spawnedEffects.effects.empty());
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

namespace {

// A game stored while the button refilled: a panel built over it (a loaded game, or back from the menu) starts the
// refill over, as after a use, instead of filling the button within a second; a full or spent charge stays.
TEST_F(HintPanelTest, AStoredRefillStartsOverWhenThePanelIsBuiltAgain) {
    struct Case {
        float stored, built;
        bool fullSoon;
    };
    for (const Case& c : {Case{0.5f, 0.0f, false}, Case{0.0f, 0.0f, false}, Case{1.0f, 1.0f, true}}) {
        profile->hintProgress = c.stored;
        panel->hintPanel = std::make_unique<cHintPanel>(panel);
        hints = panel->hintPanel.get();
        EXPECT_EQ(hints->Charge(), c.built) << c.stored;
        Run(2.0f);
        EXPECT_EQ(hints->Charge() >= 1.0f, c.fullSoon) << c.stored;
        EXPECT_EQ(hints->hintButton->IsEnabled(), c.fullSoon) << c.stored;
    }
}

} // namespace
