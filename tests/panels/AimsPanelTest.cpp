// The goals list: goals given and completed once each, with their sounds and the owner's smile; rows for four
// goals in a list of three visible rows; scrolling back up; Setup in record order; and the records alone when
// there is no list.
#include "PanelFixture.h"

#include "sources/framework/cGameProfile.h"
#include "sources/panels/cAimsPanel.h"

namespace {

// The fixture has an owner with a "smile" clip and a list with scroll clips. The list holds four
// rows, each with "new_aim" and "aim_complete" clips, plus "up" and "down" arrow objects. The
// panel shows 3 rows at once and plays "window" when a goal is given and "close_window" when one
// is completed.
class AimsPanelTest : public paneltest::PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        profile = std::make_unique<cGameProfile>();
        profile->ApplySettings();
        owner = Clipped("owner", {{"smile", 1.0f}});
        list = Clipped("list", {{"up_aim", 0.3f}, {"down_aim", 0.3f}});
        for (int i = 0; i < 4; ++i) {
            rows.push_back(Clipped("row_" + std::to_string(i), {{"new_aim", 0.3f}, {"aim_complete", 0.3f}}, list));
            cMatrix local;
            // Row i sits at y = -40*i, so rows 0 to 3 are at 0, -40, -80 and -120.
            local.InitTranslation({0.0f, -40.0f * float(i), 0.0f});
            rows.back()->transform.SetLocalMatrix(local);
        }
        up = new cGameObject("up", list);
        down = new cGameObject("down", list);
        goals = std::make_unique<cAimsPanel>(owner, list, rows, up, down, 3, "window", "close_window");
    }
    // The panel is destroyed first, while the profile and the scene objects it points at still
    // exist.
    void TearDown() override {
        goals.reset();
        profile.reset();
        PanelTest::TearDown();
    }

    scenetest::ClipObject* Clipped(const std::string& name, std::map<std::string, float> clips,
                                   cGameObject* parent = nullptr) {
        auto* object = new scenetest::ClipObject(name, parent ? parent : &scene->root);
        // Each clip gets its length and a false flag. A clip of 0.3 s has ended within a few Run
        // frames.
        for (const auto& [clip, length] : clips)
            object->clip.clips[clip] = {length, false};
        return object;
    }
    // Frames of the whole tree and the list.
    void Run(float seconds) {
        // Each frame is 0.05 s, and the whole scene updates before the panel does. Because t is a
        // summed float, the frame count can be one more than seconds/0.05.
        for (float t = 0.0f; t < seconds; t += 0.05f) {
            scene->Update(0.05f);
            goals->Update(0.05f);
        }
    }
    // -1 means there is no record at all. Otherwise 0 is recorded only, 1 is given and 2 is done,
    // as the tests below show.
    int32_t State(const std::string& name) {
        for (const cGameProfile::Goal& goal : profile->goals)
            if (goal.name == name)
                return goal.state;
        return -1;
    }
    // For example, "-down" means only the down arrow is enabled and "--" means neither is.
    std::string Arrows() { return std::string(up->IsEnabled() ? "up" : "-") + (down->IsEnabled() ? "down" : "-"); }

    std::unique_ptr<cGameProfile> profile;
    scenetest::ClipObject* owner = nullptr;
    scenetest::ClipObject* list = nullptr;
    std::vector<cGameObject*> rows;
    cGameObject* up = nullptr;
    cGameObject* down = nullptr;
    std::unique_ptr<cAimsPanel> goals;
};

// A second AddAim of the same goal changes nothing: there is no sound, the text stays "Find Ada"
// and there is still one animator entry.
TEST_F(AimsPanelTest, AGoalIsGivenOnceAndCompletedOnce) {
    AddAim("find_ada", goals.get(), u"Find Ada");
    EXPECT_EQ(State("find_ada"), 1);
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{"window"});
    ASSERT_EQ(goals->rows.count("find_ada"), 1u);
    cGameObject* row = goals->rows["find_ada"];
    EXPECT_TRUE(row->IsActive());
    EXPECT_EQ(row->properties.GetProperty("text"), "Find Ada");
    AddAim("find_ada", goals.get(), u"Other");
    EXPECT_TRUE(TakeSounds().empty());
    EXPECT_EQ(profile->goals[0].text, u"Find Ada");
    EXPECT_EQ(goals->animator.entries.size(), 1u);

    CompleteAim("find_ada", goals.get());
    EXPECT_EQ(State("find_ada"), 2);
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{"close_window"});
    EXPECT_TRUE(owner->clip.IsPlayingNamed("smile"));
    // By now the smile and the row's leaving clip are under way, so the repeated completion must
    // make no sound.
    Run(0.2f);
    CompleteAim("find_ada", goals.get());
    EXPECT_TRUE(TakeSounds().empty());
    // The row plays its leaving clip, hides and goes back to the pool.
    Run(0.6f);
    EXPECT_FALSE(row->IsActive());
    EXPECT_TRUE(goals->animator.entries.empty());
    // Given again after it was done: nothing.
    AddAim("find_ada", goals.get(), u"Find Ada");
    EXPECT_EQ(State("find_ada"), 2);
    EXPECT_TRUE(TakeSounds().empty());
}

// Completing an unknown goal creates its record at index 0 with state 2. FindOrAddGoalRecord then
// finds that record, and it appends "other" at index 1 with state 0.
TEST_F(AimsPanelTest, AGoalNeverGivenIsStillDone) {
    CompleteAim("lost_key", goals.get());
    EXPECT_EQ(State("lost_key"), 2);
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{"close_window"});
    EXPECT_EQ(FindOrAddGoalRecord("lost_key"), 0);
    EXPECT_EQ(FindOrAddGoalRecord("other"), 1);
    EXPECT_EQ(profile->goals[1].state, 0);
}

// Four rows with three visible leave one below the view, so only the down arrow is on.
TEST_F(AimsPanelTest, FourGoalsInThreeVisibleRows) {
    for (const char* name : {"a", "b", "c", "d"})
        AddAim(name, goals.get(), u"goal");
    EXPECT_EQ(Arrows(), "-down");
    CompleteAim("a", goals.get());
    // Refreshed at once, while the leaving row still counts.
    EXPECT_EQ(Arrows(), "-down");
    Run(1.0f);
    // After a's row has left, three entries remain and all fit, so RefreshArrows turns both arrows
    // off. Rows b, c and d move up one place: b from -40 to 0 and d from -120 to -80.
    EXPECT_EQ(goals->animator.entries.size(), 3u);
    goals->RefreshArrows();
    EXPECT_EQ(Arrows(), "--");
    // The rows below slid up into the free places.
    EXPECT_FLOAT_EQ(goals->rows["b"]->transform.localMatrix.m[3][1], 0.0f);
    EXPECT_FLOAT_EQ(goals->rows["d"]->transform.localMatrix.m[3][1], -80.0f);
}

// The panel is rebuilt with only rows 0 and 1 and two visible rows. Goal "c" is recorded as given
// but gets no row until a row frees up and Setup runs again.
TEST_F(AimsPanelTest, AGoalWithoutAFreeRowShowsAtTheNextSetup) {
    goals = std::make_unique<cAimsPanel>(owner, list, std::vector<cGameObject*>(rows.begin(), rows.begin() + 2), up,
                                         down, 2, "window", "close_window");
    for (const char* name : {"a", "b", "c"})
        AddAim(name, goals.get(), u"goal");
    EXPECT_EQ(State("c"), 1);
    EXPECT_EQ(goals->rows.count("c"), 0u);
    CompleteAim("a", goals.get());
    Run(1.0f);
    goals->Setup();
    EXPECT_EQ(goals->rows.count("c"), 1u);
    EXPECT_EQ(goals->animator.entries.size(), 2u);
}

// With firstShown at 1 the view starts at the second row. When b completes, the up arrow is on and
// the down arrow is off.
TEST_F(AimsPanelTest, TheListScrollsBackUpWhenRowsLeave) {
    for (const char* name : {"a", "b", "c", "d"})
        AddAim(name, goals.get(), u"goal");
    goals->firstShown = 1;
    Run(0.5f);
    EXPECT_EQ(goals->firstShown, 1);
    CompleteAim("b", goals.get());
    EXPECT_EQ(Arrows(), "up-");
    // Once the row has left, three rows remain with one scrolled out: the list scrolls up one row.
    for (int i = 0; i < 40 && goals->firstShown == 1; ++i)
        Run(0.05f);
    EXPECT_EQ(goals->firstShown, 0);
    EXPECT_EQ(goals->animator.entries.size(), 3u);
    Run(0.5f);
    EXPECT_FALSE(goals->scrolling);
    EXPECT_EQ(Arrows(), "--");
}

// Only records in state 1 (a and c) get rows, and they appear in record order. Setup also resets
// the scroll position from 2 to 0.
TEST_F(AimsPanelTest, SetupShowsTheActiveGoalsInRecordOrder) {
    profile->goals = {{1, "a", u"first"}, {2, "b", u"done"}, {1, "c", u"third"}, {0, "d", u""}};
    goals->firstShown = 2;
    goals->Setup();
    EXPECT_EQ(goals->firstShown, 0);
    ASSERT_EQ(goals->animator.entries.size(), 2u);
    EXPECT_EQ(goals->animator.entries[0].object, goals->rows["a"]);
    EXPECT_EQ(goals->animator.entries[1].object, goals->rows["c"]);
    EXPECT_EQ(goals->rows["c"]->properties.GetProperty("text"), "third");
    EXPECT_EQ(goals->rows.count("b"), 0u);
}

// A null panel still updates the goal records, but it plays no sounds.
TEST_F(AimsPanelTest, WithoutAListOnlyTheRecordsChange) {
    AddAim("a", nullptr, u"Alone");
    EXPECT_EQ(State("a"), 1);
    EXPECT_EQ(profile->goals[0].text, u"Alone");
    CompleteAim("a", nullptr);
    EXPECT_EQ(State("a"), 2);
    EXPECT_TRUE(TakeSounds().empty());
}

} // namespace
