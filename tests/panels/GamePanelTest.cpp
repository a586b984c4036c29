// The in-game panel: the slide (forced in over the first location, kept when unchanged, reversed mid-way), the
// automatic slide out and back, the figure house, the pages' cross-fade, the developer keys, Escape, the diary and
// house clicks, the end effect, the rebuild of the strip from the profile, and the panel's part of a saved game.
#include "GamePanelFixture.h"

#include "framework/cMemoryStream.h"
#include "resource_man/cTextManager.h"
#include "scene/controls/cMouseCursor.h"
#include "scene/forms/cModalForm.h"
#include "scene/objects/cGameText.h"
#include "sources/framework/LocationLinks.h"
#include "sources/framework/cGameCursorManager.h"
#include "sources/framework/cGameLogic.h"
#include "sources/framework/cHelpManager.h"
#include "sources/panels/cDiary.h"
#include "sources/scenario/cEvent.h"

namespace {

using paneltest::GamePanelTest;

// DirectInput key codes.
const int kEscape = 1;
const int kDigit3 = 4;

class GamePanelBehaviourTest : public GamePanelTest {
protected:
    float SlideY() { return panel->node.FindChild("inv_panel")->transform.worldMatrix.m[3][1]; }
    float Alpha(int page) { return panel->pages[page]->transform.localColour.a; }
};

TEST_F(GamePanelBehaviourTest, TheSlideOutAndBackReversesWhereItIs) {
    ASSERT_TRUE(panel->IsPanelVisible());
    EXPECT_FLOAT_EQ(SlideY(), 0.0f);
    // The same value only restarts the timer.
    panel->autoHideTimer = 0.5f;
    panel->ShowPanel(true);
    EXPECT_FLOAT_EQ(panel->autoHideTimer, 2.0f);
    EXPECT_FALSE(panel->animation.IsPlaying("show_panel"));

    panel->ShowPanel(false);
    EXPECT_EQ(profile->GetVariable("gpanel.panel_visible"), "false");
    Mouse(512, 500);
    Run(0.2f);
    const float midway = SlideY();
    EXPECT_LT(midway, -20.0f);
    EXPECT_GT(midway, -110.0f);
    panel->ShowPanel(true);
    Frame(0.0f);
    EXPECT_NEAR(SlideY(), midway, 1.0f);
    Run(0.6f);
    EXPECT_FLOAT_EQ(SlideY(), 0.0f);
    EXPECT_EQ(profile->GetVariable("gpanel.panel_visible"), "true");
}

TEST_F(GamePanelBehaviourTest, TheFirstLocationKeepsThePanelIn) {
    EnterLocation("location_1_1");
    panel->ShowPanel(false);
    EXPECT_TRUE(panel->IsPanelVisible());
    Mouse(512, 500);
    Run(3.0f);
    EXPECT_TRUE(panel->IsPanelVisible());
}

TEST_F(GamePanelBehaviourTest, ThePanelSlidesOutTwoSecondsAfterTheMouseLeft) {
    Mouse(512, 60);
    Run(3.0f);
    EXPECT_TRUE(panel->IsPanelVisible());
    Mouse(512, 500);
    Run(1.9f);
    EXPECT_TRUE(panel->IsPanelVisible());
    Run(0.2f);
    EXPECT_FALSE(panel->IsPanelVisible());
    Run(1.0f);
    EXPECT_NEAR(SlideY(), -130.0f, 0.01f);
    // Back in when the mouse reaches the lowest part of the screen.
    Mouse(512, 10);
    Run(0.1f);
    EXPECT_TRUE(panel->IsPanelVisible());
    // Without a zone the panel stays.
    panel->mouseOverZone = nullptr;
    Mouse(512, 500);
    Run(3.0f);
    EXPECT_TRUE(panel->IsPanelVisible());
}

TEST_F(GamePanelBehaviourTest, TheHouseButtonAndTheFigureHouse) {
    cGameObject* house = panel->houseButton;
    Run(0.1f);
    EXPECT_FALSE(house->animation.IsPlaying("house"));
    Give({"(3)slimeman"});
    Run(0.1f);
    EXPECT_TRUE(house->animation.IsPlaying("house"));
    inventory->DropItem("(3)slimeman", 1);
    Run(0.1f);
    EXPECT_FALSE(house->animation.IsPlaying("house"));

    Give({"(2)boy"});
    EnterLocation("figurehouse");
    panel->StorePanelVisible(false);
    Run(0.1f);
    EXPECT_TRUE(panel->IsPanelVisible());
    EXPECT_FALSE(house->animation.IsPlaying("house"));
}

TEST_F(GamePanelBehaviourTest, PagesCrossFade) {
    // The current page: opaque and enabled, no fade.
    panel->SwitchPage(0, 0.5f, 0.0f);
    EXPECT_TRUE(panel->pageTracks.empty());
    EXPECT_FLOAT_EQ(Alpha(0), 1.0f);
    EXPECT_TRUE(panel->pages[0]->IsEnabled());

    panel->SwitchPage(1, 0.5f, 0.0f);
    EXPECT_FALSE(panel->pages[0]->IsEnabled());
    EXPECT_TRUE(panel->pages[1]->IsEnabled());
    EXPECT_EQ(panel->currentPage, 1);
    // A track shows the time it had before each step: six steps show 0.25 s.
    for (int i = 0; i < 6; ++i)
        panel->Update(0.05f);
    EXPECT_NEAR(Alpha(0), 0.5f, 0.001f);
    EXPECT_NEAR(Alpha(1), 0.5f, 0.001f);
    // Interrupted: the fading page keeps its alpha, the new outgoing one starts from opaque.
    panel->SwitchPage(2, 0.5f, 0.2f);
    EXPECT_NEAR(Alpha(0), 0.5f, 0.001f);
    EXPECT_FLOAT_EQ(Alpha(1), 1.0f);
    EXPECT_FLOAT_EQ(Alpha(2), 0.0f);
    for (int i = 0; i < 20; ++i)
        panel->Update(0.05f);
    EXPECT_FLOAT_EQ(Alpha(1), 0.0f);
    EXPECT_FLOAT_EQ(Alpha(2), 1.0f);
    EXPECT_TRUE(panel->pageTracks.empty());
    EXPECT_NEAR(Alpha(0), 0.5f, 0.001f);

    panel->SelectPage(0);
    EXPECT_FLOAT_EQ(Alpha(0), 1.0f);
    EXPECT_FLOAT_EQ(Alpha(2), 0.0f);
    EXPECT_TRUE(panel->pages[0]->IsEnabled());
    EXPECT_FALSE(panel->pages[2]->IsEnabled());

    panel->SetMinigameTitle("minigames\\lock");
    EXPECT_EQ(static_cast<cGameText*>(panel->pages[1]->node.FindChild("minigame"))->textModel.text,
              cTextManager::Instance()->GetText("minigames\\lock"));
}

TEST_F(GamePanelBehaviourTest, DeveloperKeysNeedTheCheatFlag) {
    Key(kDigit3, true);
    Frame();
    EXPECT_TRUE(Strip().empty());
    Key(kDigit3, false);
    Frame();
    cProfileManager::Instance()->cheatMode = true;
    Key(kDigit3, true);
    Frame();
    Frame();
    EXPECT_EQ(Strip(), (std::vector<std::string>{"(10)arrow_1", "(9)arrow_2", "(12)minigamedoor_key", "(4)meat"}));
    Key(kDigit3, false);
    Frame();
    Key(kDigit3, true);
    Frame();
    EXPECT_EQ(Strip(),
              (std::vector<std::string>{"(10)arrow_1#2", "(9)arrow_2#2", "(12)minigamedoor_key#2", "(4)meat#2"}));
    Key(kDigit3, false);
}

// The items a developer key gives fly in from the object the player clicked last.
TEST_F(GamePanelBehaviourTest, DeveloperKeysFlyFromTheLastClickedObject) {
    cProfileManager::Instance()->cheatMode = true;
    auto* clicked = new cGameObject("drawer", location);
    cMatrix place;
    place.InitTranslation({300.0f, 500.0f, 0.0f});
    clicked->transform.SetWorldMatrix(place);
    clicked->transform.worldMatrix = place;
    location->logic->clickedObject = clicked;
    const int kDigit1 = 2;
    Key(kDigit1, true);
    Frame();
    Key(kDigit1, false);
    ASSERT_EQ(Strip(), std::vector<std::string>{"(2)boy"});
    EXPECT_TRUE(inventory->IsAnimating());
    const std::vector<cSlotTrail>& trails = inventory->shownSlots[0]->flyLayer->trails;
    ASSERT_EQ(trails.size(), 1u);
    ASSERT_FALSE(trails[0].track.keys.empty());
    EXPECT_NEAR(trails[0].track.keys[0].matrix.m[3][0], 300.0f, 1.0f);
    EXPECT_NEAR(trails[0].track.keys[0].matrix.m[3][1], 500.0f, 1.0f);
    Run(3.0f);
    EXPECT_FALSE(inventory->IsAnimating());
    EXPECT_TRUE(inventory->shownSlots[0]->shown);
}

// The exit button fires the location's "exit" event for the scenario commands that wait for it.
TEST_F(GamePanelBehaviourTest, TheExitButtonFiresTheExitEvent) {
    cEvent exitEvent;
    exitEvent.eventName = "exit";
    cEvent otherEvent;
    otherEvent.eventName = "on_show";
    location->logic->events = {&exitEvent, &otherEvent};
    inventory->underMouse = false;
    FrameAt(860, 740);
    FrameAt(860, 740, true);
    FrameAt(860, 740);
    EXPECT_TRUE(exitEvent.fired);
    EXPECT_FALSE(otherEvent.fired);
    EXPECT_TRUE(inventory->underMouse);
    location->logic->events.clear();
    // Without a location the click does nothing more.
    delete location;
    location = nullptr;
    panel->OnExitClick();
    EXPECT_TRUE(inventory->underMouse);
}

// The hand over the menu button, the shown house and the strip's arrows, the arrow elsewhere; an object carried
// on the cursor keeps the cursor as it is.
TEST_F(GamePanelBehaviourTest, TheCursorOverThePanel) {
    struct Case {
        float x, y;
        const char* cursor;
    };
    const Case cases[] = {{960, 740, "hand"}, {56, 712, "hand"},   {254, 40, "hand"},
                          {766, 40, "hand"},  {600, 40, "cursor"}, {512, 400, "cursor"}};
    cMouseCursor* cursor = cMouseCursor::Instance();
    for (const Case& c : cases) {
        cursor->SetCursor("lens");
        Mouse(c.x, c.y);
        panel->UpdateCursor();
        EXPECT_EQ(cursor->GetRequestedName(), c.cursor) << c.x << "," << c.y;
    }
    // A hidden house is no button.
    panel->houseButton->properties.active = false;
    Mouse(56, 712);
    panel->UpdateCursor();
    EXPECT_EQ(cursor->GetRequestedName(), "cursor");
    panel->houseButton->properties.active = true;
    cGameObject carried("carried", nullptr);
    panel->cursorManager->attached.push_back(&carried);
    cursor->SetCursor("lens");
    Mouse(960, 740);
    panel->UpdateCursor();
    EXPECT_EQ(cursor->GetRequestedName(), "lens");
    panel->cursorManager->attached.clear();
}

// The parts the mouse can be over: the house, the hint part, the hidden-object page; the menu group has no shape
// of its own, and a hidden part counts for nothing.
TEST_F(GamePanelBehaviourTest, TheMouseOverThePanelsParts) {
    struct Case {
        float x, y;
        bool over;
    };
    const Case cases[] = {{56, 712, true}, {960, 48, true}, {960, 740, false}, {512, 400, false}};
    for (const Case& c : cases) {
        Mouse(c.x, c.y);
        EXPECT_EQ(panel->IsMouseOverPanelParts(), c.over) << c.x << "," << c.y;
    }
    panel->houseButton->properties.active = false;
    Mouse(56, 712);
    EXPECT_FALSE(panel->IsMouseOverPanelParts());
    panel->houseButton->properties.active = true;
}

// The zone low on the screen that brings the panel back is the panel's while it is on screen; once a location
// has hidden the panel, a click there is the location's (its exits lie at the lower corners).
TEST_F(GamePanelBehaviourTest, AHiddenPanelTakesNoMouseFromTheLocation) {
    Mouse(90, 80);
    EXPECT_TRUE(IsMouseOverGamePanel());
    EXPECT_TRUE(IsPickOverInventoryStrip());
    panel->Hide();
    for (int i = 0; i < 40 && panel->IsActive(); ++i)
        Frame(0.05f);
    ASSERT_FALSE(panel->IsActive());
    Mouse(90, 80);
    EXPECT_FALSE(IsMouseOverGamePanel());
    EXPECT_FALSE(IsPickOverInventoryStrip());
}

TEST_F(GamePanelBehaviourTest, EscapeOpensTheOptionsOnlyWhenTheMenuButtonWould) {
    cGameForm* options = panel->optionsWindow;
    ASSERT_NE(options, nullptr);
    auto press = [&]() {
        Key(kEscape, true);
        Frame();
        Key(kEscape, false);
        Frame();
    };
    panel->menuButton->properties.SetEnabled(false);
    press();
    EXPECT_FALSE(options->IsActive());
    panel->menuButton->properties.SetEnabled(true);
    cScreenFade::Instance()->running = true;
    press();
    EXPECT_FALSE(options->IsActive());
    cScreenFade::Instance()->running = false;
    press();
    EXPECT_TRUE(options->IsActive());
    EXPECT_TRUE(panel->IsWindowOpen());
    EXPECT_FLOAT_EQ(options->transform.localMatrix.m[3][2], -1600.0f);
}

TEST_F(GamePanelBehaviourTest, TheDiaryOpensOnAClickUnlessATipShowsOrThePanelIsNotWorking) {
    auto* diary = new cDiary("diary", scene->GetDefaultCamera());
    cDiary::instance = diary;
    const float x = panel->diaryButton->transform.worldMatrix.m[3][0];
    const float y = panel->diaryButton->transform.worldMatrix.m[3][1];
    auto click = [&]() {
        FrameAt(x, y);
        FrameAt(x, y, true);
    };
    // A help manager outside the scene, so that nothing but the test changes its tip flag.
    auto* help = new cHelpManager(nullptr);
    scene->ForgetQueued(help);
    help->tipShown = true;
    click();
    EXPECT_EQ(diary->GetState(), cGameForm::kIdle);
    help->tipShown = false;
    // Appearing (the panel's own input, as the walk would call it in that state).
    panel->SelectState(cGameForm::kAppear);
    Mouse(x, y);
    Mouse(x, y, true);
    EXPECT_TRUE(panel->OnInput());
    EXPECT_EQ(diary->GetState(), cGameForm::kIdle);
    panel->SelectState(cGameForm::kWorking);
    click();
    EXPECT_NE(diary->GetState(), cGameForm::kIdle);
    // The opening diary hides the panel's diary and house buttons (their clips replace "mouse_over").
    EXPECT_TRUE(diary->IsOpen());
    delete help;
}

TEST_F(GamePanelBehaviourTest, TheHouseTakesTheHeldFigureToTheFigureHouse) {
    Give({"(2)boy"});
    SetClickEnabled(panel->houseButton, true);
    const float x = panel->houseButton->transform.worldMatrix.m[3][0];
    const float y = panel->houseButton->transform.worldMatrix.m[3][1];
    inventory->SetCursorItem("(2)boy");
    // Refused while a transition runs: nothing is written.
    cScreenFade::Instance()->running = true;
    FrameAt(x, y);
    FrameAt(x, y, true);
    EXPECT_TRUE(pendingLocation.empty());
    EXPECT_EQ(profile->GetVariable("global.location"), "");
    cScreenFade::Instance()->running = false;
    FrameAt(x, y);
    FrameAt(x, y, true);
    EXPECT_EQ(pendingLocation, "figurehouse");
    EXPECT_TRUE(location->leaving);
    EXPECT_EQ(profile->GetVariable("global.location"), "location_2_1");
    EXPECT_EQ(profile->GetVariable("global.figurehouse"), "(2)boy");
}

TEST_F(GamePanelBehaviourTest, TheEndEffectRunsFromZeroToOneAndGoes) {
    EXPECT_FALSE(panel->IsEndEffectPlaying());
    panel->PlayEndEffect();
    ASSERT_TRUE(panel->IsEndEffectPlaying());
    EXPECT_NEAR(panel->GetEndEffectProgress(), 0.0f, 1e-5f);
    for (int i = 0; i < 12; ++i)
        panel->Update(0.05f);
    EXPECT_NEAR(panel->GetEndEffectProgress(), 0.5f, 0.01f);
    cGameObject* effect = panel->endEffect;
    for (int i = 0; i < 14 && panel->IsEndEffectPlaying(); ++i) {
        EXPECT_LE(panel->GetEndEffectProgress(), 1.0f);
        panel->Update(0.05f);
    }
    EXPECT_EQ(panel->endEffect, nullptr);
    EXPECT_TRUE(effect->deletePending);
}

TEST_F(GamePanelBehaviourTest, RestoreStateRebuildsTheStripInProfileOrderWithoutFlights) {
    profile->items = {{"crank", 1}, {"coins!", 5}, {"lantern", 2}};
    panel->StorePanelVisible(false);
    panel->RestoreState();
    EXPECT_EQ(Strip(), (std::vector<std::string>{"crank", "coins!#5", "lantern#2"}));
    ASSERT_EQ(profile->items.size(), 3u);
    EXPECT_EQ(profile->items[1].name, "coins!");
    EXPECT_EQ(profile->items[1].count, 5);
    for (const cInventorySlot* slot : inventory->shownSlots) {
        EXPECT_TRUE(slot->flyLayer->trails.empty());
        EXPECT_TRUE(slot->shown);
    }
    EXPECT_FALSE(inventory->IsAnimating());
    // Slid out and standing still.
    Frame(0.0f);
    EXPECT_NEAR(SlideY(), -130.0f, 0.01f);
    Run(0.5f);
    EXPECT_NEAR(SlideY(), -130.0f, 0.01f);
}

TEST_F(GamePanelBehaviourTest, TheSavedGameKeepsThePanel) {
    Give({"crank", "lantern"});
    inventory->AddItem(cInventoryAdd("coins!", 4));
    profile->goals.push_back({1, "find_ada", u"Find Ada"});
    panel->ShowPanel(false);
    panel->SaveState();
    ASSERT_TRUE(profile->FindRecord("gpanel"));
    cMemoryStream saved;
    profile->WriteBody(saved);
    const std::vector<uint8_t> bytes(saved.GetData(), saved.GetData() + saved.GetSize());

    // A fresh profile loads the same bytes and writes them back unchanged.
    auto fresh = std::make_unique<cGameProfile>();
    cMemoryStream in;
    in.Write(bytes.data(), uint32_t(bytes.size()));
    in.Seek(0, cStream::kSeekBegin);
    ASSERT_TRUE(fresh->ReadBody(in));
    cMemoryStream again;
    fresh->WriteBody(again);
    EXPECT_EQ(std::vector<uint8_t>(again.GetData(), again.GetData() + again.GetSize()), bytes);

    // The panel takes its strip and slide back from it.
    fresh->ApplySettings();
    inventory->Clear();
    panel->RestoreState();
    EXPECT_EQ(Strip(), (std::vector<std::string>{"crank", "lantern", "coins!#4"}));
    EXPECT_FALSE(panel->IsPanelVisible());
    Frame(0.0f);
    EXPECT_NEAR(SlideY(), -130.0f, 0.01f);
    EXPECT_EQ(fresh->goals.size(), 1u);
    profile->ApplySettings();

    // Cut short, the load fails.
    for (size_t cut : {bytes.size() / 2, bytes.size() - 1}) {
        cGameProfile shortened;
        cMemoryStream part;
        part.Write(bytes.data(), uint32_t(cut));
        part.Seek(0, cStream::kSeekBegin);
        log.clear();
        EXPECT_FALSE(shortened.ReadBody(part)) << cut;
        EXPECT_FALSE(log.empty()) << cut;
    }
}

} // namespace

namespace {

class GamePanelDeathTest : public paneltest::PanelTest {};

TEST_F(GamePanelDeathTest, AMissingPanelSceneEndsTheProgramNamingIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            // The log goes to standard error in the dying process.
            plat::SetDebugOutputHook(nullptr);
            cResourceManager::GetSceneTable().erase("gamepanel");
            new cGamePanel(nullptr);
        },
        "Game panel scene 'gamepanel' not found");
}

} // namespace
