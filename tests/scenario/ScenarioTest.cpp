// Scenario files: the factory, states and their map, selecting states, the manager and the saved state record.
#include "bench/ScenarioBench.h"

#include "sources/framework/cGameProfile.h"
#include "sources/scenario/Scenario.h"
#include "sources/scenario/cCommandFactory.h"
#include "sources/scenario/cScenarioManager.h"

#include <gtest/gtest.h>

namespace scenariotest {
namespace {

class ScenarioTest : public ::testing::Test {
protected:
    ScenarioBench bench;
};

// Parsing keeps one state per name in a map ordered by byte value, so "on_run" comes before
// "startup". A second state with a name already seen replaces the first, and the first one's
// commands go with it.
TEST_F(ScenarioTest, StatesByNameInByteOrderTheLaterOfTwoWins) {
    auto scenario = ParseScenario("loc", R"(<scenario><state name="startup"><probe id="first"/></state>
        <state name="on_run"/><state name="startup"><probe id="second"/></state></scenario>)");
    ASSERT_EQ(2u, scenario->states.size());
    EXPECT_EQ("on_run", scenario->states.begin()->first);
    EXPECT_EQ(nullptr, cProbe::Find("first"));
    EXPECT_EQ(scenario->FindState("startup"), cProbe::Find("second")->parent);
    EXPECT_EQ(scenario.get(), cProbe::Find("second")->scope);
    EXPECT_TRUE(bench.log.empty());
}

// The unknown tag leaves no child behind. Its siblings still load, and one warning line is logged.
TEST_F(ScenarioTest, UnknownTagIsSkippedWithALineAndTheRestLoads) {
    auto scenario = ParseScenario("loc", R"(<s><state name="a"><wobble/><probe id="p"/></state></s>)");
    ASSERT_EQ(1u, scenario->FindState("a")->children.size());
    EXPECT_EQ("p", cProbe::Find("p")->id);
    ASSERT_EQ(1u, bench.log.size());
    EXPECT_EQ("Warning: Scenario 'loc': unknown command 'wobble' skipped\n", bench.log[0]);
}

TEST_F(ScenarioTest, StateWithoutNameIsTheEmptyName) {
    auto scenario = ParseScenario("loc", R"(<s><state><probe/></state></s>)");
    EXPECT_NE(nullptr, scenario->FindState(""));
    EXPECT_TRUE(bench.log.empty());
}

// The command factory is a process-wide instance, so replacing the creator for "mark" here would
// also reach later tests.
TEST_F(ScenarioTest, RegisteringATagAgainReachesTheNewerCreator) {
    cCommandFactory::Instance()->AddNamedCreator("mark", [] { return static_cast<cCommand*>(new cProbe()); });
    auto scenario = ParseScenario("loc", R"(<s><state name="a"><mark id="m"/></state></s>)");
    EXPECT_NE(nullptr, cProbe::Find("m"));
    EXPECT_EQ(nullptr, cCommandFactory::Instance()->Create("nothing"));
    // Registers the bench's own creators again, so "mark" builds its usual command for the tests
    // after this one.
    ScenarioBench::RegisterCommands();
}

// Selecting a declared state clears the blocked and processing flags of commands in other states
// and logs nothing.
TEST_F(ScenarioTest, SelectStateClearsEveryFlagAndMissesQuietlyOnlyWhenDeclared) {
    auto scenario = ParseScenario("loc", R"(<s><state name="a"><probe id="p"/></state><state name="b"/></s>)");
    cProbe::Find("p")->blocked = cProbe::Find("p")->processing = true;
    scenario->SelectState("b");
    EXPECT_EQ(scenario->FindState("b"), scenario->current);
    EXPECT_FALSE(cProbe::Find("p")->blocked || cProbe::Find("p")->processing);
    EXPECT_TRUE(bench.log.empty());
    // This scenario declares no "startup", so current becomes null and one error line is logged.
    scenario->SelectState("startup");
    EXPECT_EQ(nullptr, scenario->current);
    ASSERT_EQ(1u, bench.log.size());
    EXPECT_NE(std::string::npos, bench.log[0].find("Error: Scenario 'loc' has no state 'startup'"));
}

TEST_F(ScenarioTest, StateRecordRoundTripAndEmptyCurrentName) {
    const char* xml = R"(<s><state name="a"><probe id="p"/></state><state name="b"><delay/></state></s>)";
    auto scenario = ParseScenario("loc", xml);
    scenario->SelectState("b");
    cProbe::Find("p")->blocked = true;
    // Writes the current state's name and the command flags into the profile record "loc", which a
    // fresh parse of the same XML reads back.
    scenario->SaveState();
    const uint32_t size = bench.profile->records["loc"].stateData.GetSize();

    auto copy = ParseScenario("loc", xml);
    copy->LoadState();
    EXPECT_EQ(copy->FindState("b"), copy->current);
    EXPECT_TRUE(cProbe::Find("p")->blocked);
    EXPECT_FALSE(copy->stateLoadFailed);

    // No current state: an empty name is written and the reader keeps its own current state.
    copy->current = nullptr;
    copy->SaveState();
    EXPECT_EQ(size, bench.profile->records["loc"].stateData.GetSize()); // not cut: the old last byte stays
    auto third = ParseScenario("loc", xml);
    // Sets a current state before loading, so the test can show that an empty saved name leaves it
    // in place.
    third->current = third->FindState("a");
    third->LoadState();
    EXPECT_EQ(third->FindState("a"), third->current);
    EXPECT_TRUE(bench.log.empty());
}

// Damaged state records: each stops the load with one error line, resets every flag, keeps the current state and
// is remembered, so the threads saved beside it are not trusted.
struct DamageCase {
    // Names the instance; "CutShort" also trims the written record.
    const char* name;
    // Scenario whose record is written. It differs from the one that reads it back: an extra state
    // "zz", a "thread" where a "probe" stands, or the same shape cut short.
    const char* savedXml;
};

class DamagedStateRecord : public ScenarioTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedStateRecord, ResetsFlagsAndRemembers) {
    // Reading scenario: "a" holds a probe with a nested probe, and "b" is empty.
    const char* xml = R"(<s><state name="a"><probe id="p"><probe/></probe></state><state name="b"/></s>)";
    {
        // The saving scenario lives only inside this block; just its record in the profile is
        // kept.
        auto saved = ParseScenario("loc", GetParam().savedXml);
        saved->SelectState("b");
        saved->SaveState();
    }
    if (std::string(GetParam().name) == "CutShort") {
        cMemoryStream& stream = bench.profile->records["loc"].stateData;
        cMemoryStream shorter;
        // Drops the last 3 bytes, so the reader runs out of data before the record ends.
        shorter.Write(stream.GetData(), stream.GetSize() - 3);
        stream = shorter;
    }
    // Cleared, so the log holds only what the load reports.
    bench.log.clear();
    auto scenario = ParseScenario("loc", xml);
    // Gives the reader a current state and a set flag, so the test can show that a damaged load
    // keeps the first and clears the second.
    scenario->current = scenario->FindState("a");
    cProbe::Find("p")->blocked = true;
    scenario->LoadState();
    EXPECT_TRUE(scenario->stateLoadFailed);
    EXPECT_EQ(scenario->FindState("a"), scenario->current);
    EXPECT_FALSE(cProbe::Find("p")->blocked);
    ASSERT_EQ(1u, bench.log.size());
    EXPECT_NE(std::string::npos, bench.log[0].find("Error: Scenario 'loc': saved states damaged")) << bench.log[0];
}

INSTANTIATE_TEST_SUITE_P(
    Scenario, DamagedStateRecord,
    ::testing::Values(DamageCase{"UndeclaredState", R"(<s><state name="a"/><state name="zz"/></s>)"},
                      DamageCase{"TagDiffers", R"(<s><state name="a"><thread><probe/></thread></state></s>)"},
                      DamageCase{"CutShort",
                                 R"(<s><state name="a"><probe><probe/></probe></state><state name="b"/></s>)"}),
    [](const auto& info) { return std::string(info.param.name); });

// The manager caches scenarios by name: the same pointer comes back each time, and a name the
// bench does not serve yields null.
TEST_F(ScenarioTest, ManagerLoadsOnceAndAfterClearRestoresFromTheProfile) {
    bench.Serve("loc", R"(<s><state name="a"><probe id="p"/></state><state name="b"/></s>)");
    cScenarioManager* manager = cScenarioManager::Instance();
    Scenario* first = manager->GetScenario("loc");
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, manager->GetScenario("loc"));
    EXPECT_EQ(nullptr, manager->GetScenario("missing"));
    first->SelectState("b");
    cProbe::Find("p")->processing = true;
    first->SaveState();
    // Clear drops the cached scenario. The next GetScenario parses it again and restores state "b"
    // and the processing flag from the profile record.
    manager->Clear();
    Scenario* second = manager->GetScenario("loc");
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(second->FindState("b"), second->current);
    EXPECT_TRUE(cProbe::Find("p")->processing);
}

} // namespace
} // namespace scenariotest
