// The game commands over the bench: debug lines, the special actions (variables, click counting, calls) and the
// damaged items and missing objects that log once.
#include "bench/ScenarioBench.h"

#include "framework/cSingleton.h"
#include "platform/Clock.h"
#include "scene/core/cGameObject.h"
#include "scene/models/cCollisionShape.h"
#include "sources/framework/cDialogManager.h"
#include "sources/framework/cGameProfile.h"
#include "sources/framework/cLocationForm.h"
#include "sources/framework/cSublocationList.h"
#include "sources/panels/cGamePanel.h"
#include "sources/panels/cInventoryPanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>

namespace scenariotest {
namespace {

// The click counter reads the application's clock: the services an earlier test left go first, so the
// application the bench makes counts the test's milliseconds.
struct TestClock {
    // Destroying every singleton first makes the bench build fresh services on this clock; the
    // counter reads the fixture's ticks at 1000 per second.
    explicit TestClock(const int64_t* ticks) {
        cSingleton::DestroyAll();
        plat::SetCounterSource([ticks] { return *ticks; }, 1000);
    }
    // The destructor sets an empty source, so later tests do not read this fixture's ticks.
    ~TestClock() { plat::SetCounterSource({}); }
};

class GameCommandsTest : public ::testing::Test {
protected:
    // Entering runs the first frame of "startup"; before runs just ahead of it.
    void Enter(const std::string& states, const std::function<void()>& before = {}) {
        bench.Serve("loc", "<scenario>" + states + "</scenario>");
        loc = bench.MakeLocation("loc");
        bench.AddObject(loc, "x");
        bench.AddObject(loc, "y");
        // Runs after the objects exist but before "startup", so a test can change an object before
        // its first frame.
        if (before)
            before();
        bench.Enter(loc);
    }
    // Counts trace entries equal to the name, while LogLines counts every log line that contains
    // the text anywhere.
    size_t Marks(const std::string& name) const { return std::count(bench.trace.begin(), bench.trace.end(), name); }
    size_t LogLines(const std::string& text) const {
        return std::count_if(bench.log.begin(), bench.log.end(),
                             [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    int64_t ticks = 0;
    // Members start up in the order they are declared: ticks before the clock that holds its
    // address, and the clock before the bench, so the bench's services use the test clock.
    TestClock clock{&ticks};
    ScenarioBench bench;
    cLocationForm* loc = nullptr;
};

// "x" is made inactive before startup, which is why its dump reads "Visible: false" while "Enable"
// stays true; an unset variable logs an empty value.
TEST_F(GameCommandsTest, DebugLogsObjectsAndVariables) {
    bench.Variable("global.v") = "seven";
    bench.Variable("global.x") = "";
    Enter(R"(<state name="startup"><debug><item name="object" arg="x"/><item name="object" arg="nothing"/>
             <item name="var" arg="global.v"/><item name="var" arg="global.never"/><item name="object"/>
             <item name="other" arg="x"/><mark name="after"/></debug></state>)",
          [&] { loc->node.FindChild("x")->properties.active = false; });
    // A single "after" mark shows that debug finishes and runs its children despite the missing
    // object, the unknown variable and the items without an argument.
    EXPECT_EQ(1u, Marks("after"));
    EXPECT_EQ(1u, LogLines("Object 'x'\n"));
    EXPECT_EQ(1u, LogLines("Visible: false\n"));
    EXPECT_EQ(1u, LogLines("Enable: true\n"));
    EXPECT_EQ(1u, LogLines("Object 'nothing' not found"));
    EXPECT_EQ(1u, LogLines("Variable 'global.v' = 'seven'\n"));
    EXPECT_EQ(1u, LogLines("Variable 'global.never' = ''\n"));
}

// One special-variable case: its test-name suffix, the variable's value before, the item XML, and
// the value expected after.
struct SpecialVariableCase {
    const char* name;
    const char* before;
    const char* item;
    const char* after;
};

class SpecialVariables : public GameCommandsTest, public ::testing::WithParamInterface<SpecialVariableCase> {};

TEST_P(SpecialVariables, WritesTheVariable) {
    const SpecialVariableCase& c = GetParam();
    bench.Variable("global.v") = c.before;
    Enter(std::string(R"(<state name="startup"><special>)") + c.item + R"(<mark name="ran"/></special></state>)");
    EXPECT_EQ(c.after, bench.Variable("global.v"));
    EXPECT_EQ(1u, Marks("ran"));
}

// Whether written "#global.v" or "global.v", the item writes that same variable. Seven becomes 8,
// a word counts as zero and becomes 1, and 0 decremented becomes -1.
INSTANTIATE_TEST_SUITE_P(
    Special, SpecialVariables,
    ::testing::Values(SpecialVariableCase{"IncOfSeven", "7", R"(<item name="inc" a="#global.v"/>)", "8"},
                      SpecialVariableCase{"IncOfAWord", "word", R"(<item name="inc" a="global.v"/>)", "1"},
                      SpecialVariableCase{"DecOfZero", "0", R"(<item name="dec" a="global.v"/>)", "-1"}),
    [](const auto& info) { return std::string(info.param.name); });

// "output" writes the variable's value into x's "text" property. The nested "set_var" stores
// "#global.v" as written, without reading the variable. The inner special is a child, so it runs
// after the outer one.
TEST_F(GameCommandsTest, SpecialOutputAndSetVarWriteProperties) {
    bench.Variable("global.v") = "text";
    Enter(R"(<state name="startup"><special><item name="output" o="x" v="#global.v"/>
             <special><item name="set_var" o="y" p="colour" v="#global.v"/><mark name="out"/></special></special>
             </state>)");
    EXPECT_EQ("text", loc->node.FindChild("x")->properties.GetProperty("text"));
    EXPECT_EQ("#global.v", loc->node.FindChild("y")->properties.GetProperty("colour"));
    EXPECT_EQ(1u, Marks("out"));
}

// "select" sets the inventory's selected item and "set_event" fires "go"; neither runs its own
// mark, but the event's children run once.
TEST_F(GameCommandsTest, SpecialSelectAndSetEventRunNoChildren) {
    Enter(R"(<state name="startup"><special><item name="select" a="key"/><mark name="select"/></special>
             <special><item name="set_event" a="go"/><mark name="event"/></special>
             <event name="go"><mark name="fired"/></event></state>)");
    EXPECT_EQ("key", bench.Panel()->inventoryPanel->selectedItem);
    EXPECT_EQ(0u, Marks("select"));
    EXPECT_EQ(0u, Marks("event"));
    EXPECT_EQ(1u, Marks("fired"));
}

// The selected item is set before startup, so the check against "key" takes the "true" branch
// only.
TEST_F(GameCommandsTest, SpecialMouseCheckSetsTheResult) {
    Enter(R"(<state name="startup"><special><item name="mouse_check" a="key"/><mark name="yes" result="true"/>
             <mark name="no" result="false"/></special></state>)",
          [&] { bench.Panel()->inventoryPanel->selectedItem = "key"; });
    EXPECT_EQ(1u, Marks("yes"));
    EXPECT_EQ(0u, Marks("no"));
}

// A shape the pick ray hits while the test says so.
struct SwitchedShape : cCollisionShape {
    cBoundingBox GetBounds() const override { return {{0, 0, 0}, {1, 1, 1}}; }
    bool IntersectsSegment(const cRay&) const override { return hit; }
    bool IntersectRay(const cRay&, cVector3& point) const override {
        point = {};
        return hit;
    }
    bool hit = false;
};

TEST_F(GameCommandsTest, SpecialMouseOverRunsItsChildrenWhileOverThenLeavesOnce) {
    SwitchedShape shape;
    Enter(R"(<state name="startup"><special><item name="mouse_over" p="x"/><mark name="over"/>
             <mark result="mouse_leave" name="left"/></special></state>)",
          [&] { loc->node.FindChild("x")->transform.collision.ResetToCustomShape(&shape); });
    struct Step {
        bool hit;
        bool clickable;
        size_t over;
        size_t left;
    };
    // Over twice, away (once "mouse_leave", then nothing), over again, and over a target that takes no clicks.
    const Step steps[] = {{true, true, 1, 0}, {true, true, 2, 0},  {false, true, 2, 1}, {false, true, 2, 1},
                          {true, true, 3, 1}, {true, false, 3, 2}, {true, false, 3, 2}};
    cGameObject* x = loc->node.FindChild("x");
    for (size_t i = 0; i < std::size(steps); ++i) {
        // The shape and "click_enable" are set before each frame, so that frame's mouse_over sees
        // them.
        shape.hit = steps[i].hit;
        x->properties.SetProperty("click_enable", steps[i].clickable ? "true" : "false");
        bench.Frame(0.1f);
        EXPECT_EQ(steps[i].over, Marks("over")) << i;
        EXPECT_EQ(steps[i].left, Marks("left")) << i;
    }
    // The stack shape is taken off x's collision before the local goes out of scope.
    x->transform.collision.ResetToCustomShape(nullptr);
}

TEST_F(GameCommandsTest, SpecialClickCountsThreeClicksWithinTheWindow) {
    Enter(R"(<state name="startup"><special><item name="click" o="x" n="3" t="1.5"/><mark name="three"/></special>
             </state>)");
    // The ticks are set before the click, so the counter reads that millisecond when the click
    // lands.
    auto clickAt = [&](const std::string& object, int64_t ms) {
        ticks = ms;
        bench.Click(object);
        bench.Frame(0.1f);
    };
    clickAt("x", 100);
    clickAt("x", 1500);
    // Tracing the clicks: 100 and 1500 are 1.4 s apart, then y at 2000 breaks the run. Then 2500,
    // 3900 and 5300 have gaps of 1.4 s, so the third click marks "three". The window applies to
    // each gap, not to the whole run, which spans 2.8 s.
    clickAt("y", 2000); // another object starts the count again
    clickAt("x", 2500);
    clickAt("x", 3900);
    EXPECT_EQ(0u, Marks("three"));
    clickAt("x", 5300);
    EXPECT_EQ(1u, Marks("three"));
    // A pause longer than the window starts again too.
    clickAt("x", 7000);
    clickAt("x", 8600);
    clickAt("x", 9000);
    EXPECT_EQ(1u, Marks("three"));
}

TEST_F(GameCommandsTest, SpecialCallOfAnImmediateStateReturnsItsStatus) {
    Enter(R"(<state name="startup"><special><item name="call" s="sub"/><mark name="child"/></special>
             <mark name="next"/></state><state name="sub"><mark name="in_sub"/></state>)");
    // The called state runs within the frame that enters the location.
    EXPECT_EQ(1u, Marks("in_sub"));
    // The called state completed (3): the command's children and its siblings do not run.
    EXPECT_EQ(0u, Marks("child"));
    EXPECT_EQ(0u, Marks("next"));
}

// The called state waits one second: its mark, and only then the special's child, come after the
// one-second frame and one more.
TEST_F(GameCommandsTest, SpecialCallThatWaitsRunsTheChildrenAfterwards) {
    Enter(R"(<state name="startup"><special><item name="call" s="sub"/><mark name="child"/></special></state>
             <state name="sub"><delay><item name="1"/><mark name="in_sub"/></delay></state>)");
    EXPECT_EQ(0u, Marks("child"));
    bench.Frame(1.0f);
    bench.Frame(0.1f);
    EXPECT_EQ(1u, Marks("in_sub"));
    EXPECT_EQ(1u, Marks("child"));
}

// An "output" with only its object logs the argument count and skips its children. A "set_var" on
// a missing object logs "not found" once, yet still runs its child.
TEST_F(GameCommandsTest, DamagedItemsAndMissingObjectsLogOnce) {
    Enter(R"(<state name="startup"><special><item name="output" o="x"/><mark name="output"/></special>
             <special><item name="set_var" o="gone" p="a" v="b"/><mark name="set"/></special></state>)");
    EXPECT_EQ(1u, LogLines("Scenario 'loc': 'special' item 'output' needs 2 arguments"));
    EXPECT_EQ(0u, Marks("output"));
    EXPECT_EQ(1u, Marks("set"));
    EXPECT_EQ(1u, LogLines("Location 'loc' error. Object 'gone' not found"));
}

// A close-up's "startup" runs as its parent builds it, before it is ever opened: the commands that name its own
// objects through the location's paths still reach them.
TEST_F(GameCommandsTest, ACloseUpBuiltButNotOpenReachesItsOwnObjects) {
    cLocationForm* garden = bench.MakeLocation("garden");
    bench.Serve("shed", R"(<scenario><state name="startup">
        <special><item name="set_var" o="light" p="radius" v="120"/>
            <animation><item mode="start" anim="idle" object="light"/><mark name="done"/></animation>
        </special></state></scenario>)");
    cLocationForm* shed = bench.MakeLocation("shed", garden);
    // Clearing the parent's open sublocation leaves "shed" built but not open when it is entered.
    garden->sublocations->openSublocation = nullptr;
    // The object is added after the shed is made but before its "startup" runs, so the set_var and
    // the animation can look it up.
    cGameObject* light = bench.AddObject(shed, "light");
    bench.Enter(shed);
    EXPECT_EQ(1u, Marks("done"));
    EXPECT_EQ("120", light->properties.GetProperty("radius"));
    // The animation found its object (the bare object has no clip to play): nothing was reported missing.
    EXPECT_EQ(0u, LogLines("not found"));
}

TEST_F(GameCommandsTest, ShortItemsOfTheOtherCommandsLogOnceAndGoOn) {
    // Each command finishes so that the next, its child, runs: a short item acts as an unknown action; a
    // "changedialog" without items and "debug" items without an argument say nothing.
    Enter(R"(<state name="startup"><journey><item name="add_aim"/>
             <command><item name="help" a="d"/><changedialog><debug><item name="object"/><item name="var"/>
             <mark name="end"/></debug></changedialog></command></journey></state>)");
    EXPECT_EQ(1u, Marks("end"));
    // The "add_aim" without its argument gives no goal.
    EXPECT_TRUE(bench.profile->goals.empty());
    const std::vector<std::string> expected = {"Scenario 'loc': 'journey' item 'add_aim' needs 1 arguments",
                                               "Scenario 'loc': 'command' item 'help' needs 3 arguments"};
    // Exactly these two lines, in this order: the debug items without arguments and the empty
    // changedialog add nothing to the log.
    ASSERT_EQ(expected.size(), bench.log.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NE(std::string::npos, bench.log[i].find(expected[i])) << bench.log[i];
}

TEST_F(GameCommandsTest, ChangeDialogMapsTheFirstNameToTheLast) {
    // The command reads the global dialogManager, so a local manager is installed for the test and
    // removed at the end, before the local goes out of scope.
    cDialogManager manager(nullptr);
    dialogManager = &manager;
    Enter(R"(<state name="startup"><changedialog><item name="a"/><item name="b"/>
             <changedialog><item name="c"/><item name="skipped"/><item name="d"/><changedialog/></changedialog>
             </changedialog></state>)");
    // Each changedialog maps its first item to its last and ignores the middle ones ("skipped");
    // the innermost one, with no items, adds no alias.
    EXPECT_EQ((std::map<std::string, std::string>{{"a", "b"}, {"c", "d"}}), manager.aliases);
    dialogManager = nullptr;
}

} // namespace
} // namespace scenariotest
