// The inventory, location, journey and game-action commands over the game's own panel, profile, popups and screen
// fade.
#include "bench/ScenarioBench.h"
#include "bench/TimedClips.h"

#include "scene/core/cGameObject.h"
#include "sources/framework/cAddInventoryForm.h"
#include "sources/framework/cGameLogic.h"
#include "sources/framework/cGameProfile.h"
#include "sources/framework/cHelpManager.h"
#include "sources/framework/cLocationForm.h"
#include "sources/framework/cScreenFade.h"
#include "sources/framework/cSublocationList.h"
#include "sources/panels/cGamePanel.h"
#include "sources/panels/cInventoryPanel.h"
#include "sources/panels/cInventorySlot.h"
#include "sources/panels/cSlotFlyLayer.h"
#include "sources/scenario/Scenario.h"
#include "sources/scenario/cAddInventory.h"
#include "sources/scenario/cCommandCmd.h"
#include "sources/scenario/cHintStep.h"
#include "sources/scenario/cIsInInventory.h"
#include "sources/scenario/cStateDeclaration.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace scenariotest {
namespace {

// Only object "x" is added; the states are wrapped in <scenario> and entered at once.
class InventoryCommandsTest : public ::testing::Test {
protected:
    void Enter(const std::string& states) {
        bench.Serve("loc", "<scenario>" + states + "</scenario>");
        loc = bench.MakeLocation("loc");
        bench.AddObject(loc, "x");
        bench.Enter(loc);
    }
    size_t Marks(const std::string& name) const { return std::count(bench.trace.begin(), bench.trace.end(), name); }

    ScenarioBench bench;
    cLocationForm* loc = nullptr;
};

// One item name as "addinventory" reads it and as "isininventory" splits it.
struct ItemNameCase {
    const char* name;
    const char* item;
    // addinventory: the style, and the item it adds ("-" for none) with its count.
    const char* style;
    const char* added;
    int32_t addedCount;
    // isininventory: the name and count it asks for.
    const char* asked;
    int32_t askedCount;
};

// Parameterised over the item-name cases below.
class ItemNames : public InventoryCommandsTest, public ::testing::WithParamInterface<ItemNameCase> {};

TEST_P(ItemNames, AddAndTestSplitTheirWays) {
    const ItemNameCase& c = GetParam();
    // The scenario is only parsed, without a location: the casts depend on addinventory being the
    // state's first child and isininventory its second.
    auto scenario = ParseScenario("loc", std::string(R"(<scenario><state name="s"><addinventory><item name=")") +
                                             c.item + R"("/></addinventory><isininventory><item name=")" + c.item +
                                             R"("/></isininventory></state></scenario>)");
    auto* add = static_cast<cAddInventory*>(scenario->FindState("s")->children[0]);
    EXPECT_EQ(c.style, add->style);
    if (std::string(c.added) == "-") {
        EXPECT_TRUE(add->items.empty());
    } else {
        ASSERT_EQ(1u, add->items.size());
        EXPECT_EQ(c.added, add->items[0].name);
        EXPECT_EQ(c.addedCount, add->items[0].count);
    }
    auto* test = static_cast<cIsInInventory*>(scenario->FindState("s")->children[1]);
    // The exact count asked for answers true; a count of 0 asks only that a record exists.
    SetItemCount(c.asked, c.askedCount);
    EXPECT_TRUE(test->Answer());
    // One fewer than asked, or no record when any count will do.
    if (c.askedCount == 0)
        ForgetItem(c.asked);
    else
        SetItemCount(c.asked, c.askedCount - 1);
    EXPECT_FALSE(test->Answer());
}

// Add splits at the first "#" and test splits at the last: "a#b#3" adds "a" with count 0 but asks
// for "a#b" x3. A word after "#" gives count 0. "style=" with a value sets the style and adds
// nothing; with no value it is an item named "style=". Any other pair adds nothing.
INSTANTIATE_TEST_SUITE_P(Inventory, ItemNames,
                         ::testing::Values(ItemNameCase{"Bare", "a", "", "a", 1, "a", 0},
                                           ItemNameCase{"Count", "a#3", "", "a", 3, "a", 3},
                                           ItemNameCase{"Word", "a#x", "", "a", 0, "a", 0},
                                           ItemNameCase{"TwoHashes", "a#b#3", "", "a", 0, "a#b", 3},
                                           ItemNameCase{"Style", "style=center", "center", "-", 0, "style=center", 0},
                                           ItemNameCase{"StyleAlone", "style=", "", "style=", 1, "style=", 0},
                                           ItemNameCase{"OtherPair", "foo=bar", "", "-", 0, "foo=bar", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InventoryCommandsTest, AddFliesFromTheSourceObjectWithTheStyle) {
    // The style item comes first, so it applies to the trail of "key#2", which flies from "x".
    Enter(R"(<state name="startup"><addinventory><item name="style=center"/><item name="key#2" arg="x"/>
             <item name=""/><mark name="done"/></addinventory></state>)");
    EXPECT_EQ(2, ItemCount("key"));
    cInventorySlot* slot = bench.Panel()->inventoryPanel->FindSlot("key");
    ASSERT_NE(nullptr, slot);
    ASSERT_EQ(1u, slot->flyLayer->trails.size());
    EXPECT_EQ("center", slot->flyLayer->trails[0].style);
    // The source object of the flight is recorded as the logic's clicked object.
    EXPECT_EQ(bench.Location()->node.FindChild("x"), loc->logic->clickedObject);
    EXPECT_EQ(1u, Marks("done"));
}

// The popup is created and registered before entering, so the form mode finds it.
TEST_F(InventoryCommandsTest, FormModeWaitsForThePopupAndHandsItTheItems) {
    // Under a click: a fresh thread of the state would give the items again once the popup has gone.
    bench.Serve("loc", R"(<scenario><state name="startup"><click><addinventory result="x"><item name="form"/>
                         <item name="a"/><item name="b#2"/><mark name="done"/></addinventory></click></state>
                         </scenario>)");
    loc = bench.MakeLocation("loc");
    auto& popup = *new cAddInventoryForm(cAddInventory::kFormName, loc);
    cSublocationList::Register(&popup);
    bench.Enter(loc);
    bench.Click("x");
    // After the click frame the popup is appearing and holds both items, with "b#2" split into
    // name and count, but the inventory has none yet.
    bench.Frame(0.1f);
    EXPECT_EQ(0, ItemCount("a"));
    EXPECT_EQ(cGameForm::kAppear, popup.state);
    ASSERT_EQ(2u, popup.items.size());
    EXPECT_EQ("b", popup.items[1].itemName);
    EXPECT_EQ(2, popup.items[1].count);
    // One more frame with the popup still shown: the command keeps waiting, so "done" is not
    // marked.
    bench.Frame(0.1f);
    EXPECT_EQ(0u, Marks("done"));
    popup.Hide();
    bench.Frame(0.1f);
    // The state's own walk in that frame may run the finished command once more: the popup, going, is no longer
    // modal, so it does not wait again.
    EXPECT_LE(1u, Marks("done"));
    // Going, the popup flew its items into the inventory.
    EXPECT_EQ(1, ItemCount("a"));
    EXPECT_EQ(2, ItemCount("b"));
}

// With no popup registered, the items go straight into the inventory, one "not found" line is
// logged, and the children still run.
TEST_F(InventoryCommandsTest, FormModeWithoutItsPopupFliesTheItemsAndLogsOnce) {
    Enter(R"(<state name="startup"><addinventory><item name="form"/><item name="a"/><mark name="done"/>
             </addinventory></state>)");
    EXPECT_EQ(1, ItemCount("a"));
    EXPECT_EQ(1u, Marks("done"));
    EXPECT_EQ(1, std::count_if(bench.log.begin(), bench.log.end(), [](const std::string& line) {
                  return line.find("Location 'loc' error. Object 'add_inventory_form' not found") != std::string::npos;
              }));
}

// Nested drops with five keys: "key#2" takes 2 (five to three), "key" takes 1 (three to two), the
// empty drop takes nothing, and "rope" is not held.
TEST_F(InventoryCommandsTest, DropTakesTheCountAndWithoutAnItemNothing) {
    SetItemCount("key", 5);
    Enter(R"(<state name="startup"><dropinventory><item name="key#2"/><dropinventory><item name="key"/>
             <dropinventory/><dropinventory><item name="rope"/></dropinventory></dropinventory></dropinventory>
             </state>)");
    EXPECT_EQ(2, ItemCount("key"));
    // The log tells each take of what was held, and no take of an item not held.
    std::vector<std::string> takes;
    // Each take is cut from "Inventory: '" up to the line's last character that is not a newline.
    for (const std::string& line : bench.log)
        if (const size_t at = line.find("Inventory: '"); at != std::string::npos)
            takes.push_back(line.substr(at, line.find_last_not_of('\n') + 1 - at));
    EXPECT_EQ(takes, (std::vector<std::string>{"Inventory: 'key' x2 taken by dropinventory",
                                               "Inventory: 'key' x1 taken by dropinventory"}));
}

// "b" is missing, so the outer test is false and "t1" is skipped. The inner isininventory, on the
// false branch, has no items and answers true, so "t2" runs.
TEST_F(InventoryCommandsTest, IsInInventoryTestsEveryEntryAndNoneIsTrue) {
    SetItemCount("a", 1);
    Enter(R"(<state name="startup"><isininventory><item name="a"/><item name="b"/><mark name="t1" result="true"/>
             <isininventory result="false"><mark name="t2" result="true"/></isininventory></isininventory></state>)");
    EXPECT_EQ(0u, Marks("t1"));
    EXPECT_EQ(1u, Marks("t2"));
}

// "#global.next" resolves to "garden" and the arg becomes the transition scene; the command ends
// the step, so neither its child nor its sibling runs.
TEST_F(InventoryCommandsTest, LocationRequestsTheChangeAndEndsTheStep) {
    bench.Variable("global.next") = "garden";
    Enter(R"(<state name="startup"><location><item name="#global.next" arg="gate"/><mark name="child"/></location>
             <mark name="after"/></state>)");
    EXPECT_EQ("garden", pendingLocation);
    EXPECT_EQ("gate", pendingTransitionScene);
    EXPECT_TRUE(loc->leaving);
    EXPECT_EQ(0u, Marks("child"));
    EXPECT_EQ(0u, Marks("after"));
}

TEST_F(InventoryCommandsTest, LocationWithOnlyExitToRootGoesNowhereNamed) {
    Enter(R"(<state name="startup"><location><item name="exit_to_root"/></location></state>)");
    EXPECT_EQ("", pendingLocation);
    EXPECT_TRUE(loc->exitToRoot);
    // The request was made all the same: the location is leaving.
    EXPECT_TRUE(loc->leaving);
}

// A stale pending location is set first, so the test shows the empty name overwrites it. Reading
// the variable creates no record for the "nowhere" scope.
TEST_F(InventoryCommandsTest, LocationFromAVariableOfAScopeWithoutARecordNamesNone) {
    bench.Serve("loc", R"(<scenario><state name="startup"><location><item name="#nowhere.next" arg="gate"/>
                         </location></state></scenario>)");
    loc = bench.MakeLocation("loc");
    pendingLocation = "earlier";
    bench.Enter(loc);
    EXPECT_EQ("", pendingLocation);
    EXPECT_TRUE(loc->leaving);
    EXPECT_EQ(0u, bench.profile->records.count("nowhere"));
}

// Duplicate pages and goals are kept once; removing "g" leaves "h", and removing an absent goal
// changes nothing. The aim items touch neither list checked here.
TEST_F(InventoryCommandsTest, JourneyKeepsEachNameOnce) {
    Enter(R"(<state name="startup"><journey><item name="diary" a="p1"/><item name="diary" a="p1"/>
             <item name="add_goal" a="g"/><item name="add_goal" a="g"/><item name="add_goal" a="h"/>
             <item name="remove_goal" a="g"/><item name="remove_goal" a="none"/><item name="diary_enable"/>
             <item name="add_aim" a="aim"/><item name="complete_aim" a="aim"/></journey></state>)");
    EXPECT_EQ((std::vector<std::string>{"p1"}), bench.profile->journalPages);
    EXPECT_EQ((std::vector<std::string>{"h"}), bench.profile->journalTexts);
}

TEST_F(InventoryCommandsTest, JourneyCompletesAndGivesGoalsInItemOrderAndReplaysAListedPage) {
    // "p1" is already listed and the panel is given a one-second "addpage" clip, so replaying the
    // page can be seen as the clip playing.
    bench.profile->journalPages = {"p1"};
    GiveClip(bench.Panel(), "addpage", 1.0f, false);
    Enter(R"(<state name="startup"><journey><item name="complete_aim" a="a"/><item name="add_aim" a="b"/>
             <item name="add_aim" a="b"/><item name="add_aim" a="a"/><item name="diary" a="p1"/></journey></state>)");
    // "a" done before "b" was given, and giving it after that changes nothing; "b" given once, with the empty
    // text of a goal that has none.
    ASSERT_EQ(2u, bench.profile->goals.size());
    EXPECT_EQ("a", bench.profile->goals[0].name);
    // State 2 is a completed goal and 1 a given one, as the two aims show.
    EXPECT_EQ(2, bench.profile->goals[0].state);
    EXPECT_EQ("b", bench.profile->goals[1].name);
    EXPECT_EQ(1, bench.profile->goals[1].state);
    EXPECT_EQ(u"", bench.profile->goals[1].text);
    EXPECT_EQ((std::vector<std::string>{"p1"}), bench.profile->journalPages);
    EXPECT_TRUE(bench.Panel()->animation.IsPlaying("addpage"));
}

// One finish case: the ce_mode set before, the two flag values expected after, and whether the
// profile records the main game as finished.
struct FinishCase {
    const char* name;
    const char* ceMode;
    const char* gameFinished;
    const char* ceFinished;
    bool mainFinished;
};

class FinishGame : public InventoryCommandsTest, public ::testing::WithParamInterface<FinishCase> {};

TEST_P(FinishGame, SetsTheFlagsAndLeavesForTheMenu) {
    const FinishCase& c = GetParam();
    bench.Variable("global.ce_mode") = c.ceMode;
    Enter(R"(<state name="startup"><command><item name="finish_game"/></command></state>)");
    EXPECT_EQ(c.gameFinished, bench.Variable("global.game_finished"));
    EXPECT_EQ(c.ceFinished, bench.Variable("global.ce_finished"));
    EXPECT_EQ("true", bench.Variable("global.ce_mode"));
    EXPECT_EQ(c.mainFinished, bench.profile->gameFinished);
    EXPECT_EQ(cScreenFade::kToMenu, cScreenFade::Instance()->mode);
}

// With ce_mode "false" the main game is finished; with "true" only ce_finished is set. In both
// cases ce_mode ends as "true" and the screen fades to the menu.
INSTANTIATE_TEST_SUITE_P(Command, FinishGame,
                         ::testing::Values(FinishCase{"MainGame", "false", "true", "", true},
                                           FinishCase{"Extra", "true", "", "true", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InventoryCommandsTest, CommandActions) {
    // "back_mmenu" fades to the menu and ends the step, so "never" does not run. State "s2" is run
    // by hand afterwards.
    Enter(R"(<state name="startup"><command><item name="back_mmenu"/><mark name="never"/></command></state>
             <state name="s2"><command><item name="combine" a="lamp" b="oil"/>
             <command><item name="exit_to_root" a="true"/><command><item name="event" e="go"/></command></command>
             </command><event name="go"><mark name="fired"/></event></state>)");
    EXPECT_EQ(0u, Marks("never"));
    EXPECT_EQ(cScreenFade::kToMenu, cScreenFade::Instance()->mode);
    // The lamp and the oil, each in a slot, become one lamp.
    bench.Panel()->inventoryPanel->AddItem(cInventoryAdd("lamp", 1));
    bench.Panel()->inventoryPanel->AddItem(cInventoryAdd("oil", 1));
    // Run synchronously, "s2" combines the two items into a single lamp, and "exit_to_root" with
    // "true" sets the location's closeToTop.
    loc->logic->runner.RunStateSync("s2");
    EXPECT_EQ(1, ItemCount("lamp"));
    EXPECT_EQ(0, ItemCount("oil"));
    EXPECT_TRUE(loc->closeToTop);
}

TEST_F(InventoryCommandsTest, PanelShownWithItsCursorStepAndHiddenOnlyOnceItWorks) {
    Enter(R"(<state name="startup"/><state name="show"><command><item name="cursor" a="hand"/>
             <item name="show_panel"/></command></state><state name="hide"><command><item name="hide_panel"/>
             </command></state>)");
    cGamePanel& panel = *bench.Panel();
    loc->logic->runner.RunStateSync("show");
    EXPECT_EQ(cGameForm::kAppear, panel.state);
    // "hide_panel" changes nothing while the panel is still appearing; only once it is working
    // does it start to disappear.
    loc->logic->runner.RunStateSync("hide");
    EXPECT_EQ(cGameForm::kAppear, panel.state);
    panel.state = cGameForm::kWorking;
    loc->logic->runner.RunStateSync("hide");
    EXPECT_EQ(cGameForm::kDisappear, panel.state);
}

TEST_F(InventoryCommandsTest, HelpWaitsWhileTheLocationAppearsThenShowsTheTip) {
    cHelpManager help(nullptr);
    bench.Serve("loc", R"(<scenario><state name="startup"><command><item name="help" a="d" t="1" o="x"/>
                         <mark name="after"/></command></state></scenario>)");
    loc = bench.MakeLocation("loc");
    bench.AddObject(loc, "x");
    // The location is held in its appearing state, so the help command waits through a frame
    // without showing the tip.
    loc->state = cGameForm::kAppear;
    bench.Enter(loc);
    bench.Frame(0.1f);
    EXPECT_FALSE(help.tipShown);
    EXPECT_EQ(0u, Marks("after"));
    loc->state = cGameForm::kWorking;
    // Once the location is working, the tip named by "t" is shown and the command's child runs.
    bench.Frame(0.1f);
    EXPECT_TRUE(help.tipShown);
    EXPECT_EQ("1", help.tipName);
    EXPECT_EQ(1u, Marks("after"));
}

// One hint case: the item XML, the status Execute should return, and the hint steps collected.
struct HintCase {
    const char* name;
    const char* items;
    int32_t status;
    const char* steps; // kind:target of each step, in order
};

class CommandHints : public InventoryCommandsTest, public ::testing::WithParamInterface<HintCase> {};

TEST_P(CommandHints, StepsAndSkipping) {
    const HintCase& c = GetParam();
    auto scenario = ParseScenario("loc", std::string(R"(<scenario><state name="s"><command>)") + c.items +
                                             R"(</command></state></scenario>)");
    // Execute runs with an empty running pointer; its status is compared, and then the hint steps
    // are gathered under a fresh root step.
    cCommand* command = scenario->FindState("s")->children[0];
    cCommand* running = nullptr;
    EXPECT_EQ(c.status, command->Execute(running));
    cHintStep root;
    command->CollectHintSteps(root);
    std::string steps;
    for (const cHintStep& step : root.subSteps)
        steps += std::to_string(step.kind) + ":" + step.target + " ";
    EXPECT_EQ(c.steps, steps);
}

// A location hint returns 2 and gives step 5 with its destination. The ispy and bare hints return
// 3 with kinds 3 and 8. "cursor" gives step 15 with its cursor name, and "show_panel" adds no
// step.
INSTANTIATE_TEST_SUITE_P(Command, CommandHints,
                         ::testing::Values(HintCase{"LocationHintIsSkipped",
                                                    R"(<item name="hint" a="location" b="garden"/>)", 2, "5:garden "},
                                           HintCase{"IspyHintRuns", R"(<item name="hint" a="ispy"/>)", 3, "3: "},
                                           HintCase{"BareHint", R"(<item name="hint"/>)", 3, "8: "},
                                           HintCase{"CursorThenShowPanel",
                                                    R"(<item name="cursor" a="hand"/><item name="show_panel"/>)", 3,
                                                    "15:hand "}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace scenariotest
