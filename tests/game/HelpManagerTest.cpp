// The help manager: when clicks count, the pulse object's rule, the blink, the tutorial switch, the tips on how to
// play that come either way, tips without a name, and the tip on its arrow drawn.
#include "LocationServicesFixture.h"

#include "framework/cMemberDelegate.h"
#include "sources/framework/cGameProfile.h"
#include "sources/framework/cHelpManager.h"
#include "sources/framework/cLocationForm.h"
#include "sources/panels/cGamePanel.h"

using namespace gametest;

namespace {

class HelpManagerTest : public LocationServicesTest {
protected:
    void SetUp() override {
        LocationServicesTest::SetUp();
        profile = std::make_unique<cGameProfile>();
        profile->ApplySettings();
        ASSERT_EQ(currentGameProfile, profile.get());
        manager = new cHelpManager(scene->GetDefaultCamera());
        // The trapdoor: a window-sized object whose children the tip lights.
        cGameObject* room = Build("<geometry name=\"trapdoor\" model=\"ui.window_profile_small\" "
                                  "local=\"0.5 0 0 0 0.5 0 0 0 1 512 200 -5\"><geometry name=\"lid\"/></geometry>");
        room->node.SetParent(scene->GetDefaultCamera(), false);
        target = room->node.FindChild("trapdoor");
        ASSERT_NE(target, nullptr);
        scene->Update(0.0f);
        manager->Show();
    }
    void TearDown() override {
        LocationServicesTest::TearDown();
        profile.reset();
    }
    void ClickAt(float x, float y) {
        MouseAt(x, y);
        Frame(0.0f);
        Click();
    }
    cGameObject* Lid() { return target->node.FindChild("lid"); }

    std::unique_ptr<cGameProfile> profile;
    cHelpManager* manager = nullptr;
    cGameObject* target = nullptr;
};

TEST_F(HelpManagerTest, ClicksInTheFirstThirdOfASecondAreIgnored) {
    manager->ShowTip("d", "1", target, nullptr);
    ASSERT_TRUE(manager->tipShown);
    EXPECT_EQ(Lid()->properties.GetProperty("light"), "true");
    cGameObject* arrow = manager->arrows["d"];
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(arrow->IsActive());
    EXPECT_FALSE(manager->arrows["lt"]->IsActive());
    ClickAt(100.0f, 700.0f);
    EXPECT_TRUE(manager->tipShown);
    Frame(0.3f);
    ClickAt(100.0f, 700.0f);
    EXPECT_FALSE(manager->tipShown);
    EXPECT_TRUE(manager->dismissed);
    EXPECT_TRUE(profile->shownTips["1"]);
    // Shown once per player.
    manager->ShowTip("d", "1", target, nullptr);
    EXPECT_FALSE(manager->tipShown);
}

TEST_F(HelpManagerTest, OnlyAClickOnThePulseObjectDismissesAndItReachesPanelAndLocation) {
    auto* panel = new cGamePanel(scene->GetDefaultCamera());
    auto* location = new cLocationForm("location_1_1", nullptr);
    location->node.SetParent(scene->GetDefaultCamera(), false);
    panel->SelectState(cGameForm::kWorking);
    location->SelectState(cGameForm::kWorking);
    menutest::Counter panelInput, locationInput;
    panel->SetEventHandler("on_input", MakeDelegate(&panelInput, &menutest::Counter::Hit));
    location->SetEventHandler("on_input", MakeDelegate(&locationInput, &menutest::Counter::Hit));
    manager->ShowTip("d", "1", target, target);
    Frame(0.4f);
    ClickAt(100.0f, 700.0f);
    EXPECT_TRUE(manager->tipShown);
    MouseAt(512.0f, 200.0f);
    Frame(0.0f);
    const int panelBefore = panelInput.count, locationBefore = locationInput.count;
    Frame(0.0f, true);
    EXPECT_FALSE(manager->tipShown);
    EXPECT_EQ(manager->pulseObject, nullptr);
    EXPECT_FLOAT_EQ(target->transform.localColour.a, 1.0f);
    // The walk reached both once by itself and once more through the dismissing click, in the same frame.
    EXPECT_EQ(panelInput.count - panelBefore, 2);
    EXPECT_EQ(locationInput.count - locationBefore, 2);
    delete location;
    delete panel;
}

// Built hidden, the manager takes no click and would never let a tip go: the current location shows it and hides it
// with itself.
TEST_F(HelpManagerTest, TheCurrentLocationShowsItAndHidesItWithItself) {
    manager->Hide();
    scene->Update(1.0f);
    scene->Update(0.0f);
    ASSERT_NE(manager->GetState(), cGameForm::kWorking);
    auto* location = new cLocationForm("location_1_1", nullptr);
    location->node.SetParent(scene->GetDefaultCamera(), false);
    currentLocationForm = location;
    location->Show();
    EXPECT_EQ(manager->GetState(), cGameForm::kWorking);
    manager->ShowTip("d", "1", target, nullptr);
    Frame(0.4f);
    ClickAt(100.0f, 700.0f);
    EXPECT_FALSE(manager->tipShown);
    EXPECT_TRUE(profile->shownTips["1"]);
    location->Hide();
    EXPECT_NE(manager->GetState(), cGameForm::kWorking);
    delete location;
}

TEST_F(HelpManagerTest, BlinkRunsBetweenPointFourAndOneAtOneUnitPerSecond) {
    manager->ShowTip("d", "1", target, target);
    const struct { float dt, alpha; } steps[] = {{0.3f, 0.7f}, {0.3f, 0.4f}, {0.2f, 0.6f}, {0.4f, 1.0f}, {0.1f, 0.9f}};
    for (const auto& step : steps) {
        scene->Update(step.dt);
        EXPECT_NEAR(target->transform.localColour.a, step.alpha, 1e-4f) << step.dt;
    }
}

TEST_F(HelpManagerTest, SkipTutorSwitchesTheTutorialOff) {
    manager->ShowTip("d", "1", target, nullptr);
    cGameObject* skip = manager->arrows["d"]->node.FindDescendant("skiptutor");
    ASSERT_NE(skip, nullptr);
    skip->properties.SetProperty("checked", "true");
    manager->OnSkipTutorClicked(skip);
    EXPECT_FALSE(profile->showTips);
    // The open tip stays; later ones are not shown.
    EXPECT_TRUE(manager->tipShown);
    manager->tipShown = false;
    manager->ShowTip("d", "2", target, nullptr);
    EXPECT_FALSE(manager->tipShown);
    skip->properties.SetProperty("checked", "false");
    manager->OnSkipTutorClicked(skip);
    EXPECT_TRUE(profile->showTips);
}

// A tip on how the game is played comes whether the tutorial is on or off, once per player, and its box shows
// the player's choice.
TEST_F(HelpManagerTest, APlayTipComesWithTheTutorialOnOrOffAndItsBoxShowsTheChoice) {
    cGameObject* skip = manager->arrows["d"]->node.FindDescendant("skiptutor");
    ASSERT_NE(skip, nullptr);
    for (const bool tutorial : {true, false}) {
        profile->showTips = tutorial;
        profile->shownTips.clear();
        manager->ShowPlayTip("d", "16", target);
        ASSERT_TRUE(manager->tipShown) << tutorial;
        EXPECT_EQ(skip->properties.GetProperty("checked"), tutorial ? "false" : "true");
        Frame(0.4f);
        ClickAt(100.0f, 700.0f);
        EXPECT_FALSE(manager->tipShown);
        EXPECT_EQ(profile->showTips, tutorial) << "answering the tip leaves the choice as it was";
        manager->ShowPlayTip("d", "16", target);
        EXPECT_FALSE(manager->tipShown) << "shown once";
    }
}

TEST_F(HelpManagerTest, TipWithoutANameShowsAgain) {
    for (int i = 0; i < 2; ++i) {
        manager->ShowTip("d", "", target, nullptr);
        ASSERT_TRUE(manager->tipShown);
        Frame(0.4f);
        ClickAt(100.0f, 700.0f);
        EXPECT_FALSE(manager->tipShown);
    }
    EXPECT_EQ(profile->shownTips.count(""), 0u);
}

TEST_F(HelpManagerTest, TipOnArrowDWithThePulseAtPointFourGolden) {
    manager->ShowTip("d", "1", target, target);
    for (int i = 0; i < 6; ++i)
        scene->Update(0.1f);
    ASSERT_NEAR(target->transform.localColour.a, 0.4f, 1e-4f);
    ExpectGolden("help_tip_arrow_d");
}

} // namespace
