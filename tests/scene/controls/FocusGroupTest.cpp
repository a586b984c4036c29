// The focus group: moves in child order (with and without looping), by direction within the distance limit, mouse
// steps, activation, skipped children and a focused child that is deleted.
#include "ControlFixture.h"

#include "platform/window/KeyCodes.h"
#include "scene/controls/cGameFocusGroup.h"

using namespace scenetest;

namespace {

using ::testing::ElementsAre;

class FocusGroupTest : public ControlTest {
protected:
    // A group with children "a", "b", "c" ... at the given centres (20 x 20 boxes), each with a fake model that
    // records the animation it was asked to play.
    cGameFocusGroup* MakeGroup(const std::vector<std::pair<float, float>>& centres) {
        group = new cGameFocusGroup("g", &scene->root);
        children.clear();
        for (size_t i = 0; i < centres.size(); ++i) {
            auto* child = new ModelObject(std::string(1, char('a' + i)), group);
            const auto [x, y] = centres[i];
            child->transform.localBox = FlatBox(x - 10, y - 10, x + 10, y + 10);
            children.push_back(child);
        }
        scene->RefreshObject(group);
        group->OnLoaded();
        return group;
    }
    std::string Focused() { return group->GetFocused() ? group->GetFocused()->name : "none"; }
    // One frame with the key pressed, then one with it released.
    void Tap(uint8_t key) {
        input.KeyDown(key);
        Frame();
        input.KeyUp(key);
        Frame();
    }

    cGameFocusGroup* group = nullptr;
    std::vector<ModelObject*> children;
};

TEST_F(FocusGroupTest, ByOrder) {
    struct Case {
        bool loop;
        const char* start;
        uint8_t key;
        const char* focused;
    } cases[] = {
        {false, "c", plat::kKeyRight, "c"}, {true, "c", plat::kKeyRight, "a"}, {false, "", plat::kKeyRight, "a"},
        {false, "a", plat::kKeyLeft, "a"},  {true, "a", plat::kKeyLeft, "c"},  {false, "", plat::kKeyLeft, "c"},
        {false, "a", plat::kKeyRight, "b"}, {false, "b", plat::kKeyLeft, "a"},
    };
    for (const Case& c : cases) {
        MakeGroup({{0, 0}, {30, 0}, {60, 0}});
        group->loop = c.loop;
        group->properties.map.SetText("focus", c.start);
        Tap(c.key);
        EXPECT_EQ(Focused(), c.focused) << "loop " << c.loop << " from '" << c.start << "' key " << int(c.key);
        delete group;
    }
}

TEST_F(FocusGroupTest, UnfocusableChildrenAreSkipped) {
    for (const char* skip : {"not_focused", "inactive", "disabled"}) {
        MakeGroup({{0, 0}, {30, 0}, {60, 0}});
        cGameObject* b = children[1];
        if (std::string(skip) == "not_focused")
            b->properties.map.SetText("not_focused", "true");
        else if (std::string(skip) == "inactive")
            b->properties.active = false;
        else
            b->properties.SetEnabled(false);
        group->properties.map.SetText("focus", "a");
        group->FocusNext();
        EXPECT_EQ(Focused(), "c") << skip;
        group->FocusPrevious();
        EXPECT_EQ(Focused(), "a") << skip;
        EXPECT_FALSE(group->SetFocus(b)) << skip;
        EXPECT_EQ(Focused(), "a") << skip;
        delete group;
    }
}

TEST_F(FocusGroupTest, FocusPlaysTheLooksAndReportsTheChild) {
    MakeGroup({{0, 0}, {30, 0}});
    Listen(group, {"on_set_focus"});
    EXPECT_EQ(children[0]->fake.current, "normal");
    group->FocusNext();
    group->FocusNext();
    EXPECT_EQ(children[0]->fake.current, "normal");
    EXPECT_EQ(children[1]->fake.current, "focused");
    EXPECT_THAT(TakeCalls(), ElementsAre("on_set_focus:a", "on_set_focus:b")) << "the child is the argument";

    // Disabling the group shows the focused child as normal, enabling it as focused again.
    group->properties.SetEnabled(false);
    EXPECT_EQ(children[1]->fake.current, "normal");
    group->properties.SetEnabled(true);
    EXPECT_EQ(children[1]->fake.current, "focused");

    // A name that is not a child clears the focus.
    group->properties.map.SetText("focus", "nobody");
    EXPECT_EQ(Focused(), "none");
}

TEST_F(FocusGroupTest, ByDirection) {
    // b is right of a, c farther right than the limit, d above a, e below-left.
    struct Case {
        const char* from;
        int direction;
        bool moved;
        const char* focused;
    } cases[] = {
        {"a", 3, true, "b"}, {"b", 3, false, "b"}, {"a", 1, true, "d"},
        {"a", 0, true, "e"}, {"d", 2, true, "a"},  {"e", 3, true, "a"},
    };
    for (const Case& c : cases) {
        MakeGroup({{0, 0}, {50, 0}, {120, 0}, {0, 40}, {-30, -10}});
        group->properties.map.SetText("focus", c.from);
        EXPECT_EQ(group->FocusDirection(c.direction), c.moved) << c.from << " dir " << c.direction;
        EXPECT_EQ(Focused(), c.focused) << c.from << " dir " << c.direction;
        delete group;
    }
}

TEST_F(FocusGroupTest, FreeModeKeysFallBackToSmallerX) {
    MakeGroup({{0, 0}, {-40, 0}, {40, 0}});
    group->freeControl = true;
    group->properties.map.SetText("focus", "a");
    Tap(plat::kKeyUp);
    EXPECT_EQ(Focused(), "b") << "nothing above: the nearest child with smaller x";
    Tap(plat::kKeyRight);
    EXPECT_EQ(Focused(), "a");
    // Beyond max_dist nothing is chosen.
    group->maxDist = 30.0f;
    Tap(plat::kKeyRight);
    EXPECT_EQ(Focused(), "a");
}

TEST_F(FocusGroupTest, MouseStepsAtMostEveryHalfSecond) {
    MakeGroup({{0, 0}, {30, 0}, {60, 0}, {90, 0}});
    group->FocusNext();
    MovedFrame(0.125f, 0, 0);
    EXPECT_EQ(Focused(), "a") << "a still mouse gives no step";
    MovedFrame(0.125f, 5, 0);
    EXPECT_EQ(Focused(), "b");
    for (int i = 0; i < 4; ++i)
        MovedFrame(0.125f, 5, 0);
    EXPECT_EQ(Focused(), "b") << "within the pause";
    MovedFrame(0.125f, 5, 0);
    EXPECT_EQ(Focused(), "c");
    // Vertical groups step with Up and Down, and with vertical movement.
    group->properties.map.SetText("vertical", "true");
    for (int i = 0; i < 6; ++i)
        MovedFrame(0.125f, 0, -5);
    EXPECT_EQ(Focused(), "b");
}

TEST_F(FocusGroupTest, ActivationAndRefocus) {
    MakeGroup({{0, 0}, {30, 0}});
    group->properties.map.SetText("focus", "a");
    Listen(children[0], {"on_click"});
    Tap(plat::kKeyReturn);
    EXPECT_THAT(TakeCalls(), ElementsAre("on_click:a"));
    EXPECT_EQ(children[0]->fake.current, "pushed");
    EXPECT_TRUE(children[0]->fake.playing);
    Frame(0.1f);
    EXPECT_EQ(children[0]->fake.current, "pushed");
    children[0]->fake.playing = false;
    Frame(0.1f);
    EXPECT_EQ(children[0]->fake.current, "focused") << "focused again once the pushed look has ended";

    // A handler that disables the child leaves no focus, and the pushed look stays.
    struct Disabler {
        void On(cGameObject* object) { object->properties.SetEnabled(false); }
    } disabler;
    children[1]->SetEventHandler("on_click", MakeDelegate(&disabler, &Disabler::On));
    group->FocusNext();
    Tap(plat::kKeyReturn);
    EXPECT_EQ(Focused(), "none");
    EXPECT_EQ(children[1]->fake.current, "pushed");
}

TEST_F(FocusGroupTest, DeletedFocusedChildLeavesNoFocus) {
    MakeGroup({{0, 0}, {30, 0}, {60, 0}});
    group->properties.map.SetText("focus", "b");
    delete children[1];
    EXPECT_EQ(Focused(), "none");
    Tap(plat::kKeyReturn);
    Tap(plat::kKeyRight);
    EXPECT_EQ(Focused(), "a") << "with nothing focused the first step focuses the first child";
}

} // namespace
