// The cellar's hidden-object scene in the running game (entered directly), played with the mouse: the tip after
// 16 s without a find, the hint button pointing at an item a second later and refilling, the finds with their
// texts counted and crossed out as the items land, the compass picked up by the box, and the completed list's
// popup whose items fly into the strip.
#include "PlayHarness.h"
#include "playthrough/Cellar.h"

#include "sources/framework/cScreenFade.h"

namespace {

using namespace e2e;

class HiddenObjectPlayTest : public PlayHarness {
protected:
    // The game started in the cellar, its list open and the panel working over it.
    void Enter() {
        ASSERT_TRUE(StartUp("-location l1_1_ispy_cellar"));
        ASSERT_TRUE(RunUntil(
            "enter the cellar",
            [] { return CurrentLocation() == "l1_1_ispy_cellar" && gamePanel && !cScreenFade::Instance()->running; },
            60 * 60));
        // The location does not show the panel yet when it starts: it is shown as the location will show it.
        if (gamePanel->GetState() == cGameForm::kIdle)
            gamePanel->Show();
        ASSERT_TRUE(RunUntil(
            "the list opens",
            [] { return gamePanel->GetState() == cGameForm::kWorking && cellar::List() && !cellar::List()->closed; },
            5 * 60));
    }
};

TEST_F(HiddenObjectPlayTest, SixteenSecondsWithoutAFindBringTheTip) {
    ASSERT_NO_FATAL_FAILURE(Enter());
    ASSERT_NO_FATAL_FAILURE(PlayCellarTip(*this));
}

// Before any tip.
TEST_F(HiddenObjectPlayTest, TheHintTheFindsAndTheCompletedList) {
    ASSERT_NO_FATAL_FAILURE(Enter());
    ASSERT_NO_FATAL_FAILURE(PlayCellarFinds(*this));
}

} // namespace
