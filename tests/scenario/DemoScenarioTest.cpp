// The demo game's scenarios: each loads, and what needs only the commands present runs (the Hall's startup, the
// desk's reaction to its lock's result).
#include "bench/ScenarioBench.h"

#include "scene/core/cGameObject.h"
#include "sources/framework/cGameLogic.h"
#include "sources/framework/cLocationForm.h"
#include "sources/framework/cObjectFader.h"
#include "sources/scenario/Scenario.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

namespace scenariotest {
namespace {

std::string ReadDemo(const std::string& name) {
    std::ifstream file(std::string(KARVEL_TEST_DIR) + "/../../content/data/xml/" + name + ".xml", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The tags of the commands still to come, which the loader skips with a warning until they exist.
const std::set<std::string> kLaterTags = {"special",       "command",     "dialog",       "journey", "addinventory",
                                          "location",      "sublocation", "changedialog", "debug",   "isininventory",
                                          "dropinventory", "ispy",        "game"};

TEST(DemoScenarios, LoadWithOnlyTheLaterCommandsSkipped) {
    for (const char* name :
         {"location_1_1", "closeup_1_1_desk", "figurehouse", "location_2_2_2", "location_4_2", "ce_location_3_2"}) {
        ScenarioBench bench;
        const std::string text = ReadDemo(name);
        ASSERT_FALSE(text.empty()) << name;
        auto scenario = ParseScenario(name, text);
        EXPECT_TRUE(scenario->FindState("startup")) << name;
        EXPECT_TRUE(scenario->FindState("main")) << name;
        for (const std::string& line : bench.log) {
            const size_t at = line.find("unknown command '");
            ASSERT_NE(std::string::npos, at) << name << ": " << line;
            const std::string tag = line.substr(at + 17, line.find('\'', at + 17) - at - 17);
            EXPECT_TRUE(kLaterTags.count(tag)) << name << ": " << line;
        }
    }
}

TEST(DemoScenarios, TheHallsStartupShowsAndEnablesItsObjects) {
    ScenarioBench bench;
    bench.Serve("location_1_1", ReadDemo("location_1_1"));
    cLocationForm* hall = bench.MakeLocation("location_1_1");
    hall->properties.active = true;
    std::map<std::string, cGameObject*> objects;
    for (const char* name : {"trapdoor", "chest", "lamp", "clock", "rug_open"}) {
        objects[name] = bench.AddObject(hall, name);
        objects[name]->properties.active = std::string(name) == "rug_open";
        objects[name]->properties.SetProperty("click_enable", "false");
    }
    bench.Enter(hall);
    for (const char* name : {"trapdoor", "chest", "lamp"})
        EXPECT_TRUE(objects[name]->IsActive()) << name;
    for (const char* name : {"trapdoor", "chest", "lamp", "clock"})
        EXPECT_EQ("true", objects[name]->properties.GetProperty("click_enable")) << name;
    // The rug's opening fades out and stays disabled.
    ASSERT_EQ(1u, hall->fader->fades.size());
    EXPECT_FALSE(hall->fader->fades[0].fadeIn);
    EXPECT_EQ("false", objects["rug_open"]->properties.GetProperty("click_enable"));
}

TEST(DemoScenarios, TheDeskOpensWhenTheLockIsSolved) {
    ScenarioBench bench;
    bench.Serve("closeup_1_1_desk", ReadDemo("closeup_1_1_desk"));
    cLocationForm* desk = bench.MakeLocation("closeup_1_1_desk");
    desk->properties.active = true;
    cGameObject* lock = bench.AddObject(desk, "drawer_lock");
    cGameObject* open = bench.AddObject(desk, "drawer_open");
    open->properties.active = false;
    open->properties.SetProperty("click_enable", "false");
    bench.Enter(desk);
    bench.Frame(0.1f);
    EXPECT_EQ("main", desk->logic->runner.scenario->GetCurrentStateName());
    EXPECT_TRUE(desk->fader->fades.empty());
    bench.Variable("closeup_1_1_desk.code_valid") = "true";
    bench.Frame(0.1f);
    EXPECT_EQ(2u, desk->fader->fades.size());
    EXPECT_TRUE(open->IsActive());
    EXPECT_EQ("true", open->properties.GetProperty("click_enable"));
    EXPECT_EQ("open", bench.Variable("closeup_1_1_desk.lock_state"));
    EXPECT_EQ("opened", desk->logic->runner.scenario->GetCurrentStateName());
    (void)lock;
}

} // namespace
} // namespace scenariotest
