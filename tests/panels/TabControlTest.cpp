// The tab control: a click switches to the first hit, enabled, inactive tab on the frame of the press only; code
// selects without sound or callback; missing pairs are left out.
#include "PanelFixture.h"

#include "framework/cMemberDelegate.h"
#include "scene/forms/cGameForm.h"
#include "sources/bonus/cTabControl.h"

namespace {

struct Changes {
    void Changed(int index) { indices.push_back(index); }
    std::vector<int> indices;
};

class TabControlTest : public paneltest::PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        // Three 72-unit buttons: "b0" at x 100, "b1" overlapping it at x 130, "b2" alone at x 400.
        DeclareScenes(R"(<resource name="tabs" type="scene_resource">
            <geometry name="b0" model="panel.slot" local="1 0 0 0 1 0 0 0 1 100 300 0"/>
            <geometry name="b1" model="panel.slot" local="1 0 0 0 1 0 0 0 1 130 300 0"/>
            <geometry name="b2" model="panel.slot" local="1 0 0 0 1 0 0 0 1 400 300 0"/>
            </resource>)");
        root = BuildScene("tabs");
        tabs = new cTabControl("tab_control", root);
        for (int i = 0; i < 3; ++i) {
            pages[i] = new cGameForm("page" + std::to_string(i), root);
            tabs->AddTab(root->node.FindChild("b" + std::to_string(i)), pages[i]);
        }
        tabs->clickSound = "button_click";
        tabs->onChange = MakeDelegate(&changes, &Changes::Changed);
        scene->RefreshObject(root);
        TakeSounds();
    }
    // A frame of input with the mouse at (x, 300).
    void Press(float x, bool down = true) {
        Mouse(x, 300.0f, down);
        tabs->OnInput();
    }
    std::string States() const {
        std::string s;
        for (cGameForm* page : pages)
            s += std::to_string(page->GetState());
        return s;
    }

    cGameObject* root = nullptr;
    cTabControl* tabs = nullptr;
    cGameForm* pages[3] = {};
    Changes changes;
};

TEST_F(TabControlTest, AClickTakesTheFirstHitEnabledInactiveTab) {
    struct Case {
        int active;
        bool disableB0;
        float x;
        int expected; // the active index after the click
    };
    const Case cases[] = {
        {-1, false, 400, 2},  // none active: any tab activates
        {-1, false, 120, 0},  // the overlap: the first in index order
        {0, false, 120, 1},   // the active tab does not stop the walk
        {0, false, 90, 0},    // only the active tab hit: nothing
        {-1, true, 120, 1},   // a disabled button is never taken
        {-1, true, 90, -1},   // even alone under the mouse
        {-1, false, 700, -1}, // no button
    };
    for (const Case& c : cases) {
        tabs->activeIndex = c.active;
        tabs->GetButton(0)->properties.SetEnabled(!c.disableB0);
        changes.indices.clear();
        Press(c.x, false);
        Press(c.x);
        EXPECT_EQ(tabs->activeIndex, c.expected) << c.active << " at " << c.x;
        const bool switched = c.expected != c.active;
        EXPECT_EQ(changes.indices, switched ? std::vector<int>{c.expected} : std::vector<int>{}) << c.x;
        EXPECT_EQ(TakeSounds(), switched ? std::vector<std::string>{"button_click"} : std::vector<std::string>{})
            << c.x;
    }
}

TEST_F(TabControlTest, AClickSwitchesPagesWithTheirPhasesAndOnlyOnThePress) {
    tabs->SelectTab(0);
    EXPECT_EQ(States(), "200");
    Press(400, false);
    Press(400);
    // Animated: the old page starts disappearing, the new one appearing.
    EXPECT_EQ(tabs->activeIndex, 2);
    EXPECT_EQ(pages[0]->GetState(), cGameForm::kDisappear);
    EXPECT_EQ(pages[2]->GetState(), cGameForm::kAppear);
    // Held down over another tab: no second switch.
    Press(90);
    Press(90);
    EXPECT_EQ(tabs->activeIndex, 2);
    EXPECT_EQ(changes.indices, std::vector<int>{2});
}

TEST_F(TabControlTest, SelectingFromCodeIsImmediateAndSilent) {
    tabs->SelectTab(1);
    EXPECT_EQ(States(), "020");
    tabs->SelectTab(2);
    EXPECT_EQ(States(), "002");
    EXPECT_EQ(tabs->activeIndex, 2);
    EXPECT_TRUE(changes.indices.empty());
    EXPECT_TRUE(TakeSounds().empty());
    // -1 (and an index past the end) does nothing.
    tabs->SetActiveTab(-1, true, false);
    tabs->SetActiveTab(3, true, false);
    EXPECT_EQ(States(), "002");
}

TEST_F(TabControlTest, AMissingPairIsLeftOutAndLaterTabsMoveUp) {
    cTabControl& other = *new cTabControl("other", root);
    other.AddTab(nullptr, pages[0]);
    other.AddTab(tabs->GetButton(1), nullptr);
    other.AddTab(tabs->GetButton(2), pages[2]);
    ASSERT_EQ(other.TabCount(), 1);
    // An owner selecting its second tab by a fixed index reaches what follows.
    other.SelectTab(0);
    EXPECT_EQ(pages[2]->GetState(), cGameForm::kWorking);
    EXPECT_EQ(other.GetPage(1), nullptr);
}

} // namespace
