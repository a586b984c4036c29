// Moving between places: sub-locations opened and closed, minigames and their results, and saves made while
// either waits; the game's popups (movies, comics, forms, the need-help question) that keep a command running.
#include "bench/ScenarioBench.h"
#include "sources/framework/cGameProfile.h"

#include "scene/core/cGameObject.h"
#include "sources/framework/cAddInventoryForm.h"
#include "sources/framework/cDialogManager.h"
#include "sources/framework/cGameLogic.h"
#include "sources/framework/cLocationForm.h"
#include "sources/framework/cLocationPopups.h"
#include "sources/framework/cLocationSound.h"
#include "sources/framework/cPressKeyForm.h"
#include "sources/framework/cSublocationList.h"
#include "sources/minigames/cMinigame.h"
#include "sources/minigames/cMinigameFactory.h"
#include "sources/scenario/Scenario.h"
#include "sources/scenario/cAddInventory.h"
#include "sources/scenario/cGameCmd.h"
#include "sources/scenario/cHintSolver.h"
#include "sources/scenario/cHintStep.h"
#include "sources/scenario/cScenarioThread.h"
#include "sources/scenario/cSublocation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace scenariotest {
namespace {

class NavigationCommandsTest : public ::testing::Test {
protected:
    // The location "loc" with the objects "x" and "y", and its sub-location "sub" with a scene of one object,
    // closed until a command opens it.
    void Enter(const std::string& states) {
        bench.Serve("loc", "<scenario>" + states + "</scenario>");
        loc = bench.MakeLocation("loc");
        bench.AddObject(loc, "x");
        bench.AddObject(loc, "y");
        sub = MakeSub(loc);
        bench.Enter(loc);
    }
    cLocationForm* MakeSub(cLocationForm* parent) {
        // Owned by the parent's tree, as the sub-location list makes them.
        auto* made = new cLocationForm("sub", parent);
        parent->sublocations->AddSublocation(made);
        made->properties.active = false;
        made->state = cGameForm::kIdle;
        bench.AddObject(made, "inside");
        return made;
    }
    // The click on "go" that starts the command under test: a fresh thread of the state would start it again.
    void Go() {
        bench.Click("go");
        bench.Frame(0.1f);
    }
    size_t Marks(const std::string& name) const { return std::count(bench.trace.begin(), bench.trace.end(), name); }
    size_t LogLines(const std::string& text) const {
        return std::count_if(bench.log.begin(), bench.log.end(),
                             [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    ScenarioBench bench;
    cLocationForm* loc = nullptr;
    cLocationForm* sub = nullptr;
};

TEST_F(NavigationCommandsTest, SublocationOpensAndWaitsUntilItIsHidden) {
    Enter(R"(<state name="startup"><click><sublocation result="go"><item name="sub" arg="no_sound"/>
             <mark name="closed"/></sublocation></click></state>)");
    Go();
    EXPECT_EQ(sub, loc->sublocations->openSublocation);
    EXPECT_TRUE(sub->properties.active);
    EXPECT_FALSE(sub->fullscreen);
    bench.Frame(0.1f);
    EXPECT_EQ(0u, Marks("closed"));
    sub->properties.active = false;
    bench.Frame(0.1f);
    EXPECT_EQ(1u, Marks("closed"));
}

struct SublocationCase {
    const char* name;
    const char* items;
    // The children ran in the step that opened it.
    bool childrenAtOnce;
    bool opened;
    bool fullscreen;
};

class SublocationOptions : public NavigationCommandsTest, public ::testing::WithParamInterface<SublocationCase> {};

TEST_P(SublocationOptions, OpenWithTheOption) {
    const SublocationCase& c = GetParam();
    Enter(std::string(R"(<state name="startup"><click><sublocation result="go">)") + c.items +
          R"(<mark name="child"/></sublocation></click></state>)");
    Go();
    EXPECT_EQ(c.childrenAtOnce ? 1u : 0u, Marks("child"));
    EXPECT_EQ(c.opened ? sub : nullptr, loc->sublocations->openSublocation);
    EXPECT_EQ(c.fullscreen, sub->fullscreen);
}

INSTANTIATE_TEST_SUITE_P(
    Navigation, SublocationOptions,
    ::testing::Values(
        SublocationCase{"InstantClose", R"(<item name="instant_close"/><item name="sub"/>)", true, true, false},
        SublocationCase{"Fullscreen", R"(<item name="fullscreen"/><item name="sub"/>)", false, true, true},
        // A location flagged to go back to its root opens nothing and forgets the flag.
        SublocationCase{"NamedMissing", R"(<item name="nowhere"/>)", true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavigationCommandsTest, SublocationInALocationLeavingToItsRootOpensNothing) {
    bench.Serve("loc", R"(<scenario><state name="startup"><click><sublocation result="go"><item name="sub"/>
                         <mark name="child"/></sublocation></click></state></scenario>)");
    loc = bench.MakeLocation("loc");
    sub = MakeSub(loc);
    loc->exitToRoot = true;
    bench.Enter(loc);
    Go();
    EXPECT_EQ(nullptr, loc->sublocations->openSublocation);
    EXPECT_FALSE(loc->exitToRoot);
    EXPECT_EQ(1u, Marks("child"));
}

TEST_F(NavigationCommandsTest, SublocationCloseHidesTheOpenOneOrTheOneItRunsIn) {
    Enter(R"(<state name="startup"><click><sublocation result="go"><item name="sub"/></sublocation></click></state>
             <state name="close"><sublocation><item name="no_fade"/><mark name="closed"/></sublocation></state>)");
    Go();
    ASSERT_EQ(sub, loc->sublocations->openSublocation);
    loc->logic->runner.scenario->SelectState("close");
    loc->logic->runner.threads.clear();
    bench.Frame(0.1f);
    EXPECT_EQ(nullptr, loc->sublocations->openSublocation);
    EXPECT_TRUE(loc->closeAtOnce);
    EXPECT_EQ(1u, Marks("closed"));

    // Run by the sub-location's own scenario with nothing open above it, the sub-location itself goes.
    bench.Serve("sub", R"(<scenario><state name="startup"><sublocation/></state></scenario>)");
    sub->properties.active = true;
    sub->state = cGameForm::kWorking;
    bench.Enter(sub);
    EXPECT_EQ(cGameForm::kDisappear, sub->state);
}

TEST_F(NavigationCommandsTest, HintStepsNameThePlaceOpened) {
    auto scenario = ParseScenario("loc", R"(<scenario><state name="s"><sublocation><item name="sub"/></sublocation>
        <sublocation/><game><item name="minigame_x"/></game><location><item name="garden"/></location></state>
        </scenario>)");
    cHintStep root;
    scenario->FindState("s")->CollectHintSteps(root);
    ASSERT_EQ(3u, root.subSteps.size());
    EXPECT_EQ(2, root.subSteps[0].kind);
    EXPECT_EQ("sub", root.subSteps[0].target);
    EXPECT_EQ(4, root.subSteps[1].kind);
    EXPECT_EQ("minigame_x", root.subSteps[1].target);
    EXPECT_EQ(5, root.subSteps[2].kind);
    EXPECT_EQ("garden", root.subSteps[2].text);
}

// A way read from a variable (the doll house's door back to where the player came from) names the location it leads
// to now, so that the hint can follow it.
TEST_F(NavigationCommandsTest, AHintStepOfAWayReadFromAVariableNamesItsValue) {
    auto scenario = ParseScenario("loc", R"(<scenario><state name="s"><location><item name="#global.came_from"/>
        </location></state></scenario>)");
    bench.profile->GetVariable("global.came_from") = "garden";
    cHintStep root;
    scenario->FindState("s")->CollectHintSteps(root);
    ASSERT_EQ(1u, root.subSteps.size());
    EXPECT_EQ(5, root.subSteps[0].kind);
    EXPECT_EQ("garden", root.subSteps[0].text);
}

// The hint reads a close-up that is built but not open from what it shows: a thing to do in it leads the player in
// before it was ever opened, and nothing does once that thing is gone.
TEST_F(NavigationCommandsTest, ACloseUpBuiltButNotOpenIsHintedFromWhatItShows) {
    bench.Serve("sub", R"(<scenario><state name="startup"><click><hint result="inside"><item name="action"/></hint>
        </click></state></scenario>)");
    Enter(R"(<state name="startup"><click><sublocation result="x"><item name="sub"/></sublocation></click></state>)");
    bench.Enter(sub);
    bench.Enter(loc);
    cHintSolver solver(loc);
    std::vector<cHintAction> actions;
    ASSERT_TRUE(solver.FindNextHint(actions));
    EXPECT_EQ(2, actions.front().kind);
    EXPECT_EQ("sub", actions.front().destination);
    sub->node.FindChild("inside")->properties.active = false;
    actions.clear();
    EXPECT_FALSE(solver.FindNextHint(actions));
}

// A "special" leads on in the hint once it has succeeded; its status is not saved, so in a game continued while a
// thread stands below it (a line of dialogue after a film) the thread's place says it did.
TEST_F(NavigationCommandsTest, ASpecialWithAThreadBelowItLeadsOnInTheHint) {
    auto scenario = ParseScenario("loc", R"(<scenario><state name="s"><special><item name="play_movie" arg="intro"/>
        <sublocation><item name="sub"/></sublocation></special></state></scenario>)");
    const auto steps = [&] {
        cHintStep root;
        scenario->FindState("s")->CollectHintSteps(root);
        return root.HasKind(2);
    };
    EXPECT_FALSE(steps()) << "a film not yet played leads nowhere yet";
    cCommand* special = scenario->FindState("s")->children.front();
    special->children.front()->processing = true;
    EXPECT_TRUE(steps());
}

// A minigame the registry makes on the bench: no scene, so it stays as the test sets it.
struct TestMinigames {
    TestMinigames() {
        cMinigameFactory::Instance()->Register(
            "test_game", [](const std::string& name, cGameObject* parent) { return new cMinigame(name, parent); });
    }
};

TEST_F(NavigationCommandsTest, GameWaitsForTheMinigameAndFinishesWithItsResult) {
    TestMinigames registered;
    Enter(R"(<state name="startup"><click><game result="go"><item name="fullscreen"/><item name="test_game"/>
             <mark result="win" name="won"/><mark result="" name="lost"/></game></click></state>)");
    Go();
    auto* minigame = dynamic_cast<cMinigame*>(loc->popups->GetMinigame("test_game"));
    ASSERT_NE(nullptr, minigame);
    EXPECT_EQ(loc, minigame->boundLocation);
    EXPECT_EQ(cGameForm::kAppear, minigame->state);
    bench.Frame(0.1f);
    EXPECT_EQ(0u, Marks("won") + Marks("lost"));
    loc->logic->clickedObject = loc->node.FindChild("x");
    minigame->result = "win";
    minigame->state = cGameForm::kDisappear;
    bench.Frame(0.1f);
    EXPECT_EQ(1u, Marks("won"));
    EXPECT_EQ(0u, Marks("lost"));
    EXPECT_EQ(nullptr, loc->logic->clickedObject);
}

TEST_F(NavigationCommandsTest, AFullscreenGameOfASublocationIsBoundToIt) {
    TestMinigames registered;
    Enter(R"(<state name="startup"><click><sublocation result="go"><item name="sub"/></sublocation></click></state>)");
    Go();
    ASSERT_EQ(sub, loc->sublocations->openSublocation);
    bench.Serve("sub", R"(<scenario><state name="startup"><game><item name="fullscreen"/><item name="test_game"/>
                         </game></state></scenario>)");
    sub->state = cGameForm::kWorking;
    bench.Enter(sub);
    auto* minigame = dynamic_cast<cMinigame*>(loc->popups->GetMinigame("test_game"));
    ASSERT_NE(nullptr, minigame);
    EXPECT_EQ(sub, minigame->boundLocation);
}

TEST_F(NavigationCommandsTest, UnknownMinigameWinsAtOnceAndLogsOnce) {
    Enter(R"(<state name="startup"><game><item name="no_such_game"/><mark result="win" name="won"/></game>
             </state>)");
    EXPECT_EQ(1u, Marks("won"));
    EXPECT_EQ(1u, LogLines("Minigame 'no_such_game' not found"));
}

TEST_F(NavigationCommandsTest, SaveWhileAMinigameWorksReopensItWorking) {
    TestMinigames registered;
    Enter(R"(<state name="startup"><click><game result="go"><item name="test_game"/>
             <mark result="win" name="won"/></game></click></state>)");
    Go();
    bench.Store();
    cLocationForm* again = bench.Rebuild();
    bench.Frame(0.1f);
    auto* minigame = dynamic_cast<cMinigame*>(again->popups->minigames["test_game"]);
    ASSERT_NE(nullptr, minigame);
    EXPECT_EQ(cGameForm::kWorking, minigame->state);
    EXPECT_EQ(0u, Marks("won"));
    minigame->result = "win";
    minigame->state = cGameForm::kClosed;
    bench.Frame(0.1f);
    EXPECT_EQ(1u, Marks("won"));
}

TEST_F(NavigationCommandsTest, SaveWhileASublocationIsOpenWaitsForTheOpenOne) {
    Enter(R"(<state name="startup"><click><sublocation result="go"><item name="sub"/><mark name="closed"/>
             </sublocation></click></state>)");
    Go();
    bench.Store();
    cLocationForm* reopened = nullptr;
    bench.Rebuild([&](cLocationForm* location) {
        reopened = MakeSub(location);
        reopened->properties.active = true;
        location->sublocations->openSublocation = reopened;
    });
    bench.Frame(0.1f);
    EXPECT_EQ(0u, Marks("closed"));
    reopened->properties.active = false;
    bench.Frame(0.1f);
    EXPECT_EQ(1u, Marks("closed"));
}

TEST_F(NavigationCommandsTest, SaveWhileTheItemPopupWaitsRefillsIt) {
    bench.Serve("loc", R"(<scenario><state name="startup"><click><addinventory result="go"><item name="form"/>
                         <item name="a"/><item name="b#2"/><mark name="done"/></addinventory></click></state>
                         </scenario>)");
    loc = bench.MakeLocation("loc");
    cSublocationList::Register(new cAddInventoryForm(cAddInventory::kFormName, loc));
    bench.Enter(loc);
    Go();
    bench.Store();
    cAddInventoryForm* popup = nullptr;
    bench.Rebuild([&](cLocationForm* location) {
        popup = new cAddInventoryForm(cAddInventory::kFormName, location);
        cSublocationList::Register(popup);
    });
    // Shown again with the same items, none of them given yet.
    EXPECT_EQ(cGameForm::kAppear, popup->state);
    ASSERT_EQ(2u, popup->items.size());
    EXPECT_EQ("b", popup->items[1].itemName);
    EXPECT_EQ(0, ItemCount("a"));
    bench.Frame(0.1f);
    EXPECT_EQ(0u, Marks("done"));
    popup->Hide();
    bench.Frame(0.1f);
    EXPECT_EQ(1u, Marks("done"));
    EXPECT_EQ(2, ItemCount("b"));
}

TEST_F(NavigationCommandsTest, SaveWhileADialogWaitsFinishesAtTheFirstStepAfter) {
    cDialogManager manager(nullptr);
    dialogManager = &manager;
    // The manager is hidden on the bench: the dialogue is made current by hand, as showing it would.
    manager.currentDialog = "talk";
    Enter(R"(<state name="startup"><click><dialog result="go"><item name="talk"/><mark name="said"/></dialog>
             </click></state>)");
    Go();
    bench.Frame(0.1f);
    EXPECT_EQ(0u, Marks("said"));
    bench.Store();
    // The manager keeps nothing of a saved game.
    manager.Clear();
    bench.Rebuild();
    bench.Frame(0.1f);
    EXPECT_EQ(1u, Marks("said"));
    dialogManager = nullptr;
}

TEST_F(NavigationCommandsTest, PlayMovieRunsUntilTheFormIsFinished) {
    bench.Serve("loc", R"(<scenario><state name="startup"><click><special result="go">
                         <item name="play_movie" a="intro"/><mark name="after"/></special></click></state>
                         </scenario>)");
    loc = bench.MakeLocation("loc");
    auto* movie = new cGameForm("movie_form", loc);
    cSublocationList::Register(movie);
    loc->ambience->active = true;
    bench.Enter(loc);
    Go();
    EXPECT_EQ(cGameForm::kAppear, movie->state);
    EXPECT_EQ("intro", movie->properties.GetProperty("movie"));
    EXPECT_FALSE(loc->ambience->active);
    bench.Frame(0.1f);
    EXPECT_EQ(0u, Marks("after"));
    movie->properties.SetProperty("finished", "true");
    bench.Frame(0.1f);
    EXPECT_EQ(1u, Marks("after"));
    EXPECT_TRUE(loc->ambience->active);
    EXPECT_EQ(cGameForm::kDisappear, movie->state);
}

TEST_F(NavigationCommandsTest, AMissingMovieFormLogsOnceAndAComicWaitsUntilItCloses) {
    Enter(R"(<state name="startup"><special><item name="play_movie" a="intro"/>
             <command><item name="comics" a="page"/><mark name="both"/></command></special></state>)");
    EXPECT_EQ(1u, LogLines("Object 'movie_form' not found"));
    // The page is made when the scenario is bound, scene or not, and holds the script until it closes.
    cPressKeyForm* page = loc->popups->comics.at("page");
    EXPECT_TRUE(cLocationPopups::IsShowing(page));
    EXPECT_FALSE(loc->ambience->active);
    bench.Frame(0.1f);
    EXPECT_EQ(0u, Marks("both"));
    page->state = cGameForm::kClosed;
    bench.Frame(0.1f);
    EXPECT_EQ(1u, Marks("both"));
}

TEST_F(NavigationCommandsTest, RunFormShowsItsFormAndStopFormClosesIt) {
    bench.Serve("loc", R"(<scenario><state name="startup"><click><special result="go">
                         <item name="run_form" a="note"/><mark name="shown"/></special></click></state>
                         <state name="stop"><special><item name="stop_form" a="note"/></special></state></scenario>)");
    loc = bench.MakeLocation("loc");
    auto* note = new cGameForm("note", loc);
    cSublocationList::Register(note);
    bench.Enter(loc);
    Go();
    EXPECT_EQ(cGameForm::kAppear, note->state);
    EXPECT_EQ(1u, Marks("shown"));
    loc->logic->runner.scenario->SelectState("stop");
    loc->logic->runner.threads.clear();
    bench.Frame(0.1f);
    EXPECT_EQ(cGameForm::kDisappear, note->state);
}

} // namespace
} // namespace scenariotest
