// The location's sound on the demo's generated tones: the ambient player's pick by weight and its retry of a sound
// still playing, persistent sounds fading in over 1 s and out over 3 s, the music switch that keeps the music off,
// a closed sub-location giving its parent's track back, and the track a fresh start sets.
#include "LocationsFixture.h"

#include "platform/Random.h"
#include "resource_man/cResourceHandle.h"
#include "resource_man/cResourceManager.h"
#include "sound/cSoundChannel.h"
#include "sound/cSoundManager.h"
#include "sound/cSoundPlayer.h"
#include "sources/framework/cGameProfile.h"
#include "sources/framework/cLocationSound.h"

using namespace gametest;

namespace {

class LocationSoundTest : public LocationsTest {
protected:
    void SetUp() override {
        LocationsTest::SetUp();
        // The demo's sounds were read before any sound type existed: the manager registers it, then they are read.
        cSoundManager::Instance();
        cResourceManager::Instance()->AddSource(std::string(KARVEL_DEMO_DIR) + "/data/sound");
        cResourceManager::Instance()->AddSource(std::string(KARVEL_DEMO_DIR) + "/data/music");
        profile = std::make_unique<cGameProfile>();
        currentGameProfile = profile.get();
        plat::SeedRand(7);
        MakeLocation("location_2_3");
    }
    void TearDown() override {
        LocationsTest::TearDown();
        currentGameProfile = nullptr;
        profile.reset();
    }
    static cSoundPlayer* Player() { return cSoundPlayer::Instance(); }
    // The channel of the sound, or null.
    static cSoundChannel* Channel(const std::string& name) {
        for (cSoundChannel* channel : Player()->GetSounds())
            if (channel->GetResource() && channel->GetResource()->GetName() == name)
                return channel;
        return nullptr;
    }
    // The newest music track while it plays or fades in; empty when none does.
    static std::string Track() {
        const auto& music = Player()->GetMusic();
        if (music.empty() || !music.back().channel->IsPlaying())
            return "";
        return music.back().channel->GetResource()->GetName();
    }
    std::string& Var(const std::string& name) { return profile->GetVariable(name); }

    std::unique_ptr<cGameProfile> profile;
};

TEST_F(LocationSoundTest, AmbientSoundsArePickedByWeightAndOneStillPlayingIsRetriedNextFrame) {
    cLocationSound& sound = *location->ambience;
    sound.AddAmbientSound("top1", 1.0f);
    sound.AddAmbientSound("top2", 3.0f);
    sound.ambientInterval = 5.0f;
    sound.active = true;
    // Weight 3 is a candidate for every threshold, weight 1 for half of them: the heavier plays 3 times in 4.
    const int n = 2000;
    int heavy = 0;
    for (int i = 0; i < n; ++i) {
        Player()->ReleaseSounds();
        sound.ambientTimer = -1.0f;
        sound.Update(0.0f);
        ASSERT_EQ(Player()->GetSounds().size(), 1u);
        heavy += Channel("top2") ? 1 : 0;
        EXPECT_GE(sound.ambientTimer, 4.0f);
        EXPECT_LE(sound.ambientTimer, 6.0f);
    }
    EXPECT_NEAR(heavy / double(n), 0.75, 0.04);

    // A chosen sound that still plays: nothing starts and the timer stays run out, so the next frame chooses again.
    cLocationSound single(location);
    single.AddAmbientSound("top3", 1.0f);
    single.ambientInterval = 5.0f;
    single.active = true;
    Player()->ReleaseSounds();
    single.Update(0.1f);
    ASSERT_NE(Channel("top3"), nullptr);
    const float after = single.ambientTimer;
    EXPECT_GE(after, 4.0f);
    single.ambientTimer = -0.5f;
    single.Update(0.1f);
    EXPECT_EQ(Player()->GetSounds().size(), 1u);
    EXPECT_LT(single.ambientTimer, 0.0f);
    Player()->ReleaseSounds();
    single.Update(0.1f);
    EXPECT_NE(Channel("top3"), nullptr);
    EXPECT_GE(single.ambientTimer, 4.0f);
    // Switched off, nothing plays.
    Player()->ReleaseSounds();
    Var("global.__sys_sound_stopped") = "true";
    single.ambientTimer = -1.0f;
    single.Update(0.1f);
    EXPECT_TRUE(Player()->GetSounds().empty());
}

TEST_F(LocationSoundTest, PersistentSoundsFadeInOverOneSecondAndOutOverThree) {
    profile->persistentSounds = {"top1"};
    location->ambience->Start();
    cSoundChannel* channel = Channel("top1");
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->GetState(), cSoundChannel::FadingIn);
    EXPECT_FLOAT_EQ(channel->GetFadeDuration(), 1.0f);
    // Started again while it has a channel: no second one.
    location->ambience->Start();
    EXPECT_EQ(Player()->GetSounds().size(), 1u);
    channel->UpdateFade(1.5f);
    location->ambience->Stop();
    EXPECT_EQ(channel->GetState(), cSoundChannel::FadingOut);
    EXPECT_FLOAT_EQ(channel->GetFadeDuration(), 3.0f);
}

TEST_F(LocationSoundTest, StoppedMusicStaysStoppedAndAClosedSublocationGivesTheParentsTrackBack) {
    Var("location_2_3.music") = "track01karvel";
    Var("global.__sys_music_stopped") = "true";
    location->ambience->Start();
    EXPECT_EQ(Track(), "");
    // A new track while the music is off is remembered, not played.
    location->ambience->SetMusic("music_ispy_1");
    EXPECT_EQ(Var("location_2_3.music"), "music_ispy_1");
    EXPECT_EQ(Track(), "");

    Var("global.__sys_music_stopped") = "false";
    location->ambience->SetMusic("track01karvel");
    EXPECT_EQ(Track(), "track01karvel");
    cLocationForm cellar("l1_1_ispy_cellar", location);
    cellar.ambience->SetMusic("music_ispy_1");
    EXPECT_EQ(Track(), "music_ispy_1");
    // The Hall's track has faded out and gone before the cellar closes.
    for (const auto& entry : Player()->GetMusic())
        entry.channel->UpdateFade(2.0f);
    Player()->Update();
    cellar.ambience->Stop();
    EXPECT_EQ(Track(), "track01karvel");
    EXPECT_EQ(Var("location_2_3.music"), "track01karvel");

    // Closed again within the cross-fade: the Hall's track, still fading out, comes back instead of falling silent.
    cellar.ambience->SetMusic("music_ispy_1");
    cellar.ambience->Stop();
    EXPECT_EQ(Track(), "track01karvel");
    EXPECT_NE(Player()->GetMusic().back().channel->GetState(), cSoundChannel::FadingOut);
}

TEST_F(LocationSoundTest, AFreshStartSetsTheTrackOfTheLocationsKind) {
    struct Case {
        const char* name;
        bool sub;
        const char* before;
        const char* after;
    } cases[] = {
        {"location_1_1", false, "", "track01karvel"},
        {"location_1_1", false, "music_menu_1", "music_menu_1"},
        {"l1_1_ispy_cellar", true, "track01karvel", "music_ispy_1"},
        {"closeup_1_1_desk", true, "", ""},
    };
    for (const Case& c : cases) {
        cLocationForm form(c.name, c.sub ? location : nullptr);
        Var(std::string(c.name) + ".music") = c.before;
        form.logic->Start();
        EXPECT_EQ(Var(std::string(c.name) + ".music"), c.after) << c.name << " from \"" << c.before << "\"";
        if (!c.sub)
            currentLocationForm = location;
    }
}

} // namespace
