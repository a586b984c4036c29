// The hidden-object command over the bench's panel: opening a scene with its items and hints, picking up without
// a scene, closing it, its hint step, and its damaged items.
#include "bench/ScenarioBench.h"

#include "scene/core/cGameObject.h"
#include "sources/framework/cGameLogic.h"
#include "sources/framework/cGameProfile.h"
#include "sources/framework/cLocationForm.h"
#include "sources/panels/cGamePanel.h"
#include "sources/panels/cIspyPanel.h"
#include "sources/scenario/Scenario.h"
#include "sources/scenario/cHintStep.h"
#include "sources/scenario/cScenarioThread.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace scenariotest {
namespace {

class IspyCommandTest : public ::testing::Test {
protected:
    void Enter(const std::string& states) {
        bench.Serve("loc", "<scenario>" + states + "</scenario>");
        loc = bench.MakeLocation("loc");
        for (const char* name : {"a", "b", "c"})
            bench.AddObject(loc, name);
        house = bench.AddObject(loc, "house");
        bench.Panel()->houseButton = house;
        bench.Enter(loc);
    }
    cIspyPanel& Panel() { return *bench.Panel()->ispyPanel; }
    bool SceneOpen(const std::string& name) const {
        return std::any_of(bench.profile->ispyScenes.begin(), bench.profile->ispyScenes.end(),
                           [&](const cIspyScene& scene) { return scene.sceneName == name && scene.open; });
    }
    size_t Marks(const std::string& name) const { return std::count(bench.trace.begin(), bench.trace.end(), name); }
    size_t LogLines(const std::string& text) const {
        return std::count_if(bench.log.begin(), bench.log.end(),
                             [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    ScenarioBench bench;
    cLocationForm* loc = nullptr;
    cGameObject* house = nullptr;
};

TEST_F(IspyCommandTest, EnableOpensTheSceneAndAddsTheItemsFound) {
    Enter(R"(<state name="startup"><ispy><item name="enable" t="text" s="cellar"/>
             <item name="add_item" p="a" q="gone" r="b" s="c"/><item name="add_hint" p="a" q="gone"/>
             <item name="add_hint" p="gone"/><item name="select" one="list"/><item name="random" n="x"/>
             <mark name="done"/></ispy></state>)");
    EXPECT_TRUE(SceneOpen("cellar"));
    EXPECT_EQ("text", bench.profile->ispyScenes[0].listType);
    EXPECT_EQ("false", house->properties.GetProperty("click_enable"));
    ASSERT_EQ(3u, Panel().list.items.size());
    EXPECT_EQ(loc->node.FindChild("b"), Panel().list.items[1]->object);
    EXPECT_EQ(loc, Panel().list.items[1]->location);
    EXPECT_EQ(loc, Panel().boundLocation);
    // Once for the item, and once for each hint group that named it.
    EXPECT_EQ(3u, LogLines("ispy add_item object not found gone"));
    // The unresolved path leaves the group; a group of none is no hint.
    ASSERT_EQ(1u, Panel().hintGroups.size());
    EXPECT_EQ(1u, Panel().hintGroups[0].size());
    EXPECT_EQ("list", Panel().selectedList);
    EXPECT_EQ(0, Panel().randomCount);
    EXPECT_EQ(1u, Marks("done"));
}

TEST_F(IspyCommandTest, PickUpWithoutAnOpenSceneSkipsTheChildren) {
    Enter(R"(<state name="startup"><ispy><item name="pick_up" p="a"/><mark name="picked"/></ispy>
             <ispy><item name="enable" t="text" s="cellar"/>
               <ispy><item name="pick_up" p="a"/><item name="pick_up" p="gone"/><mark name="picked"/></ispy>
             </ispy></state>)");
    EXPECT_EQ(1u, Marks("picked"));
    ASSERT_EQ(1u, Panel().pickedUp.size());
    EXPECT_EQ(loc->node.FindChild("a"), Panel().pickedUp[0]->object);
}

TEST_F(IspyCommandTest, DisableEndsTheFirstNamedSceneAndForgetsTheClickedObject) {
    Enter(R"(<state name="startup"><ispy><item name="enable" t="text" s="one"/>
             <ispy><item name="enable" t="text" s="two"/>
               <ispy result="never"><item name="disable" s="one"/></ispy></ispy></ispy></state>
             <state name="close"><ispy><item name="disable" s="one"/><item name="disable" s="two"/>
               <mark name="closed"/></ispy></state>)");
    loc->logic->clickedObject = loc->node.FindChild("a");
    loc->logic->runner.scenario->SelectState("close");
    loc->logic->runner.threads.clear();
    bench.Frame(0.1f);
    EXPECT_EQ(1u, Marks("closed"));
    EXPECT_FALSE(SceneOpen("one"));
    EXPECT_TRUE(SceneOpen("two"));
    EXPECT_EQ("true", house->properties.GetProperty("click_enable"));
    EXPECT_EQ(nullptr, loc->logic->clickedObject);
}

TEST_F(IspyCommandTest, AnEnabledSceneGivesOneKindThreeStepOverItsChildren) {
    auto scenario = ParseScenario("loc", R"(<scenario><state name="s">
        <ispy><item name="enable" t="text" s="cellar"/><location><item name="garden"/></location></ispy>
        <ispy><item name="reset"/><location><item name="tower"/></location></ispy></state></scenario>)");
    cHintStep root;
    scenario->FindState("s")->CollectHintSteps(root);
    ASSERT_EQ(2u, root.subSteps.size());
    EXPECT_EQ(3, root.subSteps[0].kind);
    ASSERT_EQ(1u, root.subSteps[0].subSteps.size());
    EXPECT_EQ("garden", root.subSteps[0].subSteps[0].text);
    // Without "enable" the children's steps go straight to the parent.
    EXPECT_EQ(5, root.subSteps[1].kind);
}

TEST_F(IspyCommandTest, ShortItemsLogOnceAndDoNothing) {
    Enter(R"(<state name="startup"><ispy><item name="enable" t="text"/><item name="disable"/><mark name="done"/>
             </ispy></state>)");
    EXPECT_EQ(1u, LogLines("'ispy' item 'enable' needs 2 arguments"));
    EXPECT_EQ(1u, LogLines("'ispy' item 'disable' needs 1 arguments"));
    EXPECT_TRUE(bench.profile->ispyScenes.empty());
    EXPECT_EQ(1u, Marks("done"));
}

} // namespace
} // namespace scenariotest
