// The object commands (show, hide, enable, disable, isenabled, isvisible) and the "hint" command.
#include "bench/ScenarioBench.h"

#include "scene/core/cGameObject.h"
#include "scene/profiles/cProfileManager.h"
#include "sources/framework/cGameLogic.h"
#include "sources/framework/cGameProfile.h"
#include "sources/framework/cLocationForm.h"
#include "sources/framework/cObjectFader.h"
#include "sources/scenario/Scenario.h"
#include "sources/scenario/cHintContext.h"
#include "sources/scenario/cHintStep.h"

#include <gtest/gtest.h>

namespace scenariotest {
namespace {

// Fixture for the object command tests. Each test serves the scenario text, makes the location,
// adds objects and then enters it. Results are read from object flags, from the location's fader
// and from the bench's trace of marks.
class ObjectCommandTest : public ::testing::Test {
protected:
    // A location "loc" with objects a, b and a "button" c, the state "startup" holding the body.
    void Enter(const std::string& body) {
        // Serve comes before MakeLocation and Enter in every test here, so the scenario text is in
        // place under "loc" by the time the location is entered.
        bench.Serve("loc", "<scenario><state name=\"startup\">" + body + "</state></scenario>");
        loc = bench.MakeLocation("loc");
        // The location is set active before any object is added. Every test in this file does the
        // same.
        loc->properties.active = true;
        a = bench.AddObject(loc, "a");
        b = bench.AddObject(loc, "b");
        // Entering runs "startup". Commands that do not wait finish inside this call, which is why
        // the tests check their results straight after Enter.
        bench.Enter(loc);
    }
    // Adds a space after each mark. For example, marks "a" and "b" give "a b ", and an empty trace
    // gives "".
    std::string Marks() {
        std::string text;
        for (const std::string& mark : bench.trace)
            text += mark + " ";
        return text;
    }

    ScenarioBench bench;
    cLocationForm* loc = nullptr;
    cGameObject* a = nullptr;
    cGameObject* b = nullptr;
};

TEST_F(ObjectCommandTest, ShowAndHideWithoutFadeActAtOnceAndRunChildren) {
    // The mark child of hide runs once both items have been hidden. Its "hid" is the only trace
    // expected.
    Enter(R"(<hide><item name="a"/><item name="fade"/><mark name="hid"/></hide>)");
    // A later "fade" item is an object name: both hide at once, without a fade.
    EXPECT_FALSE(a->IsActive());
    // Hiding without a fade sets alpha to 0 at once and queues nothing in the fader.
    EXPECT_EQ(0.0f, a->transform.localColour.a);
    EXPECT_TRUE(loc->fader->fades.empty());
    EXPECT_EQ("hid ", Marks());
}

// The "fade" item comes first, with arg 2, so the show queues a fade-in of 2 seconds. The zero
// delay inside the show must not fire before that fade has ended.
TEST_F(ObjectCommandTest, ShowFadesInForItsArgumentAndAZeroDelayWaitsForIt) {
    bench.Serve("loc", R"(<scenario><state name="startup"><show><item name="fade" arg="2"/><item name="a"/>
        <delay><item name="0"/><mark name="shown"/></delay></show></state></scenario>)");
    loc = bench.MakeLocation("loc");
    loc->properties.active = true;
    a = bench.AddObject(loc, "a");
    // Object a starts inactive and fully transparent, so the show has something to fade in.
    a->properties.active = false;
    a->transform.SetLocalColour(cColor{1, 1, 1, 0});
    bool force = true;
    // The world colour is refreshed from the new transparent local colour before the location is
    // entered.
    a->transform.UpdateWorldColour(force);
    bench.Enter(loc);
    ASSERT_EQ(1u, loc->fader->fades.size());
    EXPECT_FLOAT_EQ(2.0f, loc->fader->fades[0].duration);
    EXPECT_TRUE(loc->fader->fades[0].fadeIn);
    // Nineteen steps of 0.1 s bring the fader to 1.9 s. That is short of the 2 s duration, so no
    // mark may appear yet.
    for (int i = 0; i < 19; ++i) {
        loc->fader->Update(0.1f);
        loc->RefreshTree(false, false);
        bench.Frame(0.1f);
    }
    EXPECT_TRUE(bench.trace.empty());
    // A further 0.2 s carries the fader to 2.1 s, past its end. The following frame lets the zero
    // delay fire and trace "shown".
    loc->fader->Update(0.2f);
    loc->RefreshTree(false, false);
    bench.Frame(0.1f);
    EXPECT_EQ("shown ", Marks());
}

TEST_F(ObjectCommandTest, HideUnderAHiddenParentOnlyClearsTheFlagAndIsIdle) {
    bench.Serve("loc", R"(<scenario><state name="startup"><hide><item name="fade"/><item name="kid"/>
        <delay><item name="0"/><mark name="done"/></delay></hide></state></scenario>)");
    loc = bench.MakeLocation("loc");
    loc->properties.active = true;
    a = bench.AddObject(loc, "a");
    // Object kid is added under a, and a is then hidden. Hiding kid therefore clears only kid's
    // own flag and queues no fade, even though "fade" is asked for. The zero delay also completes
    // within Enter.
    cGameObject* kid = bench.AddObject(loc, "kid", a);
    a->properties.active = false;
    bench.Enter(loc);
    EXPECT_FALSE(kid->IsActive());
    EXPECT_TRUE(loc->fader->fades.empty());
    EXPECT_EQ("done ", Marks());
}

TEST_F(ObjectCommandTest, ShowEndsAFadeOutAtOnceWithoutAFadeMode) {
    bench.Serve("loc",
                R"(<scenario><state name="startup"/><state name="s"><show><item name="a"/></show></state></scenario>)");
    loc = bench.MakeLocation("loc");
    loc->properties.active = true;
    a = bench.AddObject(loc, "a");
    bench.Enter(loc);
    // A 1 s fade-out of a is half done (0.5 s) when state "s" runs. The show in "s" has no fade
    // item, so it drops the running fade and sets alpha back to 1 at once.
    loc->fader->Fade(a, false, 1.0f);
    loc->fader->Update(0.5f);
    // The selected state's commands run on the following frame.
    loc->logic->runner.scenario->SelectState("s");
    bench.Frame(0.1f);
    EXPECT_TRUE(loc->fader->fades.empty());
    EXPECT_TRUE(a->IsActive());
    EXPECT_EQ(1.0f, a->transform.localColour.a);
}

TEST_F(ObjectCommandTest, ShowResolvesAVariableEnableTakesTheNameAsWritten) {
    // The variable "loc.which" holds "a". Show and hide turn "#which" into a, while disable takes
    // "#which" as the literal object name.
    bench.Variable("loc.which") = "a";
    bench.Serve("loc", R"(<scenario><state name="startup"><hide><item name="a"/><item name="#which"/>
        <show><item name="#which"/><disable><item name="#which"/></disable></show></hide></state></scenario>)");
    loc = bench.MakeLocation("loc");
    loc->properties.active = true;
    a = bench.AddObject(loc, "a");
    // This object is named "#which" and stays active, because hide sent "#which" to a. Only
    // disable reaches it, clearing its click_enable. Object a is hidden and then shown again, and
    // its click_enable stays "true".
    cGameObject* literal = bench.AddObject(loc, "#which");
    bench.Enter(loc);
    EXPECT_TRUE(a->IsActive());
    EXPECT_EQ("true", a->properties.GetProperty("click_enable"));
    EXPECT_TRUE(literal->IsActive());
    EXPECT_EQ("false", literal->properties.GetProperty("click_enable"));
}

// A small "button" type: disable also switches off its enabled flag.
class cButtonObject : public cGameObject {
public:
    using cGameObject::cGameObject;
    // Only the type name "button" sets this class apart from cGameObject. In the test below it is
    // the difference that makes disable clear IsEnabled as well as click_enable.
    const char* GetTypeName() override { return "button"; }
};

TEST_F(ObjectCommandTest, DisableSwitchesOffAButtonsEnabledFlagOnly) {
    bench.Serve("loc", R"(<scenario><state name="startup"><disable><item name="a"/><item name="btn"/></disable>
        </state></scenario>)");
    loc = bench.MakeLocation("loc");
    loc->properties.active = true;
    a = bench.AddObject(loc, "a");
    // The button is built by hand rather than through AddObject. It is then marked scriptable and
    // added to the location's scriptable objects before the location is entered.
    auto* button = new cButtonObject("btn", loc);
    button->properties.SetProperty("scriptable", "true");
    loc->scriptableObjects.Add(button);
    bench.Enter(loc);
    EXPECT_EQ("false", a->properties.GetProperty("click_enable"));
    // A plain object keeps IsEnabled true after disable; only its click_enable property turns
    // "false".
    EXPECT_TRUE(a->IsEnabled());
    EXPECT_EQ("false", button->properties.GetProperty("click_enable"));
    EXPECT_FALSE(button->IsEnabled());
}

TEST_F(ObjectCommandTest, SavedStatesOfOtherLocationsAndTheNotFoundLines) {
    // Sets up the saved record of object "door" in location "far" as hidden and unclickable. From
    // "loc" the scenario reaches it as "far.door".
    cObjectState& saved = bench.profile->records["far"].objectStates["door"];
    saved.visible = false;
    saved.clickEnabled = false;
    // Each command runs inside the one before: the first command of a state that completes ends its walk.
    Enter(R"(<show><item name="far.door"/><item name="nope"/><enable><item name="far.door"/>
        <hide><item name="far.gone"/><enable><item name="x.y"/><disable><item name="z"/></disable></enable></hide>
        </enable></show>)");
    // Show and enable of "far.door" write into this saved record, since no live object of that
    // name exists in "loc".
    EXPECT_TRUE(saved.visible);
    EXPECT_TRUE(saved.clickEnabled);
    // Each expected line comes from the command that looked the name up. A missing name such as
    // "nope" does not stop show from going on to its enable child.
    const char* expected[] = {
        ".\\sources\\scenario\\commands\\items\\cShow(63): Error: Location 'loc' error. Object 'nope' not found",
        ".\\sources\\scenario\\commands\\items\\cHide(68): Error: Location 'loc' error. Object 'far.gone' not found",
        ".\\sources\\scenario\\commands\\items\\cEnable(32): Error: Location 'loc' error. Object 'x.y' not found",
        ".\\sources\\scenario\\commands\\items\\cDisable(33): Error: Location 'loc' error. Object 'z' not found",
    };
    // Exactly four lines are expected. "far.gone" has no saved record in "far", so hide reports it
    // as well.
    ASSERT_EQ(4u, bench.log.size());
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NE(std::string::npos, bench.log[i].find(expected[i])) << bench.log[i];
}

// isenabled / isvisible: the answer for items, with the result filters of the children choosing.
struct TestCase {
    // name becomes the test-name suffix through the lambda at the end of the instantiation. tag is
    // the query command, items is the XML of its item children, and answer is "true" or "false".
    const char* name;
    const char* tag;
    const char* items;
    const char* answer;
};

class IsQuery : public ObjectCommandTest, public ::testing::WithParamInterface<TestCase> {};

TEST_P(IsQuery, Answers) {
    const TestCase& c = GetParam();
    // on is a saved state with both flags set. off is a default cObjectState, which the cases
    // expect to read as neither enabled nor visible.
    cObjectState on;
    on.clickEnabled = on.visible = true;
    bench.profile->records["far"].objectStates["on"] = on;
    bench.profile->records["far"].objectStates["off"] = cObjectState();
    // The items are followed by two marks filtered by result. Exactly one of them is expected to
    // run, so Marks gives "T " or "F ".
    bench.Serve("loc", std::string("<scenario><state name=\"startup\"><") + c.tag + ">" + c.items +
                           R"(<mark name="T" result="true"/><mark name="F" result="false"/></)" + c.tag +
                           "></state></scenario>");
    loc = bench.MakeLocation("loc");
    loc->properties.active = true;
    bench.AddObject(loc, "a");
    // dis is visible but click-disabled. hid is inactive and holds kid, whose own flag stays set.
    bench.AddObject(loc, "dis")->properties.SetProperty("click_enable", "false");
    cGameObject* hid = bench.AddObject(loc, "hid");
    bench.AddObject(loc, "kid", hid);
    hid->properties.active = false;
    bench.Enter(loc);
    EXPECT_EQ(std::string(c.answer) == "true" ? "T " : "F ", Marks());
}

// No items, or only unmatched names, answer true. Any disabled, hidden or saved-off item among the
// items answers false. Object kid counts as visible by its own flag, even though its parent is
// hidden.
INSTANTIATE_TEST_SUITE_P(
    Object, IsQuery,
    ::testing::Values(TestCase{"EnabledNoItems", "isenabled", "", "true"},
                      TestCase{"EnabledOnlyUnmatched", "isenabled", R"(<item name="zz"/><item name="q.r"/>)", "true"},
                      TestCase{"EnabledDisabledObject", "isenabled", R"(<item name="a"/><item name="dis"/>)", "false"},
                      TestCase{"EnabledSavedOn", "isenabled", R"(<item name="far.on"/>)", "true"},
                      TestCase{"EnabledSavedOff", "isenabled", R"(<item name="far.off"/><item name="a"/>)", "false"},
                      TestCase{"VisibleOwnFlagUnderHiddenParent", "isvisible", R"(<item name="kid"/>)", "true"},
                      TestCase{"VisibleHidden", "isvisible", R"(<item name="hid"/>)", "false"},
                      TestCase{"VisibleSavedOff", "isvisible", R"(<item name="far.off"/>)", "false"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ObjectCommandTest, IsEnabledLogsUnmatchedNamesOnlyInCheatMode) {
    // cheatMode is set on the profile manager's single instance. It is switched back off right
    // after Enter so that later tests see it false.
    cProfileManager::Instance()->cheatMode = true;
    // isenabled of an unmatched name answers true, so its result="true" child isvisible runs and
    // logs the same missing name. That gives two lines.
    Enter(R"(<isenabled><item name="nope"/><isvisible result="true"><item name="nope"/></isvisible></isenabled>)");
    cProfileManager::Instance()->cheatMode = false;
    ASSERT_EQ(2u, bench.log.size());
    EXPECT_NE(std::string::npos,
              bench.log[0].find(".\\sources\\scenario\\commands\\items\\cIsEnabled(35): Error: Location 'loc' error. "
                                "Object 'nope' not found"));
    EXPECT_NE(std::string::npos,
              bench.log[1].find(".\\sources\\scenario\\commands\\items\\cIsVisible(36): Error: Location 'loc' error. "
                                "Object 'nope' not found"));
}

TEST_F(ObjectCommandTest, HintStepsOfShowAndTheQueries) {
    bench.Serve("loc", R"(<scenario><state name="startup"/><state name="s">
        <show><item name="a"/><mark name="x"/></show>
        <isenabled><item name="a"/><hint result="true"><item name="action"/></hint><hint result="false"/><hint/></isenabled>
        <hint><item name="action"/><item name="disable_hint"/><hint/></hint>
        </state></scenario>)");
    loc = bench.MakeLocation("loc");
    loc->properties.active = true;
    a = bench.AddObject(loc, "a");
    bench.Enter(loc);
    Scenario* scenario = loc->logic->runner.scenario;
    // hintContext.itemName is set before collecting, and its "key" appears as the text of the
    // first two steps. ResetHintStepDefaults is called once collecting ends.
    hintContext.itemName = "key";
    cHintStep root;
    // Collecting walks state "s" without running it. The checks below expect three steps: one each
    // for the show, the isenabled and the hint command. The hint command's step holds one nested
    // step, for its inner hint.
    scenario->FindState("s")->CollectHintSteps(root);
    ResetHintStepDefaults();
    ASSERT_EQ(3u, root.subSteps.size());
    EXPECT_EQ(7, root.subSteps[0].kind);
    EXPECT_EQ("key", root.subSteps[0].text);
    EXPECT_EQ(9, root.subSteps[1].kind);
    EXPECT_EQ("key", root.subSteps[1].text);
    EXPECT_EQ(13, root.subSteps[2].kind);
    ASSERT_EQ(1u, root.subSteps[2].subSteps.size());
    EXPECT_EQ(-1, root.subSteps[2].subSteps[0].kind);
}

TEST_F(ObjectCommandTest, HintCommandRunsOnlyUnfilteredChildren) {
    // The hint command runs the child that has no result filter. It skips the one with result="x",
    // so only "plain" is traced.
    Enter(R"(<hint><item name="action"/><mark name="plain"/><mark name="f" result="x"/></hint>)");
    EXPECT_EQ("plain ", Marks());
}

} // namespace
} // namespace scenariotest
