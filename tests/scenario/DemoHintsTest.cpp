// The hints the demo gives at points of its critical path: the profile is set as the game would have saved it
// there (each location's current state, its variables and the objects that show and take clicks; the items held),
// and the hint solver of the location the player stands in answers from the demo's own scenarios.
#include "DemoScenarios.h"
#include "bench/ScenarioBench.h"

#include "sources/framework/cGameProfile.h"
#include "sources/framework/cLocationForm.h"
#include "sources/scenario/Scenario.h"
#include "sources/scenario/cHintSolver.h"
#include "sources/scenario/cScenarioManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <vector>

namespace scenariotest {
namespace {

// A location the player has been in: its current state, its variables and the objects shown and click-enabled
// (every other object of it is hidden or takes no clicks).
struct Visited {
    std::string name;
    std::string state;
    std::vector<std::string> shown;
    std::map<std::string, std::string> variables;
};

// The Hall as it stays once the cellar is open: the trapdoor gone, the way down under the rug.
const Visited kHallAfterTheCellar{"location_1_1",
                                  "main",
                                  {"rug_open", "chest", "lamp", "clock", "exit_study", "exit_garden", "morph_1"},
                                  {{"cellar_open", "true"}}};
const Visited kCellarDone{"l1_1_ispy_cellar", "done", {}, {}};
// The desk with the lock solved and the lamp base taken out of the drawer.
const Visited kDeskEmptied{
    "closeup_1_1_desk", "opened", {"drawer_open", "fragment_1"}, {{"code_valid", "true"}, {"lock_state", "open"}}};
const Visited kDollHouse{"figurehouse", "main", {"room1", "exit"}, {}};
const Visited kStudyDone{"location_3_01",
                         "main",
                         {"desk", "cabinet", "note", "exit_workshop", "exit_hall"},
                         {{"door_open", "true"}, {"code", "3"}}};
const Visited kCabinetEmptied{"location_3_2", "open", {"background"}, {{"code_valid", "true"}}};
const Visited kWorkshopDone{
    "location_6_1", "done", {"machine", "exit_study", "exit_garden"}, {{"machine_done", "true"}}};

struct Checkpoint {
    const char* name;
    // Where the player stands, and the top location it lies in when it is a sub-location.
    std::string at;
    std::string parent;
    std::vector<Visited> visited;
    std::vector<std::string> items;
    // "kind|target|item|destination|direction" of the one action, worked out by hand below.
    std::string hint;
};

// By hand, with the solver's weights (goal 10, sub-location 100, location 1000, never-started location a goal 10
// behind its way in) and its order for goals at the same distance (kind, then target, then item):
// 1. The Hall at the start: the trapdoor's "hint" action is a goal here (10); the chest leads to the desk, never
//    started (110); the exits to the Study and the Garden, never started (1010); the lamp wants the lantern, not
//    held, so gives nothing. The trapdoor wins.
// 2. The Hall after the cellar: the trapdoor is hidden; the cellar, in "done", offers nothing (its one click is a
//    sub-location without a name); the nearest goal is the desk, never started, at 110, reached by the chest.
// 3. The desk, lock solved, holding the lamp glass: the lamp base in the open drawer is not held, so "isininventory"
//    takes its "false" branch, an item gift: a goal at 10. The lamp glass's own click names "lamp_base_slot", which
//    the desk's record does not have, so gives nothing.
// 4. The Hall back from the doll house with the study key and the lantern: the cellar and the desk offer nothing
//    more, the doll house (room1 open) nothing either; the lantern held to the lamp only logs and says so to the
//    hints (no goal); the Study and the Garden, never started, are the nearest goals (1010), equal in every key
//    the solver compares; this solver keeps the first added, the Study's (its click comes first in the Hall):
//    the way to the Study, with its cursor.
// 5. The Garden before the shed, holding the lantern: the lantern on the shed (a click that wants an item: its
//    special "dont_drop" has never run, so the step stands alone) and the gate's "hint" action with its minigame
//    are goals at 10; the fountain, never started, at 110; the Hall's lamp with the lantern at 1010. At 10 both are
//    of kind 9 and "gate" comes before "shed".
// 6. The Tower before the clock, holding the clock key and the crank: the key on the clock face and the crank on
//    the door are goals at 10 (the plain click on the clock face asks for "clock_open", not yet true); the special
//    clicks have never run and the way out leads to the Garden's goals at 1010. "clock_face" comes before "door".
const Checkpoint kCheckpoints[] = {
    {"TheHallAtTheStart",
     "location_1_1",
     "",
     {{"location_1_1", "main", {"trapdoor", "chest", "lamp", "clock", "exit_study", "exit_garden", "morph_1"}, {}}},
     {},
     "9|trapdoor|||"},
    {"TheHallAfterTheCellar",
     "location_1_1",
     "",
     {kHallAfterTheCellar, kCellarDone},
     {"lamp_glass", "(2)boy"},
     "2|chest||closeup_1_1_desk|"},
    {"TheDeskWithOneLampPart",
     "closeup_1_1_desk",
     "location_1_1",
     {kHallAfterTheCellar,
      kCellarDone,
      {"closeup_1_1_desk",
       "opened",
       {"drawer_open", "lamp_base", "fragment_1"},
       {{"code_valid", "true"}, {"lock_state", "open"}}}},
     {"lamp_glass", "(2)boy"},
     "9|fragment_1|||"},
    {"TheHallWithTheStudyKey",
     "location_1_1",
     "",
     {kHallAfterTheCellar, kCellarDone, kDeskEmptied, kDollHouse},
     {"lantern", "study_key"},
     "9|exit_study|study_key||"},
    {"TheGardenBeforeTheShed",
     "location_2_3",
     "",
     {kHallAfterTheCellar,
      kCellarDone,
      kDeskEmptied,
      kDollHouse,
      kStudyDone,
      kCabinetEmptied,
      kWorkshopDone,
      {"location_2_3", "main", {"shed", "fountain", "gate", "leaves", "exit_tower", "exit_hall", "exit_workshop"}, {}}},
     {"lantern", "(3)slimeman", "crank", "clock_key", "(4)woman_doll"},
     "9|gate|||"},
    {"TheTowerBeforeTheClock",
     "location_4_1",
     "",
     {kHallAfterTheCellar,
      kCellarDone,
      kDeskEmptied,
      kDollHouse,
      kStudyDone,
      kCabinetEmptied,
      kWorkshopDone,
      {"location_2_3", "main", {"shed", "fountain", "leaves", "exit_tower", "exit_hall", "exit_workshop"}, {}},
      {"location_2_2_1", "main", {"lamp_1", "lamp_2", "background", "door"}, {}},
      {"location_4_1",
       "main",
       {"clock_face", "door", "pendulum", "niche", "telescope", "bell", "door_frame", "menu_sign", "exit_garden"},
       {}}},
     {"lantern", "(3)slimeman", "crank", "clock_key", "(4)woman_doll", "(6)police_doll"},
     "9|clock_face|clock_key||"},
};

std::string Describe(const cHintAction& a) {
    return std::to_string(a.kind) + "|" + a.target + "|" + a.item + "|" + a.destination + "|" + a.direction;
}

TEST(DemoHints, AtCheckpointsOfTheCriticalPath) {
    for (const Checkpoint& checkpoint : kCheckpoints) {
        SCOPED_TRACE(checkpoint.name);
        ScenarioBench bench;
        for (const char* name : kMainGameScenarios)
            bench.Serve(name, ReadDemo(name));
        for (const Visited& visited : checkpoint.visited) {
            // The states as the scenario itself writes them into its record.
            auto scenario = ParseScenario(visited.name, ReadDemo(visited.name));
            scenario->SelectState(visited.state);
            scenario->SaveState();
            cLocationRecord& record = bench.profile->records[visited.name];
            for (const auto& [variable, value] : visited.variables)
                record.variables[variable] = value;
            for (const std::string& object : visited.shown) {
                cObjectState& state = record.objectStates[object];
                state.visible = true;
                state.clickEnabled = true;
            }
        }
        for (const std::string& item : checkpoint.items)
            SetItemCount(item, 1);
        cScenarioManager::Instance()->Clear();
        cLocationForm* top = bench.MakeLocation(checkpoint.parent.empty() ? checkpoint.at : checkpoint.parent);
        cLocationForm* here = checkpoint.parent.empty() ? top : bench.MakeLocation(checkpoint.at, top);

        cHintSolver solver(here);
        std::vector<cHintAction> actions;
        ASSERT_TRUE(solver.FindNextHint(actions));
        ASSERT_EQ(1u, actions.size());
        EXPECT_EQ(checkpoint.hint, Describe(actions[0]));
        EXPECT_TRUE(bench.log.empty()) << bench.log.front();
    }
}

} // namespace
} // namespace scenariotest
