// The animation commands: how "animation" reads its items, its fallback to the profile, and what "animation_rnd"
// hands the location's logic.
#include "bench/ScenarioBench.h"

#include "sources/framework/cGameLogic.h"
#include "sources/framework/cGameProfile.h"
#include "sources/framework/cLocationForm.h"
#include "sources/scenario/Scenario.h"
#include "sources/scenario/cAnimationCmd.h"
#include "sources/scenario/cAnimationRnd.h"

#include <gtest/gtest.h>

namespace scenariotest {
namespace {

// The first command of the state "s" of a scenario made of the body.
template <class T> T* First(std::unique_ptr<Scenario>& scenario, const std::string& body) {
    scenario = ParseScenario("loc", "<scenario><state name=\"s\">" + body + "</state></scenario>");
    return static_cast<T*>(scenario->FindState("s")->children.at(0));
}

TEST(AnimationCommand, ItemsAreReadByAttributePosition) {
    ScenarioBench bench;
    std::unique_ptr<Scenario> scenario;
    auto* command = First<cAnimationCmd>(scenario, R"(<animation><item/>
        <item mode="start" anim="open" object="door"/>
        <item object="resume" anim="spin" mode="wheel"/>
        <item a="backward"/><item a="finish" b="x"/><item a="Start" b="y"/><item a="stop" b="" c="" d="ignored"/>
        </animation>)");
    struct {
        int32_t mode;
        const char* animation;
        const char* path;
    } expected[] = {{0, "open", "door"}, {1, "spin", "wheel"}, {2, "", ""}, {3, "x", ""}, {4, "y", ""}, {4, "", ""}};
    ASSERT_EQ(6u, command->items.size());
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(expected[i].mode, command->items[i].mode) << i;
        EXPECT_EQ(expected[i].animation, command->items[i].animation) << i;
        EXPECT_EQ(expected[i].path, command->items[i].path) << i;
    }
    std::string text;
    command->Describe(text);
    EXPECT_EQ("animation(open,spin,,x,y,,)", text);
}

TEST(AnimationCommand, AMissingTargetFallsBackToTheProfileOrIsLogged) {
    ScenarioBench bench;
    bench.profile->records["far"];
    bench.Serve("loc", R"(<scenario><state name="startup"><animation><item m="start" a="open" o="far"/>
        <item m="start" a="open" o="nowhere"/><delay><item name="0"/><mark name="idle"/></delay></animation>
        </state></scenario>)");
    bench.Enter(bench.MakeLocation("loc"));
    // The known location changes quietly; the other logs once, and objects not loaded leave the command idle.
    ASSERT_EQ(1u, bench.log.size());
    EXPECT_NE(std::string::npos, bench.log[0].find("Error: Location 'loc' error. Object 'nowhere' not found"))
        << bench.log[0];
    ASSERT_EQ(1u, bench.trace.size());
    EXPECT_EQ("idle", bench.trace[0]);
}

TEST(AnimationRnd, PeriodFirstThenWeightedEntriesGoToTheLogic) {
    struct {
        const char* items;
        float period;
        size_t entries;
        float total;
    } cases[] = {
        {R"(<item name="30"/><item name="blink" arg="2"/><item name="yawn"/>)", 30.0f, 2, 3.0f},
        {R"(<item/><item name="blink"/>)", 180.0f, 1, 1.0f},
        {R"(<item name="idle_anim"/>)", 0.0f, 0, 0.0f},
    };
    for (const auto& c : cases) {
        ScenarioBench bench;
        bench.Serve("loc", std::string(R"(<scenario><state name="startup"><animation_rnd>)") + c.items +
                               "</animation_rnd></state></scenario>");
        cLocationForm* loc = bench.MakeLocation("loc");
        bench.Enter(loc);
        EXPECT_FLOAT_EQ(c.period, loc->logic->randomInterval) << c.items;
        EXPECT_EQ(c.entries, loc->logic->randomAnimations.size()) << c.items;
        EXPECT_FLOAT_EQ(c.total, loc->logic->randomTotalWeight) << c.items;
    }
}

} // namespace
} // namespace scenariotest
