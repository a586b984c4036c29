// The doll house left with the figure its room wants still carried: the hint, asked from another location, leads
// back to the house (by the panel's house button), not to "nothing to do here".
#include "HintWalk.h"
#include "QuitAndContinue.h"
#include "SaveAnywhere.h"
#include "playthrough/HouseStudyWorkshop.h"

#include <filesystem>

namespace {

using namespace e2e;

class HintHouseTest : public PlayHarness {};

TEST_F(HintHouseTest, TheDollHouseLeftWithItsFigureIsHintedFromElsewhere) {
    namespace fs = std::filesystem;
    const fs::path saved = StoryPointFolder("21: the doll house");
    ASSERT_TRUE(fs::is_directory(saved)) << saved;
    for (const fs::directory_entry& entry : fs::directory_iterator(saved))
        fs::copy(entry.path(), home_.Path() / entry.path().filename(), fs::copy_options::recursive);
    ASSERT_NO_FATAL_FAILURE(ContinueFromTheMainMenu(*this, "figurehouse"));
    Run(1.0f);
    ASSERT_TRUE(ClickObject("exit"));
    ASSERT_TRUE(RunUntil(
        "back in the Hall", [] { return house_study_workshop::Arrived("location_1_1"); }, 20 * 60));
    Run(1.0f);
    HintWalk walk(*this, "after the doll house");
    ASSERT_TRUE(walk.FollowOneHint());
    ASSERT_TRUE(RunUntil(
        "the doll house again", [] { return house_study_workshop::Arrived("figurehouse"); }, 20 * 60));
}

} // namespace
