// A location's life as the game enters it: its scene and registered forms, its scenario started, its state saved
// into the profile when it goes and taken back when it comes again, an open sub-location restored with it, the
// fountain's birds kept in the fountain, and a missing scene ending the program.
#include "LocationsFixture.h"

#include "framework/cMemoryStream.h"
#include "platform/DebugOutput.h"
#include "resource_man/cXmlResource.h"
#include "scene/core/cObjectFactory.h"
#include "scene/models/cMeshModel.h"
#include "scene/objects/cGameRenderTarget.h"
#include "sources/framework/cCharacter.h"
#include "sources/framework/cCharacterSet.h"
#include "sources/framework/cCloseUpPopup.h"
#include "sources/framework/cGameProfile.h"
#include "sources/framework/cMovieForm.h"
#include "sources/framework/cSublocationList.h"
#include "sources/scenario/cScenarioManager.h"

#include <gmock/gmock.h>

using namespace gametest;

namespace {

// The garden's scenario: "startup" marks its run and moves on to "main", whose thread "timer" waits 10 s before
// marking "late".
const char* const kGarden = R"(<?xml version="1.0" encoding="utf-8"?>
<scenario>
  <state name="startup">
    <set_variables><item name="starts" arg="1"/>
      <state name="main"/>
    </set_variables>
  </state>
  <state name="main">
    <thread><item name="is_working" arg="timer"/>
      <thread result="false"><item name="run" arg="timer"/>
        <delay><item name="10"/>
          <set_variables><item name="late" arg="yes"/></set_variables>
        </delay>
      </thread>
    </thread>
  </state>
</scenario>
)";

// The garden whose fountain opens over the whole screen by a click on the fountain.
const char* const kGardenFullScreen = R"(<?xml version="1.0" encoding="utf-8"?>
<scenario>
  <state name="startup">
    <click>
      <sublocation result="fountain"><item name="fullscreen"/><item name="location_2_2_2"/></sublocation>
    </click>
  </state>
</scenario>
)";

class LocationLifeTest : public LocationsTest {
protected:
    void SetUp() override {
        LocationsTest::SetUp();
        cSceneManager::Instance()->factory.Register("character", &cObjectFactory::Create<cCharacter>);
        profile = std::make_unique<cGameProfile>();
        currentGameProfile = profile.get();
        Serve("location_2_3", kGarden);
    }
    // The Garden whose fountain opens over the whole screen, entered; its fountain built, not yet open.
    void EnterTheFullScreenGarden(cLocationForm*& fountain) {
        resources.back()->RemoveFromTable();
        resources.pop_back();
        Serve("location_2_3", kGardenFullScreen);
        Enter("location_2_3");
        fountain = location->sublocations->GetOrCreate("location_2_2_2");
        ASSERT_NE(fountain, nullptr);
    }
    void TearDown() override {
        Leave();
        cScenarioManager::Instance()->Clear();
        for (auto& resource : resources)
            resource->RemoveFromTable();
        resources.clear();
        LocationsTest::TearDown();
        currentGameProfile = nullptr;
        profile.reset();
    }
    void Serve(const std::string& name, const std::string& xml) {
        auto* stream = new cMemoryStream();
        stream->Write(xml.data(), static_cast<uint32_t>(xml.size()));
        stream->Seek(0, cStream::kSeekBegin);
        resources.push_back(std::make_unique<cXmlResource>(
            name, cResourceSource(cSharedPtr<cStream>(stream), name + ".xml", std::string(), false)));
        resources.back()->AddToTable();
    }
    // Enters the location as the game does, under the scene's root.
    cLocationForm* Enter(const std::string& name) {
        location = cLocationForm::Create(name, nullptr);
        location->node.SetParent(&scene->GetRoot(), false);
        location->properties.active = true;
        location->state = cGameForm::kWorking;
        return location;
    }
    // Deletes the location, which saves it; the scenarios go as on a return to the menu.
    void Leave() {
        delete location;
        location = nullptr;
        cScenarioManager::Instance()->Clear();
    }
    std::string& Var(const std::string& name) { return profile->GetVariable(name); }

    std::unique_ptr<cGameProfile> profile;
    std::vector<std::unique_ptr<cXmlResource>> resources;
};

TEST_F(LocationLifeTest, EnteringBuildsTheSceneRegistersTheFormsAndStartsTheScenario) {
    Enter("location_2_3");
    EXPECT_EQ(currentLocationForm, location);
    EXPECT_EQ(profile->currentLocation, "location_2_3");
    cGameObject* background = location->node.FindChild("background");
    ASSERT_NE(background, nullptr);
    // Every object starts with its clicks off; the location itself stays enabled.
    EXPECT_EQ(background->properties.GetProperty("click_enable"), "false");
    ASSERT_NE(location->movieForm, nullptr);
    EXPECT_EQ(cSublocationList::Find("movie_form"), location->movieForm);
    EXPECT_NE(cSublocationList::Find("form_dialog_shadow"), nullptr);
    EXPECT_NE(location->popups, nullptr);
    EXPECT_EQ(location->renderTarget, nullptr);
    EXPECT_EQ(Var("location_2_3.starts"), "1");
    // A fresh start of a top-level location sets its music.
    EXPECT_EQ(Var("location_2_3.music"), "track01karvel");
}

TEST_F(LocationLifeTest, AVisitedLocationComesBackWithItsClockThreadsAndObjects) {
    Enter("location_2_3");
    for (int i = 0; i < 5; ++i)
        location->Update(1.0f);
    // The second update runs with 0: four seconds have passed.
    EXPECT_FLOAT_EQ(location->locationTime, 4.0f);
    location->node.FindChild("background")->properties.active = false;
    Var("location_2_3.starts") = "kept";
    Leave();
    const cLocationRecord* record = profile->FindRecord("location_2_3");
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->stored);
    EXPECT_FLOAT_EQ(record->time, 4.0f);

    Enter("location_2_3");
    EXPECT_FLOAT_EQ(location->locationTime, 4.0f);
    // "startup" did not run again, the hidden object stays hidden, and the waiting thread goes on where it was.
    EXPECT_EQ(Var("location_2_3.starts"), "kept");
    EXPECT_FALSE(location->node.FindChild("background")->properties.active);
    EXPECT_FALSE(location->logic->runner.threads.empty());
    for (int i = 0; i < 15 && Var("location_2_3.late").empty(); ++i)
        location->Update(1.0f);
    EXPECT_EQ(Var("location_2_3.late"), "yes");
    EXPECT_GE(location->locationTime, 10.0f);
}

// A close-up built from its scene closes by the close button of the frame its scene gives it.
TEST_F(LocationLifeTest, ACloseUpBuiltFromItsSceneClosesByItsFramesButton) {
    Serve("location_3_01", "<scenario><state name=\"startup\"/></scenario>");
    Enter("location_3_01");
    cLocationForm* cabinet = location->sublocations->GetOrCreate("location_3_2");
    ASSERT_NE(cabinet, nullptr);
    ASSERT_NE(cabinet->closeButton, nullptr);
    ASSERT_NE(cabinet->closeUp, nullptr);
    EXPECT_EQ(cabinet->closeUp->closeButton, cabinet->closeButton);
}

TEST_F(LocationLifeTest, TheOpenSublocationIsOpenAgainAndTheBirdsStayInTheFountain) {
    Enter("location_2_3");
    cLocationForm* fountain = location->sublocations->GetOrCreate("location_2_2_2");
    ASSERT_NE(fountain, nullptr);
    EXPECT_EQ(fountain->parentLocation, location);
    EXPECT_EQ(location->sublocations->sublocationForms, std::vector<cLocationForm*>{fountain});
    EXPECT_EQ(location->sublocations->GetOrCreate("location_2_2_2"), fountain);
    // The fade target waits, inactive, in the parent.
    ASSERT_NE(fountain->renderTarget, nullptr);
    EXPECT_EQ(fountain->renderTarget->GetParent(), location);
    EXPECT_FALSE(fountain->renderTarget->properties.active);

    // The birds' set belongs to the fountain, whose scene holds them.
    ASSERT_EQ(fountain->characterSets.count("birds"), 1u);
    cCharacterSet* birds = fountain->characterSets["birds"];
    EXPECT_EQ(birds->GetParent(), fountain);
    EXPECT_TRUE(location->characterSets.empty());
    ASSERT_EQ(birds->characters.size(), 2u);
    for (cCharacter* bird : birds->characters)
        EXPECT_EQ(bird->GetParent(), birds);
    EXPECT_EQ(fountain->node.FindDescendant("bird_a")->GetParent(), birds);
    fountain->properties.active = true;
    birds->Update(0.0f);
    EXPECT_NE(birds->characters[0]->IsActive(), birds->characters[1]->IsActive());

    location->sublocations->Open(fountain);
    EXPECT_EQ(location->sublocations->openSublocation, fountain);
    fountain->SelectState(cGameForm::kWorking);
    Leave();
    EXPECT_EQ(profile->FindRecord("location_2_3")->openSublocation, "location_2_2_2");
    const cLocationRecord* saved = profile->FindRecord("location_2_2_2");
    ASSERT_NE(saved, nullptr);
    EXPECT_TRUE(saved->stored);
    EXPECT_EQ(saved->parentLocation, "location_2_3");

    Enter("location_2_3");
    cLocationForm* open = location->sublocations->openSublocation;
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->name, "location_2_2_2");
    EXPECT_TRUE(open->properties.active);
}

// Left with a full-screen close-up open (the game quit there), the location saves its objects, parked while the
// close-up covers them, at their own paths; entered again, the close-up covers them again.
TEST_F(LocationLifeTest, AFullScreenCloseUpLeftOpenKeepsItsLocationsObjectsAndCoversThemAgain) {
    cLocationForm* fountain = nullptr;
    ASSERT_NO_FATAL_FAILURE(EnterTheFullScreenGarden(fountain));
    EXPECT_TRUE(fountain->fullscreen);
    cGameObject* background = location->node.FindChild("background");
    ASSERT_NE(background, nullptr);
    background->properties.active = false;
    location->sublocations->Open(fountain);
    fountain->SelectState(cGameForm::kWorking);
    EXPECT_EQ(background->GetParent(), location->parkHolder);
    Leave();
    const cLocationRecord* record = profile->FindRecord("location_2_3");
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->objectStates.count("background"), 1u);
    EXPECT_FALSE(record->objectStates.at("background").visible);
    EXPECT_EQ(record->objectStates.count("hidden.background"), 0u);

    Enter("location_2_3");
    cLocationForm* open = location->sublocations->openSublocation;
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(open->fullscreen);
    EXPECT_FALSE(location->node.FindChild("background")->properties.active);
}

// The meshes under the object still waiting for their load (the scenario's sub-location command builds its close-up
// with them put off until it opens it), each by its object's name.
void CollectPendingMeshes(cGameObject* object, std::vector<std::string>& pending, int& meshes) {
    if (auto* mesh = dynamic_cast<cMeshModel*>(object->GetModel())) {
        ++meshes;
        if (mesh->pendingLoad)
            pending.push_back(object->name);
    }
    for (cGameObject* child : object->node.children)
        CollectPendingMeshes(child, pending, meshes);
}

// A close-up the game was left in comes back open with its meshes loaded: its objects have their pick shapes before
// anything is drawn, so the first click on one of them is taken (it hit nothing before the first draw).
TEST_F(LocationLifeTest, ACloseUpRestoredOpenHasItsMeshesLoadedForThePick) {
    cLocationForm* fountain = nullptr;
    ASSERT_NO_FATAL_FAILURE(EnterTheFullScreenGarden(fountain));
    std::vector<std::string> pending;
    int meshes = 0;
    CollectPendingMeshes(fountain, pending, meshes);
    ASSERT_FALSE(pending.empty()) << "the close-up was built with its meshes loaded: this test shows nothing";
    const std::string waited = pending.front();
    location->sublocations->Open(fountain);
    fountain->SelectState(cGameForm::kWorking);
    Leave();

    Enter("location_2_3");
    cLocationForm* open = location->sublocations->openSublocation;
    ASSERT_NE(open, nullptr);
    pending.clear();
    meshes = 0;
    CollectPendingMeshes(open, pending, meshes);
    EXPECT_GT(meshes, 0);
    EXPECT_THAT(pending, ::testing::IsEmpty());
    cGameObject* object = open->node.FindDescendant(waited);
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->transform.collision.HasShape()) << waited;
}

TEST_F(LocationLifeTest, ALocationLeftWithItsExitToRootFlagForgetsItsSublocation) {
    Enter("location_2_3");
    cLocationForm* fountain = location->sublocations->GetOrCreate("location_2_2_2");
    location->sublocations->Open(fountain);
    location->forgetOpenSublocation = true;
    Leave();
    EXPECT_EQ(profile->FindRecord("location_2_3")->openSublocation, "");
}

TEST_F(LocationLifeTest, SavedThreadsThatDoNotLoadStartTheGameAnew) {
    Enter("location_2_3");
    profile->items.push_back({"key", 1});
    Var("location_2_3.starts") = "kept";
    Leave();
    // Threads cut short: the count says one thread but nothing follows.
    cLocationRecord& record = *profile->FindRecord("location_2_3");
    const uint8_t damaged[] = {1, 0, 0, 0};
    record.threadData.SetSize(0);
    record.threadData.Seek(0, cStream::kSeekBegin);
    record.threadData.Write(damaged, sizeof damaged);
    Enter("location_2_3");
    EXPECT_TRUE(profile->items.empty());
    EXPECT_EQ(Var("location_2_3.starts"), "1");
}

// Another location's script set one of its variables before it was ever entered; a save read back marks that record
// stored, with no threads in it. Entering it starts it as new and keeps the game.
TEST_F(LocationLifeTest, ALocationNeverEnteredStartsAndKeepsTheGame) {
    profile->items.push_back({"key", 1});
    Var("location_2_3.code") = "3";
    profile->FindRecord("location_2_3")->stored = true;
    Enter("location_2_3");
    EXPECT_EQ(profile->items.size(), 1u);
    EXPECT_EQ(Var("location_2_3.code"), "3");
    EXPECT_EQ(Var("location_2_3.starts"), "1");
}

TEST_F(LocationLifeTest, AProfileLessDeleteSavesNothing) {
    Enter("location_2_3");
    currentGameProfile = nullptr;
    Leave();
    currentGameProfile = profile.get();
    EXPECT_FALSE(profile->FindRecord("location_2_3")->stored);
}

TEST_F(LocationLifeTest, ACloseUpWithoutASceneStaysEmptyAndTheLocationGoesOn) {
    Enter("location_2_3");
    cLocationForm* missing = location->sublocations->GetOrCreate("no_such_close_up");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->closeButton, nullptr);
    EXPECT_EQ(location->sublocations->GetOrCreate("no_such_close_up"), missing);
    EXPECT_EQ(currentLocationForm, location);
}

// The close-up's controller is made once the scene is in: it holds the frame's close button and the background
// (built before the scene, it found neither, and no close-up closed by its button or by a click outside).
TEST_F(LocationLifeTest, ACloseUpsControllerHoldsItsFramesCloseButtonAndItsBackground) {
    Enter("location_2_3");
    cLocationForm* desk = location->sublocations->GetOrCreate("closeup_1_1_desk");
    ASSERT_NE(desk->closeUp, nullptr);
    ASSERT_NE(desk->closeButton, nullptr);
    EXPECT_EQ(desk->closeUp->closeButton, desk->closeButton);
    EXPECT_EQ(desk->closeUp->background, desk->node.FindChild("background"));
    EXPECT_FALSE(desk->closeUp->justClose);
}

TEST_F(LocationLifeTest, TheHintTargetsSparkleUnlessThePlayerRefusedHelp) {
    Serve("sparkle_room", R"(<?xml version="1.0" encoding="utf-8"?>
<scenario><state name="startup"><click><state result="door" name="opened"/></click></state><state name="opened"/></scenario>
)");
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "help refused" : "help wanted");
        profile->noHelp = refused;
        MakeLocation("sparkle_room");
        cGameObject* door = AddObject(location, "door", 0, 0, 100, 100);
        location->scriptableObjects.Add(door);
        location->logic->RegisterSceneObject(door);
        location->logic->runner.Bind();
        ASSERT_NE(location->logic->runner.scenario, nullptr);
        location->logic->Start();
        location->logic->Update(0.1f);
        EXPECT_EQ(location->activeAreas.stars.count("door"), refused ? 0u : 1u);
        Leave();
    }
}

using LocationLifeDeathTest = LocationLifeTest;

TEST_F(LocationLifeDeathTest, AMissingSceneEndsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            // The fatal line goes to the error stream, where the death test reads it.
            plat::SetDebugOutputHook(nullptr);
            cLocationForm::Create("no_such_place", nullptr);
        },
        "missing location scene: no_such_place");
}

} // namespace
