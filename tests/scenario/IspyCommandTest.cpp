// The hidden-object command over the real panel of the bench: opening a scene with its items and hints, choosing
// lists by argument order, random picks, picking up with and without an open scene, closing scenes behind the end
// effect, its hint step, and its damaged items and missing house button.
#include "bench/ScenarioBench.h"
#include "bench/TimedClips.h"

#include "scene/core/cGameObject.h"
#include "sources/framework/cGameLogic.h"
#include "sources/framework/cGameProfile.h"
#include "sources/framework/cLocationForm.h"
#include "sources/panels/cGamePanel.h"
#include "sources/panels/cIspyControl.h"
#include "sources/panels/cIspyPanel.h"
#include "sources/panels/cIspyScene.h"
#include "sources/scenario/Scenario.h"
#include "sources/scenario/cHintStep.h"
#include "sources/scenario/cScenarioRunner.h"
#include "sources/scenario/cScenarioThread.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace scenariotest {
namespace {

class IspyCommandTest : public ::testing::Test {
protected:
    // The location "loc" with the objects "a" to "e" ("d" and "e" are hidden-object items, for the random picks),
    // then the states inside <scenario>, entered.
    void Enter(const std::string& states) {
        bench.Serve("loc", "<scenario>" + states + "</scenario>");
        loc = bench.MakeLocation("loc");
        for (const char* name : {"a", "b", "c", "d", "e"})
            bench.AddObject(loc, name);
        for (const char* name : {"d", "e"})
            Object(name)->properties.SetProperty("ispy", "true");
        bench.Enter(loc);
    }
    cGameObject* Object(const std::string& name) const { return loc->node.FindChild(name); }
    cIspyPanel& Panel() const { return *bench.Panel()->ispyPanel; }
    cGameObject* House() const { return bench.Panel()->houseButton; }
    const cIspyScene* Record(const std::string& name) const {
        for (const cIspyScene& scene : bench.profile->ispyScenes)
            if (scene.sceneName == name)
                return &scene;
        return nullptr;
    }
    bool Open(const std::string& name) const {
        const cIspyScene* scene = Record(name);
        return scene && scene->open;
    }
    size_t Marks(const std::string& name) const { return std::count(bench.trace.begin(), bench.trace.end(), name); }
    size_t LogLines(const std::string& text) const {
        return std::count_if(bench.log.begin(), bench.log.end(),
                             [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }
    // Switches to the state with no thread left over, and steps once.
    void RunState(const std::string& state) {
        loc->logic->runner.scenario->SelectState(state);
        loc->logic->runner.threads.clear();
        bench.Frame(0.1f);
    }

    ScenarioBench bench;
    cLocationForm* loc = nullptr;
};

TEST_F(IspyCommandTest, EnableOpensTheSceneAddsTheItemsAndTheHints) {
    Enter(R"(<state name="startup"><ispy><item name="enable" t="text" s="cellar"/>
             <item name="add_item" p="a" q="gone" r="b" s="c"/><item name="add_hint" p="a" q="gone"/>
             <item name="add_hint" p="gone"/><item name="random" n="x"/>
             <mark name="done"/></ispy></state>)");
    ASSERT_TRUE(House());
    EXPECT_TRUE(Open("cellar"));
    EXPECT_EQ("text", Record("cellar")->listType);
    EXPECT_EQ("false", House()->properties.GetProperty("click_enable"));
    // The three objects found are the scene's list; the random pick of "x" added none of "d" and "e".
    const std::map<std::string, bool> listed = {{"a", false}, {"b", false}, {"c", false}};
    EXPECT_EQ(listed, Record("cellar")->items);
    ASSERT_EQ(1u, Panel().lists.size());
    EXPECT_EQ(Panel().lists[0], Panel().currentList);
    EXPECT_EQ("cellar", Panel().currentList->name);
    EXPECT_EQ(loc, Panel().location);
    // The rebind after the items rebuilt the pending list from the location's items that have a text: on the
    // bench none has one, so nothing is pending any more.
    EXPECT_TRUE(Panel().currentList->pendingItems.empty());
    // Once for the item, and once for each hint group that named it.
    EXPECT_EQ(3u, LogLines("ispy add_item object not found gone"));
    // The unresolved path leaves its group; a group of none is no hint.
    ASSERT_EQ(1u, Panel().currentList->hintGroups.size());
    EXPECT_EQ(std::vector<cGameObject*>{Object("a")}, Panel().currentList->hintGroups[0]);
    EXPECT_EQ(1u, Marks("done"));
}

TEST_F(IspyCommandTest, RandomPicksAsManyOfTheLocationsItemsAsItsNumberSays) {
    Enter(R"(<state name="startup"><ispy><item name="enable" t="text" s="cellar"/></ispy></state>
             <state name="one"><ispy><item name="random" n="1"/></ispy></state>)");
    // "e" out of sight is no candidate.
    Object("e")->properties.active = false;
    RunState("one");
    const std::map<std::string, bool> picked = {{"d", false}};
    EXPECT_EQ(picked, Record("cellar")->items);
}

TEST_F(IspyCommandTest, ArgumentsCountByOrderNotByName) {
    // "select" by either attribute name picks the same list; "enable" with its attributes swapped reads the scene
    // name as the list type.
    Enter(R"(<state name="startup"><ispy><item name="enable" t="text" s="one"/><item name="enable" t="text" s="two"/>
             </ispy></state>
             <state name="by_s"><ispy><item name="select" s="one"/></ispy></state>
             <state name="by_zz"><ispy><item name="select" zz="one"/></ispy></state>
             <state name="swapped"><ispy><item name="enable" s="three" t="text"/></ispy></state>)");
    EXPECT_EQ("two", Panel().currentList->name);
    for (const char* state : {"by_s", "by_zz"}) {
        Panel().currentList = Panel().lists[1];
        RunState(state);
        EXPECT_EQ("one", Panel().currentList->name) << state;
    }
    RunState("swapped");
    EXPECT_EQ(nullptr, Record("three"));
    EXPECT_EQ(1u, LogLines("Hidden-object scene 'text': unknown list type 'three'"));
}

TEST_F(IspyCommandTest, PickUpFindsTheItemOnlyWithASceneOpen) {
    Enter(R"(<state name="startup"><ispy><item name="pick_up" p="a"/><mark name="picked"/></ispy></state>
             <state name="open"><ispy><item name="enable" t="text" s="cellar"/><item name="add_item" p="a" q="b"/>
               <ispy><item name="pick_up" p="a"/><item name="pick_up" p="gone"/><mark name="picked"/></ispy>
             </ispy></state>)");
    // No scene: the command finishes with status 2 and its children are skipped.
    EXPECT_EQ(0u, Marks("picked"));
    RunState("open");
    EXPECT_EQ(1u, Marks("picked"));
    const std::map<std::string, bool> found = {{"a", true}, {"b", false}};
    EXPECT_EQ(found, Record("cellar")->items);
}

TEST_F(IspyCommandTest, DisableEndsTheFirstNamedSceneAndForgetsTheClickedObject) {
    Enter(R"(<state name="startup"><ispy><item name="enable" t="text" s="one"/><item name="enable" t="text" s="two"/>
             </ispy></state>
             <state name="close"><ispy><item name="disable" s="one"/><item name="disable" s="two"/>
               <mark name="closed"/></ispy></state>)");
    EXPECT_EQ("false", House()->properties.GetProperty("click_enable"));
    loc->logic->clickedObject = Object("a");
    RunState("close");
    EXPECT_EQ(1u, Marks("closed"));
    EXPECT_EQ(nullptr, Record("one"));
    EXPECT_TRUE(Open("two"));
    EXPECT_EQ("true", House()->properties.GetProperty("click_enable"));
    EXPECT_EQ(nullptr, loc->logic->clickedObject);
}

TEST_F(IspyCommandTest, DisableWaitsForTheFirstThirtyPerCentOfTheEndEffect) {
    // Under a click, so that a fresh thread does not open the scene again once it is closed.
    Enter(R"(<state name="startup"><click><ispy result="go"><item name="enable" t="text" s="cellar"/>
             <ispy><item name="disable" s="cellar"/><mark name="closed"/></ispy></ispy></click></state>)");
    // Without an end effect playing the scene closes in the frame it runs.
    bench.Click("go");
    bench.Frame(0.1f);
    EXPECT_EQ(1u, Marks("closed"));
    EXPECT_EQ(nullptr, Record("cellar"));

    // The effect is a clip of one second that only keeps time: the bench's frames do not move it.
    cGamePanel& panel = *bench.Panel();
    panel.endEffect = new cGameObject("endeffect", &panel);
    GiveClip(panel.endEffect, "play_effect", 1.0f, false);
    panel.endEffect->animation.Play("play_effect");
    bench.Click("go");
    bench.Frame(0.1f);
    struct Step {
        float time;
        bool closed;
    };
    for (const Step& step : {Step{0.0f, false}, Step{0.29f, false}, Step{0.3f, true}}) {
        panel.endEffect->animation.Seek("play_effect", step.time);
        ASSERT_TRUE(panel.IsEndEffectPlaying());
        bench.Frame(0.1f);
        EXPECT_EQ(step.closed ? 2u : 1u, Marks("closed")) << step.time;
        EXPECT_EQ(!step.closed, Open("cellar")) << step.time;
        EXPECT_EQ(step.closed ? "true" : "false", House()->properties.GetProperty("click_enable")) << step.time;
    }
}

TEST_F(IspyCommandTest, TheBoundLocationGoingIsForgotten) {
    Enter(R"(<state name="startup"><click><ispy result="go"><item name="enable" t="text" s="cellar"/></ispy>
             </click></state>)");
    bench.Click("go");
    bench.Frame(0.1f);
    ASSERT_EQ(loc, Panel().location);
    bench.Rebuild();
    EXPECT_EQ(nullptr, Panel().location);
    // The panel's next frame reads nothing of the deleted location.
    Panel().Update(0.1f);
}

TEST_F(IspyCommandTest, AnEnabledSceneGivesOneKindThreeStepOverItsChildren) {
    auto scenario = ParseScenario("loc", R"(<scenario><state name="s">
        <ispy><item name="enable" t="text" s="cellar"/><location><item name="garden"/></location>
          <location><item name="tower"/></location></ispy>
        <ispy><item name="reset"/><location><item name="hall"/></location></ispy></state></scenario>)");
    cHintStep root;
    root.Init();
    scenario->FindState("s")->CollectHintSteps(root);
    ASSERT_EQ(2u, root.subSteps.size());
    EXPECT_EQ(3, root.subSteps[0].kind);
    ASSERT_EQ(2u, root.subSteps[0].subSteps.size());
    EXPECT_EQ("garden", root.subSteps[0].subSteps[0].text);
    EXPECT_EQ("tower", root.subSteps[0].subSteps[1].text);
    // Without "enable" the children's steps go straight to the parent.
    EXPECT_EQ(5, root.subSteps[1].kind);
    EXPECT_EQ("hall", root.subSteps[1].text);
}

TEST_F(IspyCommandTest, ShortItemsAndAMissingHouseButtonLogOnce) {
    bench.Panel()->houseButton = nullptr;
    Enter(R"(<state name="startup"><ispy><item name="enable" t="text"/><item name="disable"/>
             <item name="select"/><item name="random"/><item name="pick_up"/>
             <ispy><item name="enable" t="text" s="cellar"/><mark name="done"/></ispy></ispy></state>)");
    for (const char* line : {"'ispy' item 'enable' needs 2 arguments", "'ispy' item 'disable' needs 1 arguments",
                             "'ispy' item 'select' needs 1 arguments", "'ispy' item 'random' needs 1 arguments",
                             "'ispy' item 'pick_up' needs 1 arguments"})
        EXPECT_EQ(1u, LogLines(line)) << line;
    // The short items did nothing: the child ran at once and only it opened a scene.
    EXPECT_EQ(1u, Marks("done"));
    ASSERT_EQ(1u, bench.profile->ispyScenes.size());
    EXPECT_TRUE(Open("cellar"));
    EXPECT_EQ(1u, LogLines("Location 'loc' error. Object 'gpanel.house' not found"));
}

TEST_F(IspyCommandTest, AddItemWithoutAListLogsAndAddsNothing) {
    Enter(R"(<state name="startup"><ispy><item name="add_item" p="a" q="b"/><mark name="done"/></ispy></state>)");
    EXPECT_EQ(1u, Marks("done"));
    EXPECT_TRUE(bench.profile->ispyScenes.empty());
    EXPECT_EQ(1u, LogLines("Location 'loc' error. Object 'current list' not found"));
}

} // namespace
} // namespace scenariotest
