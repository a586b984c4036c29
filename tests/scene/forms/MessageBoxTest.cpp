// The three message boxes over small scenes of plain objects: the answer table by button and key, requests while a
// box is shown or going, the edit box's text check, and hiding the open boxes.
#include "SceneObjectFixture.h"
#include "cTempFolder.h"

#include "framework/cFrameworkUtils.h"
#include "framework/cFunctionDelegate.h"
#include "framework/cInputManager.h"
#include "platform/window/KeyCodes.h"
#include "resource_man/cResourceManager.h"
#include "scene/forms/MessageBoxFunctions.h"
#include "scene/forms/cEditBoxForm.h"
#include "scene/forms/cMessageBoxOk.h"
#include "scene/forms/cMessageBoxYesNo.h"
#include "scene/objects/cGameCamera.h"

using namespace scenetest;

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Three scene resources, mb_ok, mb_yn and edit_box, each with a window holding a title, a message
// and that box's buttons. SetUp writes this text to boxes.resource in a resource source before the
// boxes are created. The window/button paths here are the ones Part looks up in the tests below.
const char* const kBoxScenes = R"(<?xml version="1.0" encoding="utf-8"?>
<resources>
	<resource name="mb_ok" type="scene_resource">
		<object name="window_profile_small">
			<object name="text_title"/><object name="text_window"/><object name="ok"/>
		</object>
	</resource>
	<resource name="mb_yn" type="scene_resource">
		<object name="window_profile_small">
			<object name="text_title"/><object name="text_window"/><object name="yes"/><object name="no"/>
		</object>
	</resource>
	<resource name="edit_box" type="scene_resource">
		<object name="window_profile_small_q">
			<object name="text_title"/><object name="text_window"/><object name="edit_box"/>
			<object name="ok"/><object name="cancel"/>
		</object>
	</resource>
</resources>
)";

// What the handlers heard, in order.
std::vector<std::string> g_answers;
// Each answer name gets its own plain function, which MakeFunctionDelegate can wrap. A non-null
// argument adds "+object", so a button answer, which expects plain names, shows that the handler
// got a null argument.
template <const char* Name> void Record(cGameObject* argument) {
    g_answers.push_back(argument ? std::string(Name) + "+object" : std::string(Name));
}
// Arrays with static storage, so their addresses can serve as Record's template arguments.
constexpr char kOk[] = "ok", kYes[] = "yes", kNo[] = "no", kAccept[] = "accept", kCancel[] = "cancel", kEdit[] = "edit";

class MessageBoxTest : public SceneGraphTest {
protected:
    // The order matters: the folder and file must exist before AddSource reads the source, and the
    // boxes are created only after that. One zero-time update lets the new forms settle in the
    // scene. g_answers is global and outlives each test, so it is emptied last.
    void SetUp() override {
        SceneGraphTest::SetUp();
        std::filesystem::create_directories(data_ / "data");
        cTempFolder::Put(data_ / "data" / "boxes.resource", kBoxScenes);
        cResourceManager::Instance()->AddSource((data_ / "data").string());
        // Creates the input manager singleton before the boxes and PressKeys read its records.
        cInputManager::Instance();
        CreateMessageBoxForms();
        scene->Update(0.0f);
        g_answers.clear();
    }
    void TearDown() override {
        // Releases every key the test pressed, so the singleton's records do not carry a pressed
        // key into the next test.
        PressKeys({}, false);
        SceneGraphTest::TearDown();
    }

    // This frame's keys: Enter (either) and Escape, each going down now or held since the last frame.
    static void PressKeys(std::initializer_list<int> keys, bool held) {
        // GetRecord hands out const records; the tests write the button states directly, as if the
        // manager had read them this frame.
        auto& groups = const_cast<cButtonStates&>(cInputManager::Instance()->GetRecord(cInputManager::kKeyGroups));
        auto& keyboard = const_cast<cButtonStates&>(cInputManager::Instance()->GetRecord(cInputManager::kKeyboard));
        // Only two slots are reset, group slot 0 (Enter) and Escape, in both frames; each call
        // starts from neither being down.
        groups.current[0] = groups.previous[0] = 0;
        keyboard.current[plat::kKeyEscape] = keyboard.previous[plat::kKeyEscape] = 0;
        for (int key : keys) {
            // The keyboard holds 0x80 for a pressed key, the key groups 1.
            const bool enter = key == plat::kKeyReturn;
            cButtonStates& record = enter ? groups : keyboard;
            const int index = enter ? 0 : key;
            const uint8_t down = enter ? 1 : 0x80;
            record.current[index] = down;
            // A held key has the same value in both frames, so it is no new press. Held Enter
            // gives groups current 1 and previous 1, which the table expects to answer nothing.
            record.previous[index] = held ? down : 0;
        }
    }
    // A missing path is reported as a non-fatal failure naming the path, and the null is still
    // returned.
    static cGameObject* Part(cGameForm* box, const std::string& path) {
        cGameObject* object = box->node.FindByPath(path);
        EXPECT_NE(object, nullptr) << path;
        return object;
    }
    // Opens all three boxes with recording handlers, with the edit box starting from "Mira". The
    // explicit text check then runs on that non-blank text, so accept is enabled as it would be
    // after typing. It also fires the edit handler, so the answers are cleared afterwards.
    static void OpenAll() {
        ShowOkBoxWithHandler(u"Title", u"Message", MakeFunctionDelegate(Record<kOk>));
        ShowYesNoBox(u"Quit", u"Really?", MakeFunctionDelegate(Record<kYes>), MakeFunctionDelegate(Record<kNo>));
        ShowEditBox(u"Name", u"Your name:", "Mira", MakeFunctionDelegate(Record<kAccept>),
                    MakeFunctionDelegate(Record<kCancel>), MakeFunctionDelegate(Record<kEdit>));
        g_editBoxForm->OnTextChanged(nullptr);
        g_answers.clear();
    }

    // Per-test temporary folder that holds the data/boxes.resource file.
    cTempFolder data_{"karvel_boxes"};
};

// The boxes exist and hang under the default camera, start inactive, and are built with children
// from their scenes. A second CreateMessageBoxForms keeps the same objects.
TEST_F(MessageBoxTest, BoxesAreBuiltOnceUnderTheDefaultCamera) {
    for (cGameForm* box : std::initializer_list<cGameForm*>{g_messageBoxOk, g_messageBoxYesNo, g_editBoxForm}) {
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->GetParent(), static_cast<cGameObject*>(scene->GetDefaultCamera()));
        EXPECT_FALSE(box->IsActive());
        EXPECT_FALSE(box->node.children.empty()) << box->name;
    }
    cMessageBoxOk* first = g_messageBoxOk;
    CreateMessageBoxForms();
    EXPECT_EQ(g_messageBoxOk, first);
    EXPECT_EQ(g_messageBoxOk->name, "Message Box ( Ok )");
    EXPECT_EQ(g_messageBoxYesNo->name, "Message Box (Yes/No )");
    EXPECT_EQ(g_editBoxForm->name, "Edit Box");
}

// Each case opens all three boxes, sets one frame of keys and asks each box to handle input. Enter
// answers ok, yes and accept. Escape answers no and cancel, and the Ok box has no Escape answer.
// With both keys down, Enter wins and no Escape answer is heard. A held or absent key answers
// nothing.
TEST_F(MessageBoxTest, AnswerTableByKeys) {
    struct Case {
        const char* label;
        std::initializer_list<int> keys;
        bool held;
        std::vector<std::string> answers;
        bool yesNoRestricts;
    } const cases[] = {
        {"enter", {plat::kKeyReturn}, false, {"ok", "yes", "accept"}, true},
        {"escape", {plat::kKeyEscape}, false, {"no", "cancel"}, true},
        {"both", {plat::kKeyReturn, plat::kKeyEscape}, false, {"ok", "yes", "accept"}, true},
        {"held enter", {plat::kKeyReturn}, true, {}, false},
        {"nothing", {}, false, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        OpenAll();
        PressKeys(c.keys, c.held);
        EXPECT_FALSE(g_messageBoxOk->OnInput());
        // Only the Yes/No box reports the input as taken, and only for a fresh Enter or Escape;
        // the other two return false in every case.
        EXPECT_EQ(g_messageBoxYesNo->OnInput(), c.yesNoRestricts);
        EXPECT_FALSE(g_editBoxForm->OnInput());
        EXPECT_EQ(g_answers, c.answers);
        // Releases the keys before closing, so the hide and the updates see no press.
        PressKeys({}, false);
        // Each answered box is going; the others stay open. Close them all for the next case.
        HideOpenMessageBoxes();
        // Three 0.1-second frames let the hiding boxes run on before the next case reopens them.
        for (int i = 0; i < 3; ++i)
            scene->Update(0.1f);
    }
}

// Clicking a button answers through the same handler as the key, with a null argument. It puts the
// box into kDisappear and takes it off the modal stack at once.
TEST_F(MessageBoxTest, ButtonsAnswerWithANullArgumentAndHide) {
    OpenAll();
    Part(g_messageBoxOk, "window_profile_small/ok")->FireEvent("on_click");
    Part(g_messageBoxYesNo, "window_profile_small/no")->FireEvent("on_click");
    Part(g_editBoxForm, "window_profile_small_q/cancel")->FireEvent("on_click");
    EXPECT_THAT(g_answers, ElementsAre("ok", "no", "cancel"));
    for (cGameForm* box : std::initializer_list<cGameForm*>{g_messageBoxOk, g_messageBoxYesNo, g_editBoxForm})
        EXPECT_EQ(box->state, cGameForm::kDisappear) << box->name;
    EXPECT_EQ(scene->GetModalTop(), nullptr) << "a hidden box leaves the modal stack at once";

    // A box that is going does not answer again, by button or by key.
    g_answers.clear();
    Part(g_messageBoxOk, "window_profile_small/ok")->FireEvent("on_click");
    Part(g_messageBoxYesNo, "window_profile_small/yes")->FireEvent("on_click");
    PressKeys({plat::kKeyReturn}, false);
    EXPECT_TRUE(g_messageBoxYesNo->OnInput()) << "Enter is taken from the children even when it answers nothing";
    // Its return value is not checked here; only that no answer is recorded.
    g_editBoxForm->OnInput();
    EXPECT_THAT(g_answers, IsEmpty());
}

// A box that is appearing or working ignores a new request: its texts and handler stay. A box that
// is disappearing restarts with the new texts, comes to the front and drops the earlier handler.
TEST_F(MessageBoxTest, RequestWhileShownIsDroppedWhileGoingRestarts) {
    ShowOkBoxWithHandler(u"First", u"One", MakeFunctionDelegate(Record<kOk>));
    cGameObject* message = Part(g_messageBoxOk, "window_profile_small/text_window");
    EXPECT_EQ(message->properties.GetProperty("text"), "One");
    EXPECT_EQ(g_messageBoxOk->state, cGameForm::kAppear);
    EXPECT_EQ(scene->GetModalTop(), g_messageBoxOk);

    ShowOkBox(u"Second", u"Two");
    // A zero-time update is enough to move the appearing box to kWorking.
    scene->Update(0.0f);
    EXPECT_EQ(g_messageBoxOk->state, cGameForm::kWorking);
    ShowOkBox(u"Second", u"Two");
    EXPECT_EQ(message->properties.GetProperty("text"), "One") << "the box on screen keeps its texts";
    PressKeys({plat::kKeyReturn}, false);
    g_messageBoxOk->OnInput();
    EXPECT_THAT(g_answers, ElementsAre("ok")) << "and its handler";

    // While it disappears, a request restarts it; ShowOkBox clears the earlier handler.
    ASSERT_EQ(g_messageBoxOk->state, cGameForm::kDisappear);
    ShowOkBox(u"Third", u"Three \u00e9");
    // The UTF-16 text is stored as UTF-8, so U+00E9 becomes the two bytes C3 A9.
    EXPECT_EQ(message->properties.GetProperty("text"), "Three \xc3\xa9");
    EXPECT_EQ(g_messageBoxOk->state, cGameForm::kAppear);
    // Last among its parent's children.
    EXPECT_EQ(g_messageBoxOk->GetParent()->node.children.back(), g_messageBoxOk) << "moved to the front";
    g_answers.clear();
    scene->Update(0.0f);
    PressKeys({plat::kKeyReturn}, false);
    g_messageBoxOk->OnInput();
    // ShowOkBox passes no handler, so Enter closes the box without recording anything.
    EXPECT_THAT(g_answers, IsEmpty());
    EXPECT_EQ(g_messageBoxOk->state, cGameForm::kDisappear);
}

// The on_change check disables accept and the ok button while the text is only blanks. Each
// on_change also fires the edit handler, which is why "edit" appears once per change.
TEST_F(MessageBoxTest, EditBoxAcceptsOnlyATextThatIsNotBlank) {
    ShowEditBox(u"Name", u"Your name:", "   ", MakeFunctionDelegate(Record<kAccept>),
                MakeFunctionDelegate(Record<kCancel>), MakeFunctionDelegate(Record<kEdit>));
    cGameObject* edit = Part(g_editBoxForm, "window_profile_small_q/edit_box");
    cGameObject* ok = Part(g_editBoxForm, "window_profile_small_q/ok");
    EXPECT_EQ(edit->properties.GetProperty("text"), "   ");
    edit->FireEvent("on_change");
    EXPECT_FALSE(g_editBoxForm->acceptEnabled);
    EXPECT_FALSE(ok->IsEnabled());
    PressKeys({plat::kKeyReturn}, false);
    g_editBoxForm->OnInput();
    EXPECT_THAT(g_answers, ElementsAre("edit")) << "Enter does nothing while the text is blank";

    // Setting the property does not fire on_change by itself; the next line fires it.
    edit->properties.SetProperty("text", " \t Mira Wend  ");
    edit->FireEvent("on_change");
    EXPECT_TRUE(g_editBoxForm->acceptEnabled);
    EXPECT_TRUE(ok->IsEnabled());
    std::string text;
    // The text comes back trimmed at both ends, tab included, with the inner space kept.
    g_editBoxForm->GetText(text);
    EXPECT_EQ(text, "Mira Wend");
    // PressKeys was not called again, so this frame still shows a fresh Enter, which now accepts.
    g_editBoxForm->OnInput();
    EXPECT_THAT(g_answers, ElementsAre("edit", "edit", "accept"));
    EXPECT_EQ(g_editBoxForm->state, cGameForm::kDisappear);
}

// Only a box that is open is put into kDisappear; boxes in kIdle stay idle and inactive. Null
// delegates are accepted for both answers.
TEST_F(MessageBoxTest, HideOpenMessageBoxesLeavesClosedBoxesClosed) {
    ShowYesNoBox(u"Q", u"?", cSharedPtr<cDelegate>(), cSharedPtr<cDelegate>());
    HideOpenMessageBoxes();
    EXPECT_EQ(g_messageBoxYesNo->state, cGameForm::kDisappear);
    EXPECT_EQ(g_messageBoxOk->state, cGameForm::kIdle);
    EXPECT_FALSE(g_messageBoxOk->IsActive());
    EXPECT_EQ(g_editBoxForm->state, cGameForm::kIdle);
}

} // namespace
