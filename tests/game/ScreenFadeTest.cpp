// The screen fade: refused requests, a location-to-location change (logic frozen from Begin until the effect
// ends, the old location replaced and the profile naming the new one), the ways from and to the menu, and a
// missing snapshot object.
#include "LocationsFixture.h"

#include "resource_man/cResourceHandle.h"
#include "resource_man/cResourceManager.h"
#include "scene/controls/cMouseCursor.h"
#include "scene/objects/cGameRenderTarget.h"
#include "sound/cSoundManager.h"
#include "sound/cSoundPlayer.h"
#include "sources/framework/WindowLaunchers.h"
#include "sources/framework/cGameProfile.h"
#include "sources/framework/cScreenFade.h"
#include "sources/panels/cGamePanel.h"

using namespace gametest;

namespace {

class ScreenFadeTest : public LocationsTest {
protected:
    void SetUp() override {
        LocationsTest::SetUp();
        // The demo's sounds were read before any sound type existed: the manager registers it, then they are read.
        cSoundManager::Instance();
        cResourceManager::Instance()->AddSource(std::string(KARVEL_DEMO_DIR) + "/data/sound");
        profile = std::make_unique<cGameProfile>();
        currentGameProfile = profile.get();
    }
    void TearDown() override {
        pendingLocation.clear();
        pendingTransitionScene.clear();
        delete location;
        location = nullptr;
        delete gamePanel;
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

    // Runs the fade until its effect has ended.
    void FinishFade() {
        for (int i = 0; i < 60 && cScreenFade::Instance()->running; ++i)
            FadeFrame(1.0f / 30.0f);
    }
    static bool Playing(const std::string& sound) {
        cResourceHandle handle;
        handle.AssignSound(sound);
        return handle && cSoundPlayer::Instance()->HasSound(handle);
    }
    static int TopsPlaying() { return int(Playing("top1")) + int(Playing("top2")) + int(Playing("top3")); }
    // A change from the location to the next through Begin, up to the switch.
    void ChangeTo(const std::string& next) {
        ASSERT_TRUE(cScreenFade::RequestLocationChange(location, next, ""));
        cScreenFade::Instance()->Begin(location);
        location = nullptr;
        FadeFrame(0.0f);
        FadeFrame(0.0f);
        location = currentLocationForm;
        ASSERT_NE(location, nullptr);
        ASSERT_EQ(location->name, next);
    }

    std::unique_ptr<cGameProfile> profile;
};

TEST_F(ScreenFadeTest, ALocationChangePlaysOneTopSoundSavesTheOldLocationAndBuildsTheNewFromItsScene) {
    cSoundPlayer::Instance()->ReleaseSounds();
    MakeLocation("location_1_1");
    location->locationTime = 3.0f;
    ChangeTo("location_2_3");
    EXPECT_EQ(TopsPlaying(), 1);
    // The old location stored itself as it went.
    const cLocationRecord* record = profile->FindRecord("location_1_1");
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->stored);
    EXPECT_FLOAT_EQ(record->time, 3.0f);
    EXPECT_NE(location->node.FindChild("background"), nullptr);
    EXPECT_NE(location->movieForm, nullptr);
    FinishFade();
    // While one still plays no other starts.
    ChangeTo("location_2_2_1");
    EXPECT_LE(TopsPlaying(), 1);
}

TEST_F(ScreenFadeTest, NoTopSoundLeavingTheFigurehouse) {
    cSoundPlayer::Instance()->ReleaseSounds();
    MakeLocation("figurehouse");
    ChangeTo("location_2_3");
    EXPECT_EQ(TopsPlaying(), 0);
}

TEST_F(ScreenFadeTest, FromTheMenuThePanelAndTheLocationAreMadeAndAKeptLocationIsNotRebuilt) {
    cSoundPlayer::Instance()->ReleaseSounds();
    cScreenFade* fade = cScreenFade::Instance();
    ASSERT_EQ(gamePanel, nullptr);
    fade->StartFromMenu("location_2_3");
    EXPECT_EQ(fade->mode, cScreenFade::kFromMenu);
    FadeFrame(0.0f);
    FadeFrame(0.0f);
    location = currentLocationForm;
    ASSERT_NE(location, nullptr);
    EXPECT_EQ(location->name, "location_2_3");
    EXPECT_NE(gamePanel, nullptr);
    EXPECT_EQ(profile->currentLocation, "location_2_3");
    EXPECT_NE(location->GetState(), cGameForm::kIdle);
    FinishFade();

    // Back from the menu to the kept location: the same form, active again; the default effect brings no sound.
    cLocationForm* kept = location;
    fade->StartFromMenu("location_2_3");
    FadeFrame(0.0f);
    EXPECT_FALSE(kept->properties.active);
    FadeFrame(0.0f);
    EXPECT_EQ(currentLocationForm, kept);
    EXPECT_TRUE(kept->properties.active);
    EXPECT_FALSE(Playing("trance_location"));
    FinishFade();

    // Under an effect named as a trance, the return sounds.
    const std::string name = fade->defaultEffect->name;
    fade->defaultEffect->name = "rt_trans_test";
    fade->StartFromMenu("location_2_3");
    FadeFrame(0.0f);
    FadeFrame(0.0f);
    EXPECT_TRUE(Playing("trance_location"));
    FinishFade();
    fade->defaultEffect->name = name;
}

TEST_F(ScreenFadeTest, ToTheMenuTheLocationIsSavedThePanelGoesAndTheMenuWorks) {
    cScreenFade* fade = cScreenFade::Instance();
    fade->StartFromMenu("location_2_3");
    FadeFrame(0.0f);
    FadeFrame(0.0f);
    FinishFade();
    currentLocationForm->locationTime = 2.0f;
    location = nullptr;
    fade->StartExit();
    EXPECT_EQ(fade->mode, cScreenFade::kToMenu);
    FadeFrame(0.0f);
    FadeFrame(0.0f);
    EXPECT_EQ(currentLocationForm, nullptr);
    EXPECT_EQ(gamePanel, nullptr);
    const cLocationRecord* record = profile->FindRecord("location_2_3");
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->stored);
    EXPECT_FLOAT_EQ(record->time, 2.0f);
    // The menu is opened (the game's shell names its type and parent; here the launcher's own, left unattached,
    // so the test deletes it).
    ASSERT_NE(mainMenuLauncher.window, nullptr);
    EXPECT_EQ(cMouseCursor::Instance()->GetRequestedName(), "hand");
    FinishFade();
    EXPECT_FALSE(fade->running);
    delete mainMenuLauncher.window;
    EXPECT_EQ(mainMenuLauncher.window, nullptr);
}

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
    cGameObject* kept = fade->defaultEffect;
    fade->defaultEffect = nullptr;
    cScreenFade::SetPendingLocation("location_2_3", location, "");
    fade->Begin(location);
    location = nullptr;
    fade->Step();
    ASSERT_NE(currentLocationForm, nullptr);
    EXPECT_EQ(currentLocationForm->name, "location_2_3");
    EXPECT_FALSE(fade->running);
    location = currentLocationForm;
    fade->defaultEffect = kept;
    fade->effect = kept;
}

} // namespace
