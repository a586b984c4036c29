// The form state machine: transitions with and without phase animations, the hooks' order, unknown states,
// closing with removal, and the modal form's place on the modal stack.
#include "SceneObjectFixture.h"

#include "framework/cMemberDelegate.h"
#include "scene/forms/cGameForm.h"
#include "scene/forms/cModalForm.h"

#include <map>

using namespace scenetest;

namespace {

using ::testing::ElementsAre;

// Records the hooks and listeners in order.
class RecordingForm : public cModalForm {
public:
    RecordingForm(const std::string& name, cGameObject* parent) : cModalForm(name, parent) {}
    // Records the state at the moment the form reports being closed.
    void OnClosed() override { g_calls.push_back("closed:" + std::to_string(state)); }
    // Records the new state and the state field. The two match in the calls below, so the field is
    // set before this hook runs.
    void OnStateChanged(int32_t s) override {
        g_calls.push_back("changed:" + std::to_string(s) + "/" + std::to_string(state));
    }
    void Listen(cGameForm* form) { g_calls.push_back("listener:" + std::to_string(form->state)); }
};

class FormTest : public SceneGraphTest {
protected:
    RecordingForm* MakeForm() { return new RecordingForm("form", &scene->root); }
    // Adds a child that plays clips, given as name → (length in seconds, looped). The form's
    // appear, working and disappear phases wait on clips with those names anywhere in its subtree.
    ClipObject* AddClips(cGameObject* parent, std::map<std::string, std::pair<float, bool>> clips) {
        auto* object = new ClipObject("part", parent);
        object->clip.clips = std::move(clips);
        return object;
    }
};

TEST_F(FormTest, WithoutAnimationsShowWorksUntilHideThenCloses) {
    RecordingForm* form = MakeForm();
    // State 0 is idle, 1 appear, 2 working, 3 disappear and 4 closed.
    EXPECT_EQ(form->state, 0);
    EXPECT_FALSE(form->IsActive());
    form->Show();
    EXPECT_EQ(form->state, 1);
    EXPECT_TRUE(form->IsActive());
    // Without phase clips the form is not animated, so each phase lasts one update.
    EXPECT_FALSE(form->phaseAnimated);
    form->Update(0.1f);
    EXPECT_EQ(form->state, 2);
    for (int i = 0; i < 5; ++i)
        form->Update(0.1f);
    EXPECT_EQ(form->state, 2);
    form->Hide();
    EXPECT_EQ(form->state, 3);
    form->Update(0.1f);
    // A closed form stops being active, and one update later it is idle again.
    EXPECT_EQ(form->state, 4);
    EXPECT_FALSE(form->IsActive());
    form->Update(0.1f);
    EXPECT_EQ(form->state, 0);
}

TEST_F(FormTest, PhasesWaitForTheirAnimationsOneTransitionPerUpdate) {
    RecordingForm* form = MakeForm();
    AddClips(form, {{"appear", {0.3f, false}}, {"working", {0.2f, false}}, {"disappear", {0.3f, false}}});
    form->Show();
    EXPECT_TRUE(form->phaseAnimated);
    std::vector<int> states;
    // With updates of 0.1 s: appear (0.3 s) ends in update 3 and working (0.2 s) in update 5. The
    // working clip ending moves the form to disappear without a Hide. Disappear (0.3 s) ends in
    // update 8, and closed lasts one update before idle.
    for (int i = 0; i < 12; ++i) {
        form->Update(0.1f);
        states.push_back(form->state);
    }
    // appear ends in the third update, working (0.2 s) two updates later, disappear three after that.
    EXPECT_THAT(states, ElementsAre(1, 1, 2, 2, 3, 3, 3, 4, 0, 0, 0, 0));
}

TEST_F(FormTest, WorkingEndsOnlyWhenNothingPlaysAndNotWithKeepWorking) {
    RecordingForm* form = MakeForm();
    AddClips(form, {{"working", {0.2f, false}}});
    ClipObject* loop = AddClips(form, {{"working", {0.1f, true}}});
    form->Show();
    for (int i = 0; i < 10; ++i)
        form->Update(0.1f);
    // The 0.2 s clip ended long ago, but the looping clip beside it still counts as playing.
    EXPECT_EQ(form->state, 2) << "a looping working clip in the subtree keeps the form working";
    loop->clip.looped = false;
    // Once nothing loops, the clip already past its length ends working within a single update.
    form->Update(0.1f);
    EXPECT_EQ(form->state, 3);

    RecordingForm* kept = MakeForm();
    AddClips(kept, {{"working", {0.1f, false}}});
    // With keepWorking the working clip does not end the phase, and the form is left unanimated in
    // it.
    kept->keepWorking = true;
    kept->Show();
    for (int i = 0; i < 10; ++i)
        kept->Update(0.1f);
    EXPECT_EQ(kept->state, 2);
    EXPECT_FALSE(kept->phaseAnimated);
}

TEST_F(FormTest, HookOrderAndUnknownStates) {
    RecordingForm* form = MakeForm();
    for (int s = 0; s < 5; ++s)
        form->SetStateListener(s, MakeDelegate(form, &RecordingForm::Listen));
    form->Show();
    form->Update(0.0f);
    TakeCalls();
    form->Hide();
    form->Update(0.0f);
    // Hide moves to disappear at once, and the update then closes the form. On each change
    // OnStateChanged runs before the listener, and on closing OnClosed runs before both.
    EXPECT_THAT(TakeCalls(), ElementsAre("changed:3/3", "listener:3", "closed:4", "changed:4/4", "listener:4"));

    form->Show();
    form->Update(0.0f);
    TakeCalls();
    log.clear();
    // States outside 0 to 4 are rejected: no transition, no hook, and one log line each.
    for (int bad : {5, -1}) {
        form->SelectState(bad);
        EXPECT_EQ(form->state, 2);
        EXPECT_TRUE(form->IsActive());
    }
    EXPECT_TRUE(TakeCalls().empty());
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[0].find("cGameForm::SelectState : unknown state 5 received"), std::string::npos) << log[0];
    EXPECT_NE(log[1].find("unknown state -1 received"), std::string::npos) << log[1];
}

TEST_F(FormTest, HideOnAnIdleFormPlaysDisappearAndCloses) {
    RecordingForm* form = MakeForm();
    AddClips(form, {{"disappear", {0.15f, false}}});
    // Hide works on an idle form too: the form becomes active to play its disappear clip.
    form->Hide();
    EXPECT_TRUE(form->IsActive());
    EXPECT_TRUE(form->phaseAnimated);
    // 0.1 s of a 0.15 s clip is still playing; the second update passes its end and closes the
    // form.
    form->Update(0.1f);
    EXPECT_EQ(form->state, 3);
    form->Update(0.1f);
    EXPECT_EQ(form->state, 4);
}

TEST_F(FormTest, RemoveOnCloseIsDeletedByTheParentStillDrawnUntilThen) {
    RecordingForm* form = MakeForm();
    form->removeOnClose = true;
    bool deleted = false;
    struct Flag {
        bool* flag;
        void Set(cGameObject*) { *flag = true; }
    } flag{&deleted};
    // The flag lives on this stack frame, and the handler fires during the third scene update
    // below, while the flag still exists.
    form->SetEventHandler("on_delete", MakeDelegate(&flag, &Flag::Set));
    form->Show();
    scene->Update(0.0f);
    form->Hide();
    scene->Update(0.0f);
    EXPECT_FALSE(deleted);
    // The closed form is only marked for deletion and stays active, so it is still drawn for this
    // frame.
    EXPECT_EQ(form->state, 4);
    EXPECT_TRUE(form->IsActive());
    EXPECT_TRUE(form->deletePending);
    // The next scene update lets the parent delete the form, which fires "on_delete".
    scene->Update(0.0f);
    EXPECT_TRUE(deleted);
}

TEST_F(FormTest, InputOnlyInWorkingAndModalStackFollowsShowHide) {
    RecordingForm* form = MakeForm();
    auto* under = new ProbeObject("under", &scene->root);
    auto* control = new ProbeObject("control", form);
    (void)under;
    (void)control;
    form->Show();
    // Show pushes the modal form onto the modal stack, and Hide takes it off below.
    EXPECT_EQ(scene->GetModalTop(), form);
    TakeCalls();
    scene->ProcessInput();
    // Appearing: the modal form keeps input from its control; the object beside it gets none.
    EXPECT_THAT(TakeCalls(), ElementsAre("pre:control", "pre:under"));
    scene->Update(0.0f);
    TakeCalls();
    scene->ProcessInput();
    // Only once working does the form's control receive input; the object outside the modal form
    // still gets only the pre pass.
    EXPECT_THAT(TakeCalls(), ElementsAre("pre:control", "in:control", "pre:under"));
    form->Hide();
    EXPECT_EQ(scene->GetModalTop(), nullptr);
    TakeCalls();
    scene->ProcessInput();
    // Disappearing: the form is off the stack and keeps input from its control; the rest takes input again.
    EXPECT_THAT(TakeCalls(), ElementsAre("pre:control", "pre:under", "in:under"));
}

} // namespace
