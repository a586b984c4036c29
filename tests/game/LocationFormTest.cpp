// The location form: its clock (the second update runs with 0, none while disappearing or closed), the
// sub-location fade through its render target ("ispy" after the zoom, "skip_fade"), the current location's
// disappear, a closing sub-location's record, and the parking under a full-screen sub-location.
#include "LocationsFixture.h"

#include "scene/objects/cGameRenderTarget.h"
#include "sources/framework/cGameProfile.h"
#include "sources/framework/cSublocationList.h"

using namespace gametest;

namespace {

class LocationFormTest : public LocationsTest {
protected:
    // A sub-location of the current location with its render target in the parent.
    cLocationForm* MakeSublocation(const std::string& name) {
        auto* sub = new cLocationForm(name, location);
        location->sublocations->AddSublocation(sub);
        sub->renderTarget = new cGameRenderTarget("rt", location);
        sub->renderTarget->properties.active = false;
        return sub;
    }
    float Alpha(const cLocationForm* sub) const { return sub->renderTarget->quadModel.colour.a; }
};

TEST_F(LocationFormTest, TheSecondUpdateRunsWithZeroAndTheClockStopsWhenLeaving) {
    MakeLocation("loc");
    location->Update(0.25f);
    EXPECT_FLOAT_EQ(location->locationTime, 0.25f);
    location->Update(0.25f);
    EXPECT_FLOAT_EQ(location->locationTime, 0.25f);
    location->Update(0.25f);
    EXPECT_FLOAT_EQ(location->locationTime, 0.5f);
    for (int32_t frozen : {cGameForm::kDisappear, cGameForm::kClosed}) {
        location->state = frozen;
        location->Update(0.25f);
        EXPECT_FLOAT_EQ(location->locationTime, 0.5f);
    }
}

TEST_F(LocationFormTest, AHiddenObjectSceneFadesInAfterTheZoom) {
    MakeLocation("loc");
    location->logic->clickedObject = AddObject(location, "cellar_door", 300, 200, 400, 300);
    cLocationForm* ispy = MakeSublocation("l1_1_ispy_cellar");
    StartIspyZoom(location);
    ispy->SelectState(cGameForm::kAppear);
    EXPECT_EQ(ispy->GetParent(), ispy->renderTarget);
    EXPECT_TRUE(ispy->renderTarget->force);
    EXPECT_EQ(Alpha(ispy), 0.0f);
    const auto advance = [&](float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 100 + 0.5f); ++i)
            ispy->TickAppear(0.01f);
    };
    advance(0.8f);
    EXPECT_NEAR(Alpha(ispy), 0.0f, 0.01f);
    advance(0.35f);
    EXPECT_GT(Alpha(ispy), 0.2f);
    advance(0.35f);
    EXPECT_NEAR(Alpha(ispy), 1.0f, 0.01f);
    ispy->SelectState(cGameForm::kWorking);
    EXPECT_EQ(ispy->GetParent(), location);
    EXPECT_FALSE(ispy->renderTarget->IsActive());
    // Hidden, it gives the parent its camera back: the next sub-location fades in over 0.5 s.
    ispy->Hide();
    EXPECT_FLOAT_EQ(subFadeDuration, 0.5f);
    cLocationForm* desk = MakeSublocation("closeup_1_1_desk");
    desk->SelectState(cGameForm::kAppear);
    EXPECT_FLOAT_EQ(desk->fadeTime, 0.5f);
    cLocationForm* quick = MakeSublocation("quick");
    quick->properties.SetProperty("skip_fade", "true");
    quick->SelectState(cGameForm::kAppear);
    EXPECT_EQ(Alpha(quick), 1.0f);
}

// As the scene runs it: the render target's update runs the sub-location's and then hands the target's own colour
// to its quad, so the fade must still be on the quad afterwards (the close-up was drawn opaque from its first frame).
TEST_F(LocationFormTest, TheFadeSurvivesTheRenderTargetsOwnUpdate) {
    MakeLocation("loc");
    cLocationForm* desk = MakeSublocation("closeup_1_1_desk");
    desk->SelectState(cGameForm::kAppear);
    cGameRenderTarget* target = desk->renderTarget;
    target->Update(0.1f);
    EXPECT_NEAR(Alpha(desk), 0.2f, 0.01f);
    while (desk->fadeTime > 0.25f + 1e-4f)
        target->Update(0.05f);
    EXPECT_NEAR(Alpha(desk), 0.5f, 0.01f);
    while (desk->GetState() == cGameForm::kAppear)
        target->Update(0.05f);
    desk->SelectState(cGameForm::kDisappear);
    target->Update(0.25f);
    EXPECT_NEAR(Alpha(desk), 0.5f, 0.01f);
}

// The parent zoomed in on the clicked object: the sub-location fading in (its render target) and working (itself)
// ends at its own view, not at the parent's zoom, which it inherits as the parent's child.
TEST_F(LocationFormTest, ASubLocationShowsAtItsOwnViewUnderItsZoomedParent) {
    MakeLocation("loc");
    location->scroller.JumpTo(cVector3{300.0f, 200.0f, 0.0f}, 2.0f);
    UpdateLocationCamera(location, 0.0f);
    cLocationForm* ispy = MakeSublocation("l1_1_ispy_cellar");
    const auto worldScale = [&](cGameObject* object) {
        scene->RefreshObject(object);
        return object->transform.worldMatrix.m[0][0];
    };
    ASSERT_FLOAT_EQ(worldScale(location), 2.0f);
    ispy->SelectState(cGameForm::kAppear);
    EXPECT_FLOAT_EQ(worldScale(ispy->renderTarget), 1.0f);
    EXPECT_FLOAT_EQ(worldScale(ispy), 1.0f);
    ispy->SelectState(cGameForm::kWorking);
    EXPECT_FLOAT_EQ(worldScale(ispy), 1.0f);
    EXPECT_FLOAT_EQ(ispy->transform.worldMatrix.m[3][0], 0.0f);
}

// A closed sub-location is read from its record by the hint and by the scripts around it: closing stores what the
// player left in it (a page taken is not offered again from outside).
TEST_F(LocationFormTest, AClosingSubLocationStoresWhatThePlayerLeftInIt) {
    cGameProfile profile;
    currentGameProfile = &profile;
    MakeLocation("loc");
    cLocationForm* sub = MakeSublocation("closeup");
    cGameObject* page = AddObject(sub, "page", 0.0f, 0.0f, 10.0f, 10.0f);
    sub->SelectState(cGameForm::kAppear);
    sub->SelectState(cGameForm::kWorking);
    page->properties.active = false;
    sub->SelectState(cGameForm::kDisappear);
    sub->SelectState(cGameForm::kClosed);
    cLocationRecord* record = profile.FindRecord("closeup");
    ASSERT_NE(record, nullptr);
    const cObjectState* state = record->FindObjectState("page");
    ASSERT_NE(state, nullptr);
    EXPECT_FALSE(state->visible);
    currentGameProfile = nullptr;
}

TEST_F(LocationFormTest, TheCurrentLocationDisappearsOverOneSecondWithoutTheLayer) {
    MakeLocation("loc");
    location->SelectState(cGameForm::kWorking);
    location->SelectState(cGameForm::kDisappear);
    int ticks = 0;
    while (!location->TickDisappear(0.1f) && ticks < 100)
        ++ticks;
    EXPECT_NEAR(ticks, 10, 1);
    // A change to the state it has does nothing.
    location->fadeTime = 0.3f;
    location->SelectState(cGameForm::kDisappear);
    EXPECT_FLOAT_EQ(location->fadeTime, 0.3f);
}

TEST_F(LocationFormTest, ParkedObjectsLeaveTheTreeAndComeBackReversed) {
    MakeLocation("loc");
    cGameObject* a = new cGameObject("a", location);
    cGameObject* b = new cGameObject("b", location);
    cLocationForm* sub = MakeSublocation("sub");
    const std::vector<cGameObject*> before = location->node.children;
    ParkLocationObjects(location, true);
    EXPECT_EQ(location->parkHolder->GetParent(), nullptr);
    EXPECT_EQ(a->GetParent(), location->parkHolder);
    EXPECT_EQ(b->GetParent(), location->parkHolder);
    // The sub-locations stay.
    EXPECT_EQ(sub->GetParent(), location);
    ParkLocationObjects(location, false);
    std::vector<cGameObject*> expected;
    for (cGameObject* child : before)
        if (child != sub)
            expected.push_back(child);
    std::reverse(expected.begin(), expected.end());
    expected.insert(expected.begin(), sub);
    EXPECT_EQ(location->node.children, expected);
}

TEST_F(LocationFormTest, ALocationDeletedWhileParkedTakesItsParkedObjectsAlong) {
    struct Counted : cGameObject {
        Counted(int& deaths, cGameObject* parent) : cGameObject("counted", parent), deaths(deaths) {}
        ~Counted() override { ++deaths; }
        int& deaths;
    };
    int deaths = 0;
    MakeLocation("loc");
    new Counted(deaths, location);
    ParkObjectsExcept(location, true, {});
    delete location;
    location = nullptr;
    EXPECT_EQ(deaths, 1);
}

TEST_F(LocationFormTest, AKeptChildStaysWhileTheOthersParkAndTheInnermostIsFoundDownTheOpenChain) {
    MakeLocation("loc");
    cGameObject* a = new cGameObject("a", location);
    cGameObject* game = new cGameObject("minigame", location);
    cGameObject* b = new cGameObject("b", location);
    ParkObjectsExcept(location, true, {game});
    EXPECT_EQ(game->GetParent(), location);
    EXPECT_EQ(a->GetParent(), location->parkHolder);
    EXPECT_EQ(b->GetParent(), location->parkHolder);
    // Parking twice moves nothing more; the kept child is not taken by a later plain unpark either.
    ParkObjectsExcept(location, true, {});
    EXPECT_EQ(game->GetParent(), location);
    ParkLocationObjects(location, false);
    const std::vector<cGameObject*> expected{game, b, a, location->parkHolder};
    EXPECT_EQ(location->node.children, expected);

    EXPECT_EQ(FindInnermostLocation(), location);
    cLocationForm* sub = MakeSublocation("sub");
    cLocationForm* inner = new cLocationForm("inner", sub);
    sub->sublocations->AddSublocation(inner);
    EXPECT_EQ(FindInnermostLocation(), location);
    location->sublocations->openSublocation = sub;
    sub->sublocations->openSublocation = inner;
    EXPECT_EQ(FindInnermostLocation(), inner);
}

} // namespace
