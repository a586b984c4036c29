// The one run's walk played by an impatient player: the same chapters, and at each point of rest a few seeded
// inputs of a person who looks around while waiting (clicks on empty places and on the thing just used, Esc, the
// panel's Menu button and back, a right click). The walk must still reach the ending, with the same state as the
// one run at the end of the main game and after the bonus chapter. It does not save and reload on the way.
#include "ImpatientPlayer.h"
#include "playthrough/AtRest.h"
#include "playthrough/Cellar.h"
#include "playthrough/Ending.h"
#include "playthrough/GardenTower.h"
#include "playthrough/HallAfterTheCellar.h"
#include "playthrough/HelpQuestion.h"
#include "playthrough/HouseStudyWorkshop.h"
#include "playthrough/MenuRoundTrip.h"
#include "playthrough/Opening.h"
#include "playthrough/Walk.h"

#include "platform/Random.h"

#include <map>
#include <string>

namespace {

using namespace e2e;

class ImpatientPlaythroughTest : public PlayHarness {
protected:
    void TearDown() override {
        if (HasFailure()) {
            std::string journal;
            for (const std::string& line : player.Journal())
                journal += "  " + line + "\n";
            std::fprintf(stderr, "What the impatient player gave, in order:\n%s", journal.c_str());
        }
        PlayHarness::TearDown();
    }

    // The stored variables that say where the story stands (music, the panel's slide and system flags left out:
    // they follow the last screen, not the story).
    static std::map<std::string, std::string> Story() {
        std::map<std::string, std::string> story;
        if (!currentGameProfile)
            return story;
        for (const auto& [scope, record] : currentGameProfile->records)
            for (const auto& [name, value] : record.variables) {
                const std::string key = scope + "." + name;
                if (value.empty() || name == "music" || name.rfind("__sys", 0) == 0 || scope == "gpanel" ||
                    key == "global.logic_freezed" || key == "global.sys_force_exit")
                    continue;
                story[key] = value;
            }
        return story;
    }

    ImpatientPlayer player{*this, 62};
};

TEST_F(ImpatientPlaythroughTest, AnImpatientPlayerReachesTheSameEnding) {
    ScopedRestHook hook(
        [this](const std::string& step, const std::string& justUsed) { player.AtRest(step, justUsed); });
    const AtPoint restless = [&](const std::string& point) {
        // Inside the clowns' board a click on a cell is a move of the puzzle, not a look around; after the stones the
        // ending's comic is on its way, and a click there is the comic's.
        if (point.rfind("24:", 0) != 0 && point.rfind("33:", 0) != 0)
            player.AtRest(point, "");
        if (point.rfind("33:", 0) == 0) {
            // The main game's end: as the one run leaves it. The doll house's replay request is left out: it is the
            // house's own passing state, set anew each time the house is entered, and a player who left it during a
            // replay leaves the request standing.
            std::map<std::string, std::string> story = Story();
            story.erase("figurehouse.playing_scene");
            story.erase("global.doll_status");
            EXPECT_EQ(story, (std::map<std::string, std::string>{
                                 {"closeup_1_1_desk.code_valid", "true"},
                                 {"closeup_1_1_desk.lock_state", "open"},
                                 {"figurehouse.room1_open", "true"},
                                 {"global.ce_mode", "false"},
                                 {"global.diary_was_opened", "true"},
                                 {"global.figurehouse", "(2)boy"},
                                 {"global.location", "location_1_1"},
                                 {"global.morphing_found", "0"},
                                 {"global.room1", "good"},
                                 {"global.room2", "chain"},
                                 {"global.room3", "chain"},
                                 {"global.room4", "chain"},
                                 {"global.room5", "chain"},
                                 {"global.show_help", "true"},
                                 {"location_1_1.cellar_open", "true"},
                                 {"location_2_2_1.doll_taken", "true"},
                                 {"location_2_3.gate_open", "true"},
                                 {"location_3_01.code", "3"},
                                 {"location_3_01.code_text", "4213"},
                                 {"location_3_01.door_open", "true"},
                                 {"location_3_2.code", "4213"},
                                 {"location_3_2.code_valid", "true"},
                                 {"location_4_1.clock_open", "true"},
                                 {"location_4_1.door_open", "true"},
                                 {"location_4_2.code_valid", "true"},
                                 {"location_6_1.machine_done", "true"},
                             }));
            EXPECT_EQ(menuroundtrip::Inventory(),
                      (std::map<std::string, int32_t>{
                          {"lantern", 1}, {"(3)slimeman", 1}, {"(4)woman_doll", 1}, {"(6)police_doll", 1}}));
        }
    };

    // The logos, the first start and the options into the Hall, help wanted.
    ASSERT_NO_FATAL_FAILURE(PlayOpening(*this));
    ASSERT_NO_FATAL_FAILURE(AnswerTheHelpQuestion(*this));
    // The arrival, line by line; the trapdoor's tip; the trapdoor and the open rug down to the cellar.
    ASSERT_TRUE(WaitDrawn("the arrival", "dialog_manager", 5 * 60));
    ASSERT_TRUE(walk::ClickThroughDialogue(*this, "the arrival"));
    ASSERT_TRUE(WaitDrawn("the trapdoor's tip", "help_window", 5 * 60));
    Run(0.4f);
    ASSERT_TRUE(ClickObject("trapdoor"));
    ASSERT_TRUE(WaitDrawn("the open rug", "rug_open", 3 * 60));
    AtRest("the rug open", "trapdoor");
    plat::SeedRand(13);
    ASSERT_TRUE(ClickObject("rug_open"));
    ASSERT_TRUE(WaitDrawn("the cellar", "l1_1_ispy_cellar", 5 * 60));
    ASSERT_NO_FATAL_FAILURE(PlayCellarTip(*this));
    ASSERT_NO_FATAL_FAILURE(PlayCellarFinds(*this, restless));
    ASSERT_NO_FATAL_FAILURE(PlayHallAfterTheCellar(*this, restless));
    ASSERT_NO_FATAL_FAILURE(PlayHouseStudyWorkshop(*this, restless, ""));
    ASSERT_NO_FATAL_FAILURE(PlayMenuRoundTrip(*this));
    ASSERT_NO_FATAL_FAILURE(PlayGardenTower(*this, restless));
    ASSERT_NO_FATAL_FAILURE(PlayEnding(*this, restless));
}

} // namespace
