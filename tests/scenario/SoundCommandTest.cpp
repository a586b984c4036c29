// The sound commands: "sound" plays, loops, stops, suspends and restarts on the real sound player (OpenAL Soft,
// played on by the test's own steps, tones made here), "music" switches the location music, "sound_effects" gives
// the location its ambient sounds.
#include "bench/ScenarioBench.h"
#include "bench/ToneSounds.h"

#include "resource_man/cResource.h"
#include "sound/cSoundPlayer.h"
#include "sources/framework/cGameLogic.h"
#include "sources/framework/cGameProfile.h"
#include "sources/framework/cLocationForm.h"
#include "sources/framework/cLocationSound.h"
#include "sources/framework/cObjectFader.h"
#include "sources/scenario/Scenario.h"
#include "sources/scenario/cSoundCmd.h"

#include <gtest/gtest.h>

namespace scenariotest {
namespace {

class SoundCommandTest : public ::testing::Test {
protected:
    // Each test's location "loc" runs the body as its "startup".
    cLocationForm* Enter(const std::string& body) {
        bench.Serve("loc", "<scenario><state name=\"startup\">" + body + "</state></scenario>");
        loc = bench.MakeLocation("loc");
        bench.Enter(loc);
        return loc;
    }
    cResourceHandle Sound(const std::string& name) {
        cResourceHandle handle;
        handle.AssignSound(name);
        return handle;
    }

    // Declared first: the bench's locations and commands let go of the sounds before these go.
    ToneSounds tones{{{"beep", 0.25f}, {"hum", 2.0f}}};
    ScenarioBench bench;
    cLocationForm* loc = nullptr;
};

TEST_F(SoundCommandTest, ItemsReadTheirModeFromTheNameAndTheirSoundFromTheArg) {
    std::unique_ptr<Scenario> scenario = ParseScenario("loc", R"(<scenario><state name="s"><sound>
        <item name="play" arg="beep"/><item name="loop" arg="hum"/><item name="stop" arg="beep"/>
        <item name="pause" arg="beep"/><item arg="beep"/><item name="suspend_all"/><item name="restart_all"/>
        <item name="play" arg="no_such_sound"/><item name="play"/></sound></state></scenario>)");
    auto* command = static_cast<cSoundCmd*>(scenario->FindState("s")->children.at(0));
    const struct {
        int32_t mode;
        bool sound;
    } expected[] = {{cSoundCmd::kPlay, true},        {cSoundCmd::kLoop, true},  {cSoundCmd::kStop, true},
                    {cSoundCmd::kStop, true},        {cSoundCmd::kStop, true},  {cSoundCmd::kSuspendAll, false},
                    {cSoundCmd::kRestartAll, false}, {cSoundCmd::kPlay, false}, {cSoundCmd::kPlay, false}};
    ASSERT_EQ(std::size(expected), command->entries.size());
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(expected[i].mode, command->entries[i].mode) << i;
        EXPECT_EQ(expected[i].sound, static_cast<bool>(command->entries[i].sound)) << i;
    }
}

// The fader's awaitedSound holding the beep shows the delay is waiting on that sound, and the mark
// below it runs only once the wait ends.
TEST_F(SoundCommandTest, AZeroDelayBelowAPlayWaitsForTheTone) {
    Enter(R"(<sound><item name="play" arg="beep"/><delay><item name="0"/><mark name="done"/></delay></sound>)");
    cSoundPlayer* player = cSoundPlayer::Instance();
    EXPECT_TRUE(player->HasSound(Sound("beep")));
    EXPECT_EQ(Sound("beep").Get(), loc->fader->awaitedSound.Get());
    // Played once, not kept in the profile.
    EXPECT_TRUE(bench.profile->persistentSounds.empty());
    // This frame moves the clock by 0.01 s but does not move the tone, which is still playing, so
    // the zero delay does not end on its time alone.
    bench.Frame(0.01f);
    EXPECT_TRUE(bench.trace.empty());
    // Frames of 0.02 s with the tone played on by as much: the wait ends with the tone's quarter second.
    float played = 0.0f;
    // The one-second bound ends the loop even if the wait never ends, and the ASSERT below then
    // fails. A quarter second is 12.5 steps of 0.02 s, so the first frame after the tone ends has
    // played 0.26 s. The upper bound of 0.3 s leaves room for a couple of frames before the player
    // reports the end.
    while (bench.trace.empty() && played < 1.0f) {
        ToneSounds::Play(0.02f);
        played += 0.02f;
        // Play moves the tone on, and Update then brings the player's state up to date, so the
        // frame that follows sees whether the tone has ended.
        player->Update();
        bench.Frame(0.02f);
    }
    ASSERT_FALSE(bench.trace.empty());
    EXPECT_GE(played, 0.25f);
    EXPECT_LE(played, 0.3f);
}

// The startup state is empty, so Enter runs nothing. The test plants an animation wait and a sound
// wait on the fader, then switches to "s". The failed play of "nothing" changes neither wait and
// adds no sound to the player. The mark still runs, so the sound command finishes.
TEST_F(SoundCommandTest, APlayOfAMissingSoundLeavesTheWaits) {
    bench.Serve("loc", R"(<scenario><state name="startup"/><state name="s"><sound><item name="play" arg="nothing"/>
        <mark name="done"/></sound></state></scenario>)");
    loc = bench.MakeLocation("loc");
    bench.Enter(loc);
    loc->fader->awaitedAnimations = {"door_open"};
    loc->fader->awaitedSound = Sound("hum");
    // Selecting the state does not run it; the Frame below steps into it.
    loc->logic->runner.scenario->SelectState("s");
    bench.Frame(0.1f);
    EXPECT_EQ(std::vector<std::string>{"door_open"}, loc->fader->awaitedAnimations);
    EXPECT_EQ(Sound("hum").Get(), loc->fader->awaitedSound.Get());
    EXPECT_TRUE(cSoundPlayer::Instance()->GetSounds().empty());
    EXPECT_EQ(std::vector<std::string>{"done"}, bench.trace);
}

// Two loops of "hum" leave one entry in persistentSounds and one sound in the player. "quiet" is
// no known word, yet it stops the sound and drops it from the profile.
TEST_F(SoundCommandTest, LoopKeepsTheSoundInTheProfileAndAnyOtherWordStopsIt) {
    bench.Serve("loc", R"(<scenario><state name="startup"><sound><item name="loop" arg="hum"/>
        <item name="loop" arg="hum"/></sound></state>
        <state name="s"><sound><item name="quiet" arg="hum"/></sound></state></scenario>)");
    loc = bench.MakeLocation("loc");
    bench.Enter(loc);
    cSoundPlayer* player = cSoundPlayer::Instance();
    EXPECT_EQ(std::vector<std::string>{"hum"}, bench.profile->persistentSounds);
    EXPECT_TRUE(player->IsSoundPlaying(Sound("hum")));
    EXPECT_EQ(1u, player->GetSounds().size());
    loc->logic->runner.scenario->SelectState("s");
    bench.Frame(0.1f);
    EXPECT_TRUE(bench.profile->persistentSounds.empty());
    EXPECT_FALSE(player->IsSoundPlaying(Sound("hum")));
}

TEST_F(SoundCommandTest, SuspendAndRestartAllWalkTheOpenChainDown) {
    bench.Serve("sub", R"(<scenario><state name="startup"/><state name="off"><sound><item name="suspend_all"/></sound>
        </state><state name="on"><sound><item name="restart_all"/></sound></state></scenario>)");
    cLocationForm* top = bench.MakeLocation("top");
    // "closed" is made before "middle". MakeLocation sets the parent's openSublocation each time,
    // so "middle" takes its place and the open chain is top, middle, sub.
    cLocationForm* closed = bench.MakeLocation("closed", top);
    cLocationForm* middle = bench.MakeLocation("middle", top);
    cLocationForm* sub = bench.MakeLocation("sub", middle);
    for (cLocationForm* form : {top, closed, middle, sub})
        form->ambience->active = true;
    bench.Enter(sub);
    sub->logic->runner.scenario->SelectState("off");
    bench.Frame(0.1f);
    EXPECT_FALSE(top->ambience->active);
    EXPECT_FALSE(middle->ambience->active);
    EXPECT_FALSE(sub->ambience->active);
    EXPECT_TRUE(closed->ambience->active);
    EXPECT_EQ("true", bench.Variable("global.__sys_sound_stopped"));
    // "closed" is turned off first, so its staying off shows that restart_all also passes it by.
    closed->ambience->active = false;
    sub->logic->runner.scenario->SelectState("on");
    bench.Frame(0.1f);
    EXPECT_TRUE(top->ambience->active && middle->ambience->active && sub->ambience->active);
    EXPECT_FALSE(closed->ambience->active);
    EXPECT_EQ("false", bench.Variable("global.__sys_sound_stopped"));
}

// The action is the second item's name. The first item, "x", is no known word, so in the "louder"
// and empty cases nothing moves the flag away from "unchanged".
TEST(MusicCommand, SuspendsOrResumesAndIgnoresOtherWords) {
    const struct {
        const char* action;
        const char* stopped;
    } cases[] = {{"suspend", "true"}, {"resume", "false"}, {"louder", "unchanged"}, {"", "unchanged"}};
    for (const auto& c : cases) {
        // Each case gets a fresh bench, so the flag and the served "loc" of one case are gone
        // before the next case starts.
        ScenarioBench local;
        local.Variable("global.__sys_music_stopped") = "unchanged";
        local.Serve("loc", std::string(R"(<scenario><state name="startup"><music><item name="x"/><item name=")") +
                               c.action + R"("/></music></state></scenario>)");
        local.Enter(local.MakeLocation("loc"));
        EXPECT_EQ(c.stopped, local.Variable("global.__sys_music_stopped")) << c.action;
    }
}

// The first item's name is the interval in seconds; it is 180 when unnamed. Each later item names
// a sound, weighted by its arg, with 1 when there is no arg. In the first case 2.5 + 1 = 3.5. In
// the last case the lone item is taken as the interval, giving 0 and no sounds.
TEST(SoundEffectsCommand, GiveTheLocationItsIntervalAndWeightedSounds) {
    // This test has no fixture, so it makes its own tones. They are declared before each loop's
    // bench, so every bench ends while they still exist.
    ToneSounds tones{{{"beep", 0.25f}, {"hum", 0.25f}}};
    const struct {
        const char* items;
        float interval;
        size_t sounds;
        float total;
    } cases[] = {
        {R"(<item name="30"/><item name="beep" arg="2.5"/><item name="hum"/>)", 30.0f, 2, 3.5f},
        {R"(<item/><item name="beep"/>)", 180.0f, 1, 1.0f},
        {R"(<item name="beep"/>)", 0.0f, 0, 0.0f},
    };
    for (const auto& c : cases) {
        ScenarioBench local;
        local.Serve("loc", std::string(R"(<scenario><state name="startup"><sound_effects>)") + c.items +
                               "</sound_effects></state></scenario>");
        cLocationForm* form = local.MakeLocation("loc");
        local.Enter(form);
        EXPECT_FLOAT_EQ(c.interval, form->ambience->ambientInterval) << c.items;
        ASSERT_EQ(c.sounds, form->ambience->ambientSounds.size()) << c.items;
        EXPECT_FLOAT_EQ(c.total, form->ambience->totalWeight) << c.items;
        // The sounds keep the order they are listed in, so the first entry is "beep".
        if (c.sounds) {
            EXPECT_EQ("beep", form->ambience->ambientSounds[0].first.Get()->GetName()) << c.items;
        }
    }
}

} // namespace
} // namespace scenariotest
