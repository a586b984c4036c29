// The profile menu: the slots from the profile list, selecting by slot, the create, rename and delete flows
// through the message boxes (name conflicts, the default name, deleting the last profile), and leaving.
#include "MenuFixture.h"

#include "framework/cMemberDelegate.h"
#include "framework/win32/cWin32Application.h"
#include "scene/menus/cProfileMenu.h"

using namespace menutest;

namespace {

// The slot objects run user_text_0 to user_text_4 and then skip to user_text_6. That gap is what
// limits the menu to five slots.
const char* const kProfileScene = R"(
<resource name="profile_menu" type="scene_resource">
  <object name="window_users">
    <object name="user_text_0"/><object name="user_text_1"/><object name="user_text_2"/>
    <object name="user_text_3"/><object name="user_text_4"/><object name="user_text_6"/>
    <object name="create"/><object name="rename"/><object name="delete"/><object name="ok"/>
  </object>
</resource>)";

// Loads the profile scene and creates the message boxes used by the create, rename and delete
// flows.
class ProfileMenuTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        UseScenes(kProfileScene);
        MakeMessageBoxes();
    }
    cProfileMenu* MakeMenu() {
        // The first argument does not become the menu's name, which the slot test expects to be
        // "Profile Menu". The update attaches the new menu.
        auto* menu = new cProfileMenu("ignored", nullptr);
        scene->Update(0.0f);
        return menu;
    }
    // Controls are looked up under window_users, the scene's window object.
    static cGameObject* Button(cProfileMenu* menu, const std::string& name) {
        return menu->node.FindByPath("window_users/" + name);
    }
    static void Click(cProfileMenu* menu, const std::string& name) { Button(menu, name)->FireEvent("on_click"); }
    // Texts of the slots, "" for empty ones, with "*" for a ticked slot and "-" for a disabled one.
    static std::vector<std::string> Slots(cProfileMenu* menu) {
        std::vector<std::string> shown;
        // Slots are read in profileSlots order, which is the order the tests index.
        for (cGameObject* slot : menu->profileSlots)
            shown.push_back(slot->properties.GetProperty("text") +
                            (slot->properties.GetProperty("checked") == "true" ? "*" : "") +
                            (slot->IsEnabled() ? "" : "-"));
        return shown;
    }
};

TEST_F(ProfileMenuTest, SlotsShowTheFirstNamesAndCreateNeedsAFreeSlot) {
    struct Case {
        std::vector<const char16_t*> names;
        const char16_t* current;
        std::vector<std::string> slots;
        bool create;
    } const cases[] = {
        {{u"Bob", u"Ann", u"Cid"}, u"Bob", {"Ann", "Bob*", "Cid", "-", "-"}, true},
        {{u"Ann", u"Bob", u"Cid", u"Dan", u"Eve"}, nullptr, {"Ann", "Bob", "Cid", "Dan", "Eve"}, false},
        {{u"Ann", u"Bob", u"Cid", u"Dan", u"Eve", u"Fay"}, u"Fay", {"Ann", "Bob", "Cid", "Dan", "Eve"}, false},
    };
    // Slots list names in sorted order, whatever the creation order, and "*" marks the current
    // profile. Unused slots are disabled. With five or more profiles create is disabled, and a
    // sixth profile gets no slot.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slots.front());
        // Removes the previous case's profiles, so each case starts from an empty list.
        for (const std::u16string& name : Names())
            profiles->DeleteProfile(name);
        for (const char16_t* name : c.names) {
            ASSERT_TRUE(profiles->CreateProfile(name));
        }
        if (c.current) {
            ASSERT_TRUE(profiles->SelectProfile(c.current));
        }
        cProfileMenu* menu = MakeMenu();
        EXPECT_EQ(menu->name, "Profile Menu");
        ASSERT_EQ(menu->profileSlots.size(), 5u); // numbering stops at the first gap
        menu->Show();
        EXPECT_EQ(Slots(menu), c.slots);
        EXPECT_EQ(Button(menu, "create")->IsEnabled(), c.create);
        // Each case builds and deletes its own menu.
        delete menu;
    }
}

TEST_F(ProfileMenuTest, ClickingASlotSelectsItsProfile) {
    AddProfiles({u"Ann", u"Bob", u"Cid"}, u"Ann");
    cProfileMenu* menu = MakeMenu();
    menu->Show();
    // The current profile is the test profile type, whose saves counter shows how often it was
    // saved.
    auto* ann = static_cast<profiletest::TestProfile*>(cProfile::GetCurrent());
    const int saves = ann->saves;
    // Clicking slot 2 selects Cid, saves Ann and moves the tick to Cid's slot.
    menu->profileSlots[2]->FireEvent("on_click");
    EXPECT_EQ(profiles->GetCurrentName(), u"Cid");
    EXPECT_GT(ann->saves, saves);
    EXPECT_EQ(Slots(menu)[2], "Cid*");
    // Slot 4 shows no profile, and clicking it leaves the current profile as it was.
    menu->profileSlots[4]->FireEvent("on_click"); // empty
    EXPECT_EQ(profiles->GetCurrentName(), u"Cid");
}

TEST_F(ProfileMenuTest, DeletingMakesTheNextProfileCurrent) {
    struct Case {
        const char16_t* current;
        const char16_t* after;
        std::vector<std::string> slots;
    } const cases[] = {
        {u"Bob", u"Cid", {"Ann", "Cid*", "-", "-", "-"}},
        {u"Cid", u"Bob", {"Ann", "Bob*", "-", "-", "-"}},
    };
    // Deleting the middle profile Bob makes Cid current. Deleting the last one, Cid, makes Bob
    // current instead.
    for (const Case& c : cases) {
        SCOPED_TRACE(WideToUtf8String(c.current));
        for (const std::u16string& name : Names())
            profiles->DeleteProfile(name);
        AddProfiles({u"Ann", u"Bob", u"Cid"}, c.current);
        cProfileMenu* menu = MakeMenu();
        menu->Show();
        Click(menu, "delete");
        ASSERT_TRUE(IsOpen(g_messageBoxYesNo));
        // The confirmation text is built from the current profile's name.
        EXPECT_EQ(BoxText(g_messageBoxYesNo, "text_window"), "Delete " + WideToUtf8String(c.current) + "?");
        Answer(g_messageBoxYesNo, "on_yes");
        EXPECT_EQ(profiles->GetCurrentName(), c.after);
        EXPECT_EQ(Names().size(), 2u);
        // The next slot keeps its earlier tick: the menu only ever sets ticks.
        EXPECT_EQ(Slots(menu)[1], c.slots[1]);
        delete menu;
        scene->Update(1.0f);
        scene->Update(1.0f);
    }
}

TEST_F(ProfileMenuTest, DeletingTheLastProfileAsksForANameAndCancellingOffersToQuit) {
    AddProfiles({u"Ann"}, u"Ann");
    cProfileMenu* menu = MakeMenu();
    menu->Show();
    Click(menu, "delete");
    // Confirming removes the only profile and opens the name entry at once.
    Answer(g_messageBoxYesNo, "on_yes");
    EXPECT_TRUE(Names().empty());
    ASSERT_TRUE(IsOpen(g_editBoxForm));
    scene->Update(1.0f);
    Type("Zo");
    // With no profiles left, cancelling the entry asks "Quit?" instead of just closing it.
    Answer(g_editBoxForm, "on_cancel");
    ASSERT_TRUE(IsOpen(g_messageBoxYesNo));
    EXPECT_EQ(BoxText(g_messageBoxYesNo, "text_window"), "Quit?");
    // No: the name entry again, with what was typed.
    Answer(g_messageBoxYesNo, "on_no");
    ASSERT_TRUE(IsOpen(g_editBoxForm));
    EXPECT_EQ(BoxText(g_editBoxForm, "edit_box"), "Zo");
    Answer(g_editBoxForm, "on_cancel");
    // After the second cancel and an update, answering yes makes the application request to quit.
    scene->Update(1.0f);
    Answer(g_messageBoxYesNo, "on_yes");
    EXPECT_TRUE(cWin32Application::Instance()->IsQuitRequested());
}

TEST_F(ProfileMenuTest, CreatingATakenNameShowsTheConflictThenTheNameAgain) {
    AddProfiles({u"Ann"}, u"Ann");
    cProfileMenu* menu = MakeMenu();
    Counter created;
    menu->SetEventHandler("on_create_new", MakeDelegate(&created, &Counter::Hit));
    menu->Show();
    Click(menu, "create");
    ASSERT_TRUE(IsOpen(g_editBoxForm));
    EXPECT_EQ(BoxText(g_editBoxForm, "edit_box"), "");
    // The entered name has spaces around it and a different case from Ann. It still conflicts, and
    // the entry reopens with the trimmed "ann".
    Type("  ann ");
    Answer(g_editBoxForm, "on_accept");
    ASSERT_TRUE(IsOpen(g_messageBoxOk));
    EXPECT_EQ(BoxText(g_messageBoxOk, "text_window"), "Taken");
    // on_create_new waits until a name is accepted.
    EXPECT_EQ(created.count, 0);
    Answer(g_messageBoxOk, "on_ok");
    ASSERT_TRUE(IsOpen(g_editBoxForm));
    EXPECT_EQ(BoxText(g_editBoxForm, "edit_box"), "ann");
    Type("Bea");
    Answer(g_editBoxForm, "on_accept");
    // Bea becomes current, raises on_create_new once and shows ticked in slot 1, after Ann.
    EXPECT_EQ(profiles->GetCurrentName(), u"Bea");
    EXPECT_EQ(created.count, 1);
    EXPECT_EQ(Slots(menu)[1], "Bea*");
    // Cancelling with profiles present just closes the entry.
    scene->Update(1.0f);
    Click(menu, "create");
    Answer(g_editBoxForm, "on_cancel");
    EXPECT_FALSE(IsOpen(g_messageBoxYesNo));
}

TEST_F(ProfileMenuTest, AnEmptyNameWithoutProfilesCreatesTheDefaultPlayer) {
    cProfileMenu* menu = MakeMenu();
    menu->OnCreate(menu);
    // OnCreate is called without Show. A name of spaces only trims to empty, and with no profiles
    // that yields "Player".
    Type("   ");
    Answer(g_editBoxForm, "on_accept");
    EXPECT_EQ(Names(), std::vector<std::u16string>{u"Player"});
    EXPECT_EQ(profiles->GetCurrentName(), u"Player");
}

TEST_F(ProfileMenuTest, RenamingToTheSameNameDoesNothingAndToATakenOneConflicts) {
    AddProfiles({u"Ann", u"Bob"}, u"Ann");
    cProfileMenu* menu = MakeMenu();
    menu->Show();
    Click(menu, "rename");
    ASSERT_TRUE(IsOpen(g_editBoxForm));
    // The rename entry starts with the current name. Accepting it unchanged opens no conflict box
    // and renames nothing.
    EXPECT_EQ(BoxText(g_editBoxForm, "edit_box"), "Ann");
    Answer(g_editBoxForm, "on_accept");
    EXPECT_FALSE(IsOpen(g_messageBoxOk));
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Ann", u"Bob"}));

    scene->Update(1.0f);
    Click(menu, "rename");
    // Bob is taken, so the OK box opens. The entry then reopens with "Bob" in it.
    Type("Bob");
    Answer(g_editBoxForm, "on_accept");
    ASSERT_TRUE(IsOpen(g_messageBoxOk));
    Answer(g_messageBoxOk, "on_ok");
    ASSERT_TRUE(IsOpen(g_editBoxForm));
    EXPECT_EQ(BoxText(g_editBoxForm, "edit_box"), "Bob");
    Type("Ada");
    Answer(g_editBoxForm, "on_accept");
    // Ada replaces Ann in the list and stays the current profile.
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Ada", u"Bob"}));
    EXPECT_EQ(profiles->GetCurrentName(), u"Ada");
}

TEST_F(ProfileMenuTest, DeleteWithoutACurrentProfileDoesNothing) {
    // No current name is given here, so no profile is selected.
    AddProfiles({u"Ann"});
    cProfileMenu* menu = MakeMenu();
    // With no current profile, OnDelete neither deletes a profile nor opens the name entry.
    menu->OnDelete(nullptr);
    EXPECT_EQ(Names(), std::vector<std::u16string>{u"Ann"});
    EXPECT_FALSE(IsOpen(g_editBoxForm));
}

TEST_F(ProfileMenuTest, OkHidesThenFiresBack) {
    cProfileMenu* menu = MakeMenu();
    Counter back;
    menu->SetEventHandler("on_back", MakeDelegate(&back, &Counter::Hit));
    menu->Show();
    EXPECT_EQ(scene->GetModalTop(), menu);
    // ok raises on_back, starts the disappear state and gives up the modal top.
    Click(menu, "ok");
    EXPECT_EQ(back.count, 1);
    EXPECT_EQ(menu->GetState(), cGameForm::kDisappear);
    EXPECT_NE(scene->GetModalTop(), menu);
}

} // namespace
