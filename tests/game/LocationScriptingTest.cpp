// The location's scripting operations over the real panel and profile: objects put on the cursor and taken off
// (their full paths kept once in the profile), the panel shown and hidden with the location's record, and goals
// added with their text.
#include "LocationsFixture.h"

#include "resource_man/cTextManager.h"
#include "sources/framework/LocationLookups.h"
#include "sources/framework/cGameCursorManager.h"
#include "sources/framework/cGameProfile.h"
#include "sources/panels/cAimsPanel.h"
#include "sources/panels/cGamePanel.h"

#include <algorithm>

using namespace gametest;

namespace {

// Tests the location's scripting calls against a real game panel and profile. SetUp makes the
// profile current, builds the panel on the scene's default camera and makes "location_1_1", whose
// name keys the profile record the panel test reads. Each test calls a scripting function and
// checks what it left in the profile and on the panel's cursor manager. TearDown deletes the
// location, then the panel, then runs the base teardown before the profile goes.
class LocationScriptingTest : public LocationsTest {
protected:
    void SetUp() override {
        LocationsTest::SetUp();
        profile = std::make_unique<cGameProfile>();
        currentGameProfile = profile.get();
        panel = new cGamePanel(scene->GetDefaultCamera());
        MakeLocation("location_1_1");
    }
    void TearDown() override {
        delete location;
        location = nullptr;
        delete panel;
        LocationsTest::TearDown();
        // The global profile pointer is cleared before the profile it points at is freed, so
        // nothing is left pointing at freed memory.
        currentGameProfile = nullptr;
        profile.reset();
    }
    bool OnCursor(const cGameObject* object) const { return panel->cursorManager->IsAttached(object); }

    std::unique_ptr<cGameProfile> profile;
    cGamePanel* panel = nullptr;
};

TEST_F(LocationScriptingTest, AnObjectOnTheCursorIsRememberedOnceByItsFullPath) {
    cGameObject* shelf = new cGameObject("shelf", location);
    cGameObject* key = new cGameObject("key", shelf);
    AttachObjectToCursor("shelf.key", location);
    // The same path attached twice must still leave a single entry in cursorObjects.
    AttachObjectToCursor("shelf.key", location);
    EXPECT_EQ(profile->cursorObjects, std::vector<std::string>{"shelf.key"});
    EXPECT_TRUE(OnCursor(key));
    // A path that leads nowhere changes nothing.
    AttachObjectToCursor("shelf.nothing", location);
    DetachObjectFromCursor("", location);
    EXPECT_EQ(profile->cursorObjects.size(), 1u);
    DetachObjectFromCursor("shelf.key", location);
    EXPECT_TRUE(profile->cursorObjects.empty());
    EXPECT_FALSE(OnCursor(key));
}

TEST_F(LocationScriptingTest, ShowingThePanelPutsTheRememberedObjectsBackAndTheRecordKeepsTheChoice) {
    cGameObject* key = new cGameObject("key", location);
    // The remembered path "key" resolves under the location, so showing the panel can find the
    // object and put it back on the cursor.
    profile->cursorObjects = {"key"};
    ShowGamePanel(true);
    EXPECT_TRUE(OnCursor(key));
    EXPECT_EQ(panel->GetState(), cGameForm::kAppear);
    EXPECT_TRUE(profile->FindRecord("location_1_1")->gamePanelShown);
    // Already appearing: only the record is written again.
    panel->cursorManager->Detach(key);
    // The panel is already in kAppear, so this second show does not reattach the detached key.
    ShowGamePanel(true);
    EXPECT_FALSE(OnCursor(key));
    ShowGamePanel(false);
    EXPECT_EQ(panel->GetState(), cGameForm::kDisappear);
    EXPECT_FALSE(profile->FindRecord("location_1_1")->gamePanelShown);
}

TEST_F(LocationScriptingTest, AGoalIsAddedWithItsText) {
    AddAimWithText("find_ada");
    const auto& goals = profile->goals;
    const auto found = std::find_if(goals.begin(), goals.end(),
                                    [](const cGameProfile::Goal& goal) { return goal.name == "find_ada"; });
    ASSERT_NE(found, goals.end());
    EXPECT_EQ(found->state, 1);
    EXPECT_FALSE(found->text.empty());
    // The goal's text must be the entry named after the goal in the "aims" group of the "default"
    // text table.
    EXPECT_EQ(found->text, cTextManager::Instance()->FindText("default", "aims", "find_ada"));
}

} // namespace
