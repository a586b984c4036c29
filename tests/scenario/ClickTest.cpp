// The click command: which clicks it takes, and the hint steps it builds for its children.
#include "bench/ScenarioBench.h"

#include "scene/core/cGameObject.h"
#include "sources/framework/cGameLogic.h"
#include "sources/framework/cGameProfile.h"
#include "sources/framework/cLocationForm.h"
#include "sources/panels/cGamePanel.h"
#include "sources/panels/cInventoryPanel.h"
#include "sources/scenario/Scenario.h"
#include "sources/scenario/cClick.h"
#include "sources/scenario/cHintContext.h"
#include "sources/scenario/cHintStep.h"

#include <gtest/gtest.h>

namespace scenariotest {
namespace {

// One row of the click table: the click's required name, the item held, whether the click zooms,
// the object clicked, what Update returns, the result it sets, and whether a full frame takes the
// click. In the rows below, status 1 always comes with a result and status 2 with none.
struct ClickCase {
    const char* name;
    const char* required; // the click's "name" attribute
    // Item in hand when the click is posted; empty means the hand is empty.
    const char* held;
    bool zoom;
    const char* clicked;
    int32_t status;
    const char* result;
    // True when a frame run through the scenario consumes the click and its child mark runs,
    // leaving exactly one trace entry.
    bool taken;
};

// Each case gets its own bench, so no click, trace or profile state carries over between rows.
class ClickMatrix : public ::testing::TestWithParam<ClickCase> {
protected:
    ScenarioBench bench;
};

// The click is checked twice: first by hand through Start and Update, then through a whole frame.
// The frame also needs the child's result filter to match. In ObjectNoChildNames, for example,
// clicking "wall" with the key held gives status 1 and result "wall", but the only child waits for
// "door", so nothing is taken and the trace stays empty.
TEST_P(ClickMatrix, StatusResultAndClickTaken) {
    const ClickCase& c = GetParam();
    bench.Serve("loc", std::string(R"(<s><state name="startup"><click name=")") + c.required +
                           R"("><mark name="door" result="door"/></click></state></s>)");
    cLocationForm* loc = bench.MakeLocation("loc");
    bench.Enter(loc);
    // The click is the first and only child of "startup"; children are held as cCommand*, hence
    // the cast.
    auto* click = static_cast<cClick*>(loc->logic->runner.scenario->FindState("startup")->children[0]);

    // The click must be posted before Update, which reads the click of the current frame.
    bench.Click(c.clicked, c.held, c.zoom);
    click->Start();
    EXPECT_EQ(c.status, click->Update());
    // The result is compared only when the click was accepted; otherwise both sides are empty
    // strings.
    EXPECT_EQ(c.result, c.status == 1 ? click->result : std::string());

    // The same click is posted again for the frame pass.
    bench.Click(c.clicked, c.held, c.zoom);
    bench.Frame(0.1f);
    EXPECT_EQ(c.taken, bench.ClickTaken());
    EXPECT_EQ(c.taken ? 1u : 0u, bench.trace.size());
}

// The rows show that zooming accepts any held item, even one other than the required name, but
// zooming with an empty hand does not satisfy an item click. A leading "*" on the name still
// requires that item: "*key" with the key held behaves like "key".
INSTANTIATE_TEST_SUITE_P(
    Click, ClickMatrix,
    ::testing::Values(ClickCase{"PlainClick", "", "", false, "door", 1, "door", true},
                      ClickCase{"PlainClickWithAnItemHeld", "", "key", false, "door", 2, "", false},
                      ClickCase{"ZoomClickWithAnItemHeld", "", "key", true, "door", 1, "door", true},
                      ClickCase{"ItemClickWithoutTheItem", "key", "", false, "door", 2, "", false},
                      ClickCase{"ItemClickWithTheItem", "key", "key", false, "door", 1, "door", true},
                      ClickCase{"ItemClickWithAnotherItem", "key", "rope", false, "door", 2, "", false},
                      ClickCase{"ZoomTakesAnyItem", "key", "rope", true, "door", 1, "door", true},
                      ClickCase{"ZoomWithAnEmptyHandIsNoItemClick", "key", "", true, "door", 2, "", false},
                      ClickCase{"HintSilentItem", "*key", "key", false, "door", 1, "door", true},
                      ClickCase{"ObjectNoChildNames", "key", "key", false, "wall", 1, "wall", false},
                      ClickCase{"PressOnNothing", "", "", false, "", 2, "", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Nothing is clicked this frame, so even a click with no required name reports 2, skipped.
TEST(Click, NoClickThisFrameSkips) {
    ScenarioBench bench;
    bench.Serve("loc", R"(<s><state name="startup"><click><mark result="door"/></click></state></s>)");
    cLocationForm* loc = bench.MakeLocation("loc");
    bench.Enter(loc);
    auto* click = loc->logic->runner.scenario->FindState("startup")->children[0];
    click->Start();
    EXPECT_EQ(2, click->Update());
}

// An item's use on an object, then the plain click that zooms into it once the item is used: with the hand empty,
// the zoom click reaches the plain click.
TEST(Click, AZoomClickWithAnEmptyHandPassesTheItemClickBefore) {
    // The item click comes first in the state. In the first frame the hand is empty, so it returns
    // 2 and the walk reaches the plain click ("zoom"). In the second frame the key is held, so the
    // item click completes and ends the walk before the plain click ("use" only).
    ScenarioBench bench;
    bench.Serve("loc", R"(<s><state name="startup"><click name="key"><mark name="use" result="face"/></click>
        <click><mark name="zoom" result="face"/></click></state></s>)");
    cLocationForm* loc = bench.MakeLocation("loc");
    bench.Enter(loc);
    bench.Click("face", "", true);
    bench.Frame(0.1f);
    EXPECT_EQ(bench.trace, std::vector<std::string>{"zoom"});
    bench.trace.clear();
    bench.Click("face", "key", false);
    bench.Frame(0.1f);
    EXPECT_EQ(bench.trace, std::vector<std::string>{"use"});
}

// Fixture for hint collection; each test builds its scenario through Collect on the location made
// in SetUp.
class ClickHints : public ::testing::Test {
protected:
    // "door" visible and click-enabled at (10, 20, 30), "box" hidden, "lamp" not click-enabled; the record "far"
    // (not open) holds the click-enabled, visible state "chest" and the hidden state "safe".
    void SetUp() override {
        loc = bench.MakeLocation("loc");
        cGameObject* door = bench.AddObject(loc, "door");
        door->transform.worldMatrix.m[3][0] = 10.0f;
        door->transform.worldMatrix.m[3][1] = 20.0f;
        door->transform.worldMatrix.m[3][2] = 30.0f;
        bench.AddObject(loc, "box")->properties.active = false;
        bench.AddObject(loc, "lamp")->properties.SetProperty("click_enable", "false");
        // The record is created on first access through the map; "far" is never made a location,
        // so its objects exist only as stored states.
        cLocationRecord& far = bench.profile->records["far"];
        far.objectStates["chest"].clickEnabled = true;
        far.objectStates["chest"].visible = true;
        far.objectStates["safe"].clickEnabled = true;
    }
    // Serves the given states, enters the location and collects the steps of "startup" into a
    // freshly initialised root. The check afterwards requires the shared hintContext to be left
    // with no target and no item.
    cHintStep Collect(const std::string& states) {
        bench.Serve("loc", "<s>" + states + "</s>");
        bench.Enter(loc);
        ResetHintStepDefaults();
        cHintStep root;
        root.Init();
        loc->logic->runner.scenario->FindState("startup")->CollectHintSteps(root);
        EXPECT_TRUE(hintContext.targetName.empty() && hintContext.itemName.empty());
        return root;
    }

    ScenarioBench bench;
    cLocationForm* loc = nullptr;
};

// Of the plain click's results, only "door" and "far.chest" give steps. "box" is hidden, "lamp"
// takes no clicks, "far.safe" is not visible, "nothing" names no object, and the mark without a
// result gets no step of its own.
TEST_F(ClickHints, StepsPerClickableTargetWithTheirConsequences) {
    cHintStep root = Collect(R"(<state name="startup">
        <click><state result="door" name="opened"/><mark result="box"/><mark result="lamp"/><mark result="far.chest"/>
               <mark result="far.safe"/><mark result="nothing"/><mark/></click>
        <click name="key"><mark result="door"/></click>
        <click name="*rope"><mark result="door"/></click></state><state name="opened"/>)");
    ASSERT_EQ(3u, root.subSteps.size());
    const cHintStep& door = root.subSteps[0];
    EXPECT_EQ(1, door.kind);
    EXPECT_EQ("door", door.target);
    EXPECT_EQ("", door.text);
    // The step's position is the object's world translation, so y is 20.
    EXPECT_EQ(20.0f, door.position.y);
    ASSERT_EQ(1u, door.subSteps.size());
    EXPECT_EQ(11, door.subSteps[0].kind);
    EXPECT_EQ("opened", door.subSteps[0].target);
    // The state change to "opened" is a sub-step of kind 11 and carries the door's position.
    EXPECT_EQ(30.0f, door.subSteps[0].position.z);

    const cHintStep& chest = root.subSteps[1];
    EXPECT_EQ(1, chest.kind);
    EXPECT_EQ("far.chest", chest.target);
    // A target known only from a record has no transform, so its position stays at 0.
    EXPECT_EQ(0.0f, chest.position.x);
    EXPECT_TRUE(chest.subSteps.empty());

    // An item click: use the item on the target; its childless child asks for the target action. The hint-silent
    // click adds no step: its child's step joins the last one.
    const cHintStep& use = root.subSteps[2];
    EXPECT_EQ(0, use.kind);
    EXPECT_EQ("key", use.text);
    ASSERT_EQ(2u, use.subSteps.size());
    EXPECT_EQ(9, use.subSteps[0].kind);
    EXPECT_EQ(9, use.subSteps[1].kind);
}

// With no earlier step to join, the "*" click's child step (kind 11) lands directly in the root,
// and the root keeps its initial kind -1.
TEST_F(ClickHints, HintSilentClickWithNoEarlierStepFillsTheParentStep) {
    cHintStep root = Collect(R"(<state name="startup"><click name="*"><state result="door" name="two"/></click></state>
                                <state name="two"/>)");
    ASSERT_EQ(1u, root.subSteps.size());
    EXPECT_EQ(11, root.subSteps[0].kind);
    EXPECT_EQ(-1, root.kind);
}

// Only "b", "c" and "e" give targets: the "exit" event leads nowhere, "is_working" answers "false"
// so "c" is chosen, and the call to "sub" gives "e".
TEST_F(ClickHints, FlowCommandsSteps) {
    cHintStep root = Collect(R"(<state name="startup">
        <event name="exit"><state name="a"/></event>
        <event name="bell"><state name="b"/></event>
        <thread><item name="is_working" arg="t"/><state result="false" name="c"/><state result="true" name="d"/></thread>
        <call><item name="sub"/><state name="never"/></call></state>
        <state name="sub"><state name="e"/><call><item name="startup"/></call><call><item name="sub"/></call></state>)");
    std::string targets;
    for (const cHintStep& step : root.subSteps)
        targets += step.target;
    // "exit" leads nowhere, is_working answers "false", the call gives the called state's steps (a call cycle
    // back into a state being collected adds nothing).
    EXPECT_EQ("bce", targets);
}

// Kind, target, text and position of each step, with its sub-steps in brackets.
std::string DescribeSteps(const cHintStep& step) {
    // to_string prints the x position with six decimals, for example 10 becomes "10.000000".
    std::string text =
        std::to_string(step.kind) + " " + step.target + " " + step.text + " " + std::to_string(step.position.x) + "[";
    for (const cHintStep& sub : step.subSteps)
        text += DescribeSteps(sub);
    return text + "]";
}

// The cursor collects into one kept root each frame: once emptied by Init it holds the new steps only.
TEST_F(ClickHints, AKeptRootHoldsOnlyTheLastCollection) {
    // The kept root first holds the three steps of "startup". After Init it must match a fresh
    // root that collects "opened". The expected text is the root (-1, no target) holding one item
    // step (kind 0, target "door", text "key", x 10) with its kind-9 child.
    cHintStep kept = Collect(R"(<state name="startup">
        <click><state result="door" name="opened"/><mark result="far.chest"/></click>
        <click name="key"><mark result="door"/></click></state>
        <state name="opened"><click name="key"><mark result="door"/></click></state>)");
    ASSERT_EQ(3u, kept.subSteps.size());
    cCommand* opened = loc->logic->runner.scenario->FindState("opened");
    cHintStep fresh;
    fresh.Init();
    opened->CollectHintSteps(fresh);
    kept.Init();
    opened->CollectHintSteps(kept);
    EXPECT_EQ(DescribeSteps(fresh), DescribeSteps(kept));
    EXPECT_EQ("-1   0.000000[0 door key 10.000000[9   0.000000[]]]", DescribeSteps(kept));
}

// HasKind includes the root itself, so -1 is found right after Init. FindKind searches depth
// first: "deep", nested under the first sub-step, is found before "shallow" at the top level.
TEST(HintStep, HasKindAndFindKindDepthFirst) {
    cHintStep root;
    root.Init();
    EXPECT_TRUE(root.HasKind(-1));
    root.subSteps.emplace_back(1, "a", cVector3(), "");
    root.subSteps[0].subSteps.emplace_back(7, "b", cVector3(), "");
    root.subSteps[0].subSteps.emplace_back(5, "deep", cVector3(), "");
    root.subSteps[0].subSteps[0].subSteps.emplace_back(13, "c", cVector3(), "");
    root.subSteps.emplace_back(5, "shallow", cVector3(), "");
    EXPECT_TRUE(root.HasKind(13));
    EXPECT_FALSE(root.HasKind(4));
    const cHintStep* found = nullptr;
    ASSERT_TRUE(root.FindKind(5, found));
    EXPECT_EQ("deep", found->target);
    EXPECT_FALSE(root.FindKind(2, found));
}

} // namespace
} // namespace scenariotest
