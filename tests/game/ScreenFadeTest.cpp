// The screen fade: refused requests, a location-to-location change (logic frozen from Begin until the effect
// ends, the old location replaced and the profile naming the new one), and a missing snapshot object.
#include "LocationsFixture.h"

#include "scene/objects/cGameRenderTarget.h"
#include "sources/framework/cGameProfile.h"
#include "sources/framework/cScreenFade.h"

using namespace gametest;

namespace {

class ScreenFadeTest : public LocationsTest {
protected:
    void SetUp() override {
        LocationsTest::SetUp();
        profile = std::make_unique<cGameProfile>();
        currentGameProfile = profile.get();
    }
    void TearDown() override {
        pendingLocation.clear();
        pendingTransitionScene.clear();
        LocationsTest::TearDown();
        currentGameProfile = nullptr;
        profile.reset();
    }
    // A frame: the scene's update, a draw (which captures the snapshot) and the fade's step.
    void FadeFrame(float dt) {
        scene->Update(dt);
        Draw();
        cScreenFade::Instance()->Step();
    }

    std::unique_ptr<cGameProfile> profile;
};

TEST_F(ScreenFadeTest, ALocationChangeFreezesTheLogicUntilTheEffectEnds) {
    MakeLocation("location_1_1");
    cScreenFade* fade = cScreenFade::Instance();
    ASSERT_NE(fade->defaultEffect, nullptr);
    EXPECT_FALSE(fade->IsLogicFrozen());
    ASSERT_TRUE(cScreenFade::RequestLocationChange(location, "location_2_3", ""));
    EXPECT_TRUE(location->leaving);
    EXPECT_TRUE(location->logic->runner.interrupt);
    // A second request while one is pending is refused.
    EXPECT_FALSE(cScreenFade::RequestLocationChange(location, "location_2_2", ""));
    fade->Begin(location);
    EXPECT_EQ(profile->GetVariable("global.logic_freezed"), "true");
    EXPECT_TRUE(fade->IsLogicFrozen());
    EXPECT_EQ(fade->mode, cScreenFade::kLocationToLocation);
    cLocationForm* old = location;
    FadeFrame(0.0f);
    // The old location waits under the snapshot's target until the capture is done.
    EXPECT_EQ(old->GetParent(), fade->defaultEffect->node.FindByPath("rt/target"));
    FadeFrame(0.0f);
    location = nullptr;
    ASSERT_NE(currentLocationForm, nullptr);
    EXPECT_EQ(currentLocationForm->name, "location_2_3");
    EXPECT_EQ(profile->currentLocation, "location_2_3");
    EXPECT_TRUE(pendingLocation.empty());
    EXPECT_EQ(fade->mode, cScreenFade::kIdle);
    EXPECT_TRUE(fade->running);
    EXPECT_FALSE(cScreenFade::RequestLocationChange(currentLocationForm, "location_1_1", ""));
    for (int i = 0; i < 60 && fade->running; ++i)
        FadeFrame(1.0f / 30.0f);
    EXPECT_FALSE(fade->running);
    // The variable stays until a script releases it; the logic runs once the effect is over.
    EXPECT_EQ(profile->GetVariable("global.logic_freezed"), "true");
    EXPECT_FALSE(fade->IsLogicFrozen());
    location = currentLocationForm;
}

TEST_F(ScreenFadeTest, AMissingTransitionSceneFallsBackToTheDefault) {
    MakeLocation("location_1_1");
    cScreenFade* fade = cScreenFade::Instance();
    cScreenFade::SetPendingLocation("location_2_3", location, "no_such_transition");
    fade->Begin(location);
    EXPECT_EQ(fade->effect, fade->defaultEffect);
    EXPECT_EQ(fade->customEffect, nullptr);
}

TEST_F(ScreenFadeTest, WithoutASnapshotObjectTheSwitchHappensAtOnce) {
    MakeLocation("location_1_1");
    cScreenFade* fade = cScreenFade::Instance();
    fade->defaultEffect = nullptr;
    cScreenFade::SetPendingLocation("location_2_3", location, "");
    fade->Begin(location);
    location = nullptr;
    fade->Step();
    ASSERT_NE(currentLocationForm, nullptr);
    EXPECT_EQ(currentLocationForm->name, "location_2_3");
    EXPECT_FALSE(fade->running);
    location = currentLocationForm;
}

} // namespace
