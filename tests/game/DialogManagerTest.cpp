// The dialogue readers and the dialogue manager: which lines a dialogue gets, the walk through "arrival" on the
// demo data with clicks, the speakers' animations, aliases, requests while hidden, and missing data.
#include "LocationServicesFixture.h"

#include "framework/cFrameworkUtils.h"
#include "resource_man/cTextManager.h"
#include "scene/objects/cGameText.h"
#include "sources/framework/DialogReaders.h"
#include "sources/framework/cDialogManager.h"
#include "sources/panels/cGamePanel.h"
#include "sources/panels/cInventoryPanel.h"

using namespace gametest;

namespace {

// Speaker names are trimmed, so " mira\t" becomes "mira". Two dialogues with the same name in the
// strings file append their lines. A dialogue in the dialogs file replaces the whole entry of the
// same name, and a text_id with no text leaves the line's text empty.
TEST(DialogReadersTest, DialogsReplaceStringsAndStringsConcatenate) {
    auto strings =
        scenetest::ParseXml("<strings><group><group name=\"texts\"/><group name=\"dialogs\">"
                            "<group name=\"loc\"><dialog name=\"twice\"><line name=\" mira\t\" text=\"one\"/></dialog>"
                            "<dialog name=\"twice\"><line name=\"ada\" text=\"two\"/></dialog>"
                            "<dialog name=\"both\"><line name=\"ada\" text=\"old\"/></dialog></group>"
                            "</group></group></strings>");
    auto dialogs = scenetest::ParseXml("<dialogs><group name=\"loc\"><dialog name=\"both\">"
                                       "<line name=\"note\" text_id=\"no\\such\\id\" anim=\"talk\"/></dialog>"
                                       "</group></dialogs>");
    DialogTable table;
    ASSERT_TRUE(ReadStringsDialogs(strings->GetRoot(), table));
    ReadDialogsFile(dialogs->GetRoot(), table);
    const DialogList& twice = table["loc"]["twice"];
    ASSERT_EQ(twice.size(), 2u);
    EXPECT_EQ(twice[0].speaker, "mira");
    EXPECT_EQ(twice[0].text, u"one");
    EXPECT_EQ(twice[1].speaker, "ada");
    const DialogList& both = table["loc"]["both"];
    ASSERT_EQ(both.size(), 1u);
    EXPECT_EQ(both[0].speaker, "note");
    EXPECT_EQ(both[0].anim, "talk");
    EXPECT_TRUE(both[0].text.empty());

    // A strings file without a "dialogs" group is reported as false, and the table stays empty.
    auto without = scenetest::ParseXml("<strings><group><group name=\"texts\"/></group></strings>");
    DialogTable none;
    EXPECT_FALSE(ReadStringsDialogs(without->GetRoot(), none));
    EXPECT_TRUE(none.empty());
}

// A model that records the animations it is asked to play and plays none for long.
class RecordingModel : public scenetest::FakeModel {
public:
    void PlayAnimation(const std::string& name) override { played.push_back(name); }
    int Count(const std::string& name) const { return int(std::count(played.begin(), played.end(), name)); }
    std::vector<std::string> played;
};

class RecordingWindow : public cGameForm {
public:
    // The window's model is pointed at its own recorder, so every animation the manager asks of
    // the window is logged.
    RecordingWindow(const std::string& name, cGameObject* parent) : cGameForm(name, parent) {
        recorder.AttachToOwner(this);
        model = &recorder;
    }
    // The recorder member is destroyed before the cGameForm destructor runs, so the pointer to it
    // is cleared first.
    ~RecordingWindow() override { model = nullptr; }
    RecordingModel recorder;
};

class DialogManagerTest : public LocationServicesTest {
protected:
    // The manager is created without a parent and places itself under the default camera. The
    // update after it lets the scene settle before each test.
    void SetUp() override {
        LocationServicesTest::SetUp();
        manager = new cDialogManager(nullptr);
        scene->Update(0.0f);
    }
    // Runs frames of 0.1 s until the manager shows its next line or closes.
    void Settle(int frames = 6) {
        for (int i = 0; i < frames; ++i)
            Frame(0.1f);
    }
    // A missing or non-text cloud gives "(none)", so a comparison fails with a readable value.
    // at() throws for a speaker that has no window.
    std::string CloudText(const char* speaker) {
        auto* text = dynamic_cast<cGameText*>(manager->windows.at(speaker)->node.FindByPath("cloud/text"));
        return text ? WideToUtf8String(text->textModel.text) : "(none)";
    }
    static std::string Text(const char* id) { return WideToUtf8String(cTextManager::Instance()->GetText(id)); }
    // The window starts inactive and is registered under the key, so a dialogue naming that
    // speaker uses it. The manager, as its parent, owns it.
    RecordingWindow* AddRecordingWindow(const std::string& key) {
        auto* window = new RecordingWindow(key, manager);
        window->properties.active = false;
        manager->windows[key] = window;
        return window;
    }

    cDialogManager* manager = nullptr;
};

TEST_F(DialogManagerTest, ArrivalPlaysLineByLineOnClicks) {
    EXPECT_EQ(manager->GetParent(), scene->GetDefaultCamera());
    EXPECT_EQ(dialogManager, manager);
    // Asked while hidden, the dialogue waits for the manager's Show.
    manager->ShowDialog("location_1_1", "arrival");
    EXPECT_FALSE(manager->IsBusy());
    // Show starts the kept dialogue: 3 lines, and the two speakers in the order they first speak.
    manager->Show();
    EXPECT_EQ(manager->currentDialog, "arrival");
    EXPECT_EQ(manager->dialogLength, 3);
    ASSERT_EQ(manager->activeWindows.size(), 2u);
    EXPECT_EQ(manager->activeWindows[0]->name, "mira");
    EXPECT_EQ(manager->activeWindows[1]->name, "note");
    Settle();
    EXPECT_EQ(manager->currentWindow, manager->windows["mira"]);
    EXPECT_EQ(CloudText("mira"), Text("dialogs\\location_1_1\\arrival_1"));
    ExpectGolden("dialog_arrival_line1");

    // A click right after a line is ignored.
    manager->lineTimer = 0.2f;
    Click(0.0f);
    EXPECT_EQ(manager->queue.size(), 2u);
    // Three frames of 0.1 s use up the 0.2 s, so the next click is taken.
    Settle(3);
    Click();
    Frame(0.0f);
    EXPECT_EQ(manager->currentWindow, manager->windows["note"]);
    EXPECT_EQ(CloudText("note"), Text("dialogs\\location_1_1\\arrival_2"));
    Settle(3);
    Click();
    EXPECT_EQ(CloudText("mira"), Text("dialogs\\location_1_1\\arrival_3"));
    EXPECT_TRUE(manager->queue.empty());
    // With the queue empty, the dialogue stays busy until a further click closes it.
    EXPECT_TRUE(manager->IsBusy());
    // The next click closes: the last speaker's cloud fades out through "dialogue_stop" (its mood, played on the
    // line, left the cloud at "dialogue_start"), then the windows move out and go.
    Settle(3);
    Click();
    cGameObject* cloud = manager->windows["mira"]->node.FindChild("cloud");
    ASSERT_NE(cloud, nullptr);
    EXPECT_TRUE(cloud->animation.IsPlaying("dialogue_stop"));
    Frame(0.1f);
    // After 0.1 s the fade-out is part-way through, so the alpha lies strictly between its start
    // and its end.
    EXPECT_GT(cloud->transform.worldColour.a, 0.2f);
    EXPECT_LT(cloud->transform.worldColour.a, 0.8f);
    // One more second is enough for the windows to move out and for the manager to clear its
    // dialogue.
    Settle(10);
    EXPECT_FALSE(manager->IsBusy());
    EXPECT_TRUE(manager->currentDialog.empty());
    EXPECT_EQ(manager->dialogLength, 0);
    EXPECT_FALSE(manager->windows["mira"]->IsActive());
    EXPECT_FALSE(manager->windows["note"]->IsActive());
}

TEST_F(DialogManagerTest, ClickWindowAfterALine) {
    manager->Show();
    // Each case presses the button fresh: one frame up, then one frame down, before OnInput runs.
    // A timer of exactly 0.0 is not taken; only a negative one is.
    const struct {
        float timer;
        bool takes;
    } cases[] = {{0.2f, false}, {0.0f, false}, {0.1f, false}, {-0.01f, true}};
    for (const auto& c : cases) {
        manager->advance = false;
        manager->lineTimer = c.timer;
        input->Button(0, false);
        input->Frame();
        input->Button(0, true);
        input->Frame();
        manager->OnInput();
        EXPECT_EQ(manager->advance, c.takes) << c.timer;
    }
}

TEST_F(DialogManagerTest, OneSpeakerStartsOnceAndHidesOnlyOnAChangeOfMood) {
    manager->Show();
    RecordingWindow* mira = AddRecordingWindow("mira");
    manager->dialogs["g"]["d"] = {{"mira", u"a", "talk"}, {"mira", u"b", "talk"}, {"mira", u"c", "smile"}};
    manager->ShowDialog("g", "d");
    EXPECT_EQ(manager->activeWindows.size(), 1u);
    // The first update only sees that the window does not move in any more.
    for (int line = 0; line < 4; ++line) {
        manager->advance = true;
        scene->Update(0.3f);
    }
    const RecordingModel& r = mira->recorder;
    EXPECT_EQ(r.Count("move_in"), 1);
    EXPECT_EQ(r.Count("dialogue_start"), 1);
    // "talk_show" plays once per "talk" line, and "talk_hide" plays only when the mood changes to
    // "smile". move_in and dialogue_start happen once for the single speaker.
    EXPECT_EQ(r.Count("talk_show"), 2);
    EXPECT_EQ(r.Count("talk_hide"), 1);
    EXPECT_EQ(r.Count("smile_show"), 1);
    EXPECT_EQ(mira->properties.GetProperty("anim"), "smile");
}

TEST_F(DialogManagerTest, AliasSendsLinesToAnotherWindow) {
    manager->Show();
    RecordingWindow* ada = AddRecordingWindow("ada");
    // The alias sends mira's lines to ada's window, and no window is made under the name "mira".
    manager->aliases["mira"] = "ada";
    manager->dialogs["g"]["d"] = {{"mira", u"a", "talk"}};
    manager->ShowDialog("g", "d");
    ASSERT_EQ(manager->activeWindows.size(), 1u);
    EXPECT_EQ(manager->activeWindows[0], ada);
    EXPECT_EQ(manager->windows.count("mira"), 0u);
}

TEST_F(DialogManagerTest, StartingADialogueDropsTheCarriedItem) {
    auto* panel = new cGamePanel(scene->GetDefaultCamera());
    panel->inventoryPanel->selectedItem = "lantern";
    cMouseCursor::Instance()->SetCursor("hand");
    manager->Show();
    manager->ShowDialog("location_1_1", "arrival");
    // Starting a dialogue empties the inventory's selected item and asks for the plain "cursor".
    EXPECT_TRUE(panel->inventoryPanel->selectedItem.empty());
    EXPECT_EQ(cMouseCursor::Instance()->GetRequestedName(), "cursor");
    // The panel is deleted here rather than left to the scene.
    delete panel;
}

TEST_F(DialogManagerTest, UnknownDialogueIsEmptyAndNotBusy) {
    manager->Show();
    // A dialogue missing from the table starts nothing: no windows, no length, not busy.
    manager->ShowDialog("location_1_1", "no_such_dialogue");
    EXPECT_EQ(manager->dialogLength, 0);
    EXPECT_TRUE(manager->currentDialog.empty());
    EXPECT_FALSE(manager->IsBusy());
    EXPECT_TRUE(manager->activeWindows.empty());
}

TEST_F(DialogManagerTest, LastRequestWhileHiddenWins) {
    // The second request while hidden replaces the first, and Show clears the kept group once it
    // starts the dialogue.
    manager->ShowDialog("special", "wrong1");
    manager->ShowDialog("location_1_1", "arrival");
    EXPECT_TRUE(manager->currentDialog.empty());
    manager->Show();
    EXPECT_EQ(manager->currentDialog, "arrival");
    EXPECT_TRUE(manager->pendingGroup.empty());
}

TEST_F(DialogManagerTest, HideKeepsTheCurrentDialogue) {
    manager->Show();
    manager->ShowDialog("location_1_1", "arrival");
    // Hide drops the queued lines and the windows but keeps the dialogue's name; only Clear
    // forgets it.
    manager->Hide();
    EXPECT_TRUE(manager->queue.empty());
    EXPECT_TRUE(manager->activeWindows.empty());
    EXPECT_FALSE(manager->windows["mira"]->IsActive());
    EXPECT_EQ(manager->currentDialog, "arrival");
    manager->Clear();
    EXPECT_TRUE(manager->currentDialog.empty());
}

// Without the dialogue resources each missing one is named in an error line and the dialogues are empty.
class DialogManagerWithoutDataTest : public menutest::MenuTest {};

TEST_F(DialogManagerWithoutDataTest, MissingResourcesAreNamed) {
    auto* manager = new cDialogManager(nullptr);
    std::string all;
    for (const std::string& line : log)
        all += line;
    // The fixture collects the log lines; each missing resource appears there with its name in
    // quotes.
    EXPECT_NE(all.find("\"strings\""), std::string::npos) << all;
    EXPECT_NE(all.find("\"dialogs\""), std::string::npos) << all;
    EXPECT_TRUE(manager->dialogs.empty());
    // An update must still run with no dialogues loaded.
    scene->Update(0.0f);
}

} // namespace
