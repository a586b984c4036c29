// The dialogue command over the game's dialogue manager: dialogues in a row, one already showing, a one-line
// dialogue cut short by the next and a longer one that the next cannot interrupt.
#include "bench/ScenarioBench.h"

#include "sources/framework/cDialogManager.h"
#include "sources/framework/cLocationForm.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace scenariotest {
namespace {

class DialogCommandsTest : public ::testing::Test {
protected:
    DialogCommandsTest() {
        dialogManager = &manager;
        manager.properties.active = true;
        manager.dialogs["loc"]["one"] = {DialogLine{"mira", u"Hello.", "talk"}};
        manager.dialogs["loc"]["two"] = {DialogLine{"mira", u"Hello.", "talk"}, DialogLine{"note", u"Hi.", "talk"}};
    }
    ~DialogCommandsTest() override { dialogManager = nullptr; }

    void Enter(const std::string& states) {
        bench.Serve("loc", "<scenario>" + states + "</scenario>");
        bench.Enter(bench.MakeLocation("loc"));
        bench.Click("go");
        bench.Frame(0.1f);
    }
    // The player clicked through the dialogue and its windows have gone.
    void EndDialog() {
        manager.Clear();
        for (auto& [key, window] : manager.windows)
            window->properties.active = false;
    }
    size_t Marks(const std::string& name) const { return std::count(bench.trace.begin(), bench.trace.end(), name); }

    ScenarioBench bench;
    cDialogManager manager{nullptr};
};

TEST_F(DialogCommandsTest, TwoInARowShowTheSecondWhenTheFirstHasEnded) {
    Enter(R"(<state name="startup"><click><dialog result="go"><item name="two"/>
             <dialog><item name="one"/><mark name="after"/></dialog></dialog></click></state>)");
    EXPECT_EQ("two", manager.currentDialog);
    bench.Frame(0.1f);
    EXPECT_EQ("two", manager.currentDialog);
    EndDialog();
    bench.Frame(0.1f);
    EXPECT_EQ("one", manager.currentDialog);
    EXPECT_EQ(0u, Marks("after"));
    EndDialog();
    bench.Frame(0.1f);
    EXPECT_EQ(1u, Marks("after"));
}

TEST_F(DialogCommandsTest, OneAlreadyShowingIsWaitedForNotShownAgain) {
    manager.ShowDialog("loc", "two");
    manager.queue.pop_front();
    Enter(R"(<state name="startup"><click><dialog result="go"><item name="two"/><mark name="after"/></dialog>
             </click></state>)");
    // Still the one line left: the dialogue was not queued again.
    EXPECT_EQ(1u, manager.queue.size());
    EXPECT_EQ(0u, Marks("after"));
    EndDialog();
    bench.Frame(0.1f);
    EXPECT_EQ(1u, Marks("after"));
}

TEST_F(DialogCommandsTest, AOneLineDialogueIsCutShortByTheNext) {
    manager.ShowDialog("loc", "one");
    Enter(R"(<state name="startup"><click><dialog result="go"><item name="two"/><mark name="after"/></dialog>
             </click></state>)");
    // Cleared at once, so the next one shows in its place and is waited for.
    EXPECT_EQ("two", manager.currentDialog);
    EXPECT_EQ(2u, manager.queue.size());
    EXPECT_EQ(0u, Marks("after"));
}

TEST_F(DialogCommandsTest, ALongerDialogueKeepsTheManagerBusySoTheNextShowsNothing) {
    manager.ShowDialog("loc", "two");
    Enter(R"(<state name="startup"><click><dialog result="go"><item name="one"/><mark name="after"/></dialog>
             </click></state>)");
    EXPECT_EQ("two", manager.currentDialog);
    EXPECT_EQ(1u, Marks("after"));
}

} // namespace
} // namespace scenariotest
