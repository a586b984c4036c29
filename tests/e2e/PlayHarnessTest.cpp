// The harness makes only the moves a player could make: a click on something not drawn, or on something another
// form covers, fails naming why and presses nothing; a click on what is drawn on top goes through.
#include "PlayHarness.h"

#include "platform/Random.h"
#include "sources/framework/cSublocationList.h"

#include <gtest/gtest-spi.h>

namespace {

using namespace e2e;

class PlayHarnessTest : public PlayHarness {
protected:
    // The failures a move reports, kept from the test's own results.
    template <class Move> std::vector<std::string> FailuresOf(Move move) {
        ::testing::TestPartResultArray results;
        {
            ::testing::ScopedFakeTestPartResultReporter reporter(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
            EXPECT_FALSE(move());
        }
        std::vector<std::string> messages;
        for (int i = 0; i < results.size(); ++i)
            messages.push_back(results.GetTestPartResult(i).message());
        return messages;
    }
};

TEST_F(PlayHarnessTest, AMoveGoesOnlyWhereItsTargetIsDrawnOnTop) {
    ASSERT_TRUE(StartUp("-location location_1_1"));
    plat::SeedRand(2024);
    ASSERT_TRUE(WaitDrawn("the intro", "movie_form/skip", 60 * 60));
    ASSERT_TRUE(ClickObject("movie_form/skip"));
    // The need-help question stands over the Hall.
    ASSERT_TRUE(WaitSettled("the need-help question", "difficultyMenu/window_profile_small", 10 * 60));
    cGameObject* rug = currentLocationForm->node.FindDescendant("rug_open");
    ASSERT_NE(rug, nullptr);
    struct Case {
        const char* what;
        std::function<bool()> move;
        const char* why;
    };
    const Case cases[] = {
        // The open rug is not shown before the trapdoor is clicked.
        {"the rug before it opens", [&] { return ClickOn(rug); }, "hidden or faded out"},
        // The trapdoor is drawn, under the question.
        {"the trapdoor under the question", [&] { return ClickObject("trapdoor"); }, "no press reaches it"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> failures = FailuresOf(c.move);
        ASSERT_EQ(failures.size(), 1u) << c.what;
        EXPECT_NE(failures.front().find(c.why), std::string::npos) << c.what << ": " << failures.front();
    }
    // Nothing was pressed: the Hall is as it was, the question still there.
    Run(0.5f);
    EXPECT_NE(Var("location_1_1.cellar_open"), "true");
    EXPECT_TRUE(IsDrawn("difficultyMenu/window_profile_small/yes"));
    // The question's own button is drawn on top: the click goes through.
    EXPECT_TRUE(ClickObject("difficultyMenu/window_profile_small/yes"));
    ASSERT_TRUE(WaitGone("the question goes", "difficultyMenu/window_profile_small", 5 * 60));
    EXPECT_EQ(Var("global.show_help"), "true");
}

} // namespace
