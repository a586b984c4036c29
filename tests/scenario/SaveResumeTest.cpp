// Saving a location's scenario and loading it back resumes it exactly; a first visit keeps what "startup" wrote.
#include "bench/ScenarioBench.h"

#include "sources/framework/cGameLogic.h"
#include "sources/framework/cGameProfile.h"
#include "sources/framework/cLocationForm.h"
#include "sources/scenario/Scenario.h"

#include <gtest/gtest.h>

namespace scenariotest {
namespace {

const char* const kScenario = R"(<scenario>
  <state name="startup">
    <bench_set name="x" value="1"><bench_set name="loc.y" value="2"><state name="main"/></bench_set></bench_set>
  </state>
  <state name="main">
    <click>
      <delay result="a"><item name="2"/><mark name="delay done"/></delay>
      <call result="b"><item name="sub"/><mark name="call done"/></call>
      <thread result="c"><item name="run" arg="t"/><delay><item name="1"/><mark name="thread done"/></delay></thread>
    </click>
    <mark name="tick"/>
  </state>
  <state name="sub"><delay><item name="1.5"/><mark name="sub done"/></delay></state>
</scenario>)";

// What a frame left behind, compared between the two runs.
struct Observed {
    std::vector<std::string> trace;
    std::string threads;
    std::string x;
    std::string y;
    bool working = false;
    bool operator==(const Observed&) const = default;
};

void PrintTo(const Observed& o, std::ostream* out) {
    *out << o.threads << " x=" << o.x << " y=" << o.y << " working=" << o.working << " trace=";
    for (const std::string& entry : o.trace)
        *out << entry << ",";
}

// The clicks of the run, by frame: the delay, the call and the named thread start one after the other.
const char* ClickOf(int frame) {
    switch (frame) {
    case 1:
        return "a";
    case 2:
        return "b";
    case 3:
        return "c";
    default:
        return nullptr;
    }
}

// Runs 20 frames of 0.25 s; with saveAt, stores the location after that frame and rebuilds it from the profile.
std::vector<Observed> RunTwin(int saveAt, std::vector<uint8_t>* firstSave = nullptr,
                              std::vector<uint8_t>* secondSave = nullptr) {
    ScenarioBench bench;
    bench.Serve("loc", kScenario);
    bench.Enter(bench.MakeLocation("loc"));
    std::vector<Observed> frames;
    for (int frame = 0; frame < 20; ++frame) {
        const size_t before = bench.trace.size();
        if (const char* object = ClickOf(frame))
            bench.Click(object);
        bench.Frame(0.25f);
        Observed o;
        o.trace.assign(bench.trace.begin() + static_cast<std::ptrdiff_t>(before), bench.trace.end());
        o.threads = bench.Describe();
        o.x = bench.Variable("loc.x");
        o.y = bench.Variable("loc.y");
        o.working = bench.Location()->logic->runner.IsThreadWorking("t");
        frames.push_back(o);
        if (frame == saveAt) {
            bench.Store();
            auto bytes = [&bench] {
                cLocationRecord& record = bench.profile->records["loc"];
                std::vector<uint8_t> all(record.threadData.GetData(),
                                         record.threadData.GetData() + record.threadData.GetSize());
                all.insert(all.end(), record.stateData.GetData(),
                           record.stateData.GetData() + record.stateData.GetSize());
                return all;
            };
            if (firstSave)
                *firstSave = bytes();
            bench.Rebuild();
            frames.back().threads = bench.Describe();
            if (secondSave) {
                bench.Store();
                *secondSave = bytes();
            }
        }
    }
    return frames;
}

TEST(SaveResume, TwinRunsAgreeFrameByFrame) {
    // After frame 4 (t = 1.25): the delay is 1 s in, the called state waits in its frame, the thread "t" runs
    // and "startup" has switched to "main".
    const std::vector<Observed> plain = RunTwin(-1);
    const std::vector<Observed> resumed = RunTwin(4);
    ASSERT_EQ(plain.size(), resumed.size());
    EXPECT_TRUE(plain[4].working);
    EXPECT_NE(std::string::npos, plain[4].threads.find("delay processing blocked"));
    for (size_t i = 0; i < plain.size(); ++i)
        EXPECT_EQ(plain[i], resumed[i]) << "frame " << i;
    bool delayDone = false, callDone = false;
    for (const Observed& o : plain)
        for (const std::string& entry : o.trace) {
            delayDone |= entry == "delay done";
            callDone |= entry == "call done";
        }
    EXPECT_TRUE(delayDone && callDone);
}

TEST(SaveResume, SaveLoadSaveGivesTheSameBytes) {
    std::vector<uint8_t> first, second;
    RunTwin(4, &first, &second);
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, second);
}

TEST(SaveResume, FirstVisitStartupKeepsItsVariables) {
    ScenarioBench bench;
    bench.Serve("loc", kScenario);
    EXPECT_EQ(0u, bench.profile->records.count("loc"));
    bench.Enter(bench.MakeLocation("loc"));
    EXPECT_EQ("1", bench.Variable("loc.x"));
    EXPECT_EQ("2", bench.Variable("loc.y"));
    EXPECT_FALSE(bench.profile->records["loc"].stored);
    EXPECT_TRUE(bench.log.empty());
}

TEST(SaveResume, DamagedRecordsStartTheLocationAfresh) {
    ScenarioBench bench;
    bench.Serve("loc", kScenario);
    bench.Enter(bench.MakeLocation("loc"));
    bench.Click("a");
    bench.Frame(0.25f);
    bench.Store();
    // The state record names a state the scenario does not declare.
    cMemoryStream& states = bench.profile->records["loc"].stateData;
    states.GetData()[8] = 'X';
    bench.Variable("loc.x") = "0";
    bench.log.clear();
    bench.Rebuild();
    ASSERT_EQ(2u, bench.log.size());
    EXPECT_NE(std::string::npos, bench.log[0].find("Error: Scenario 'loc': saved states damaged (undeclared state"));
    EXPECT_NE(std::string::npos, bench.log[1].find("Error: Location 'loc': saved threads damaged (saved states"));
    // "startup" ran again and the branch that was waiting is free.
    EXPECT_EQ("1", bench.Variable("loc.x"));
    EXPECT_EQ("", bench.Describe());
    bench.Click("a");
    bench.Frame(0.25f);
    EXPECT_EQ("[result=a delay processing blocked;]", bench.Describe());
}

} // namespace
} // namespace scenariotest
