// Scene lights, the water object's frame step and the sound control's cues.
#include "SceneFrameFixture.h"

#include "cTempFolder.h"
#include "graphics/cLight.h"
#include "graphics/mesh/GSceneWriter.h"
#include "resource_man/cResourceManager.h"
#include "scene/core/cAnimationPlayer.h"
#include "scene/objects/cGameSceneLight.h"
#include "scene/objects/cGameSoundControl.h"
#include "scene/objects/cGameWater2d.h"
#include "sound/cSoundChannel.h"
#include "sound/cSoundManager.h"
#include "sound/cSoundPlayer.h"
#include "sound/cSoundResource.h"

#include <cstring>

namespace scenetest {
namespace {

using LightTest = SceneFrameTest;

// Five lights sit under the root and a sixth under an inactive group; the lambda reports, in that
// order, whether each light's record holds an index after the last frame.
TEST_F(LightTest, FirstFourLightsReachedAreOnAndAHiddenParentSwitchesItsLightsOff) {
    std::vector<cGameSceneLight*> lights;
    for (int i = 0; i < 5; ++i)
        lights.push_back(new cGameSceneLight("l" + std::to_string(i), &scene->root));
    cGameObject* group = new cGameObject("group", &scene->root);
    group->properties.active = false;
    auto* grouped = new cGameSceneLight("grouped", group);
    auto enabled = [&] {
        std::vector<bool> out;
        for (cGameSceneLight* light : lights)
            out.push_back(light->light->GetIndex() >= 0);
        out.push_back(grouped->light->GetIndex() >= 0);
        return out;
    };
    RenderFrame();
    // Indexes go to l0 to l3 in the order they are reached; l4 gets none, and the grouped light is
    // not reached while its group is inactive.
    EXPECT_EQ(enabled(), (std::vector<bool>{true, true, true, true, false, false}));

    // Hidden lights are not reached; a fully transparent one is, since its parent's collection reaches it.
    lights[0]->properties.active = false;
    lights[1]->properties.active = false;
    lights[4]->transform.SetLocalColour({1, 1, 1, 0});
    RenderFrame();
    // With l0 and l1 inactive, l4 takes a freed index although its colour's alpha is 0.
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false, true, true, true, false}));
    group->properties.active = true;
    // Activating the group lets the grouped light take the fourth index.
    RenderFrame();
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false, true, true, true, true}));

    // Deleting a light object takes its record out of the list.
    const size_t before = scene->sceneLights.size();
    // The record leaves scene->sceneLights at the delete itself, with no frame in between.
    delete lights[4];
    EXPECT_EQ(scene->sceneLights.size(), before - 1);
}

TEST_F(LightTest, LightFollowsTheWorldMatrixAndTakesDiffuseAsThreeFloats) {
    auto* light = new cGameSceneLight("l", &scene->root);
    // The record is held by reference, so each check reads its current state; before any frame it
    // is a point light at x = 512, z = -600 with a range of 1000.
    const D3DLIGHT9& record = light->light->GetRecord();
    EXPECT_EQ(record.Type, D3DLIGHT_POINT);
    EXPECT_EQ(record.Position.x, 512.0f);
    EXPECT_EQ(record.Position.z, -600.0f);
    EXPECT_EQ(record.Range, 1000.0f);
    struct Case {
        const char* text;
        float r, g, b;
    } cases[] = {{"0.5 0.5 0.5", 0.5f, 0.5f, 0.5f}, {"0.7", 0.7f, 0.0f, 0.0f}, {"", 0.0f, 0.0f, 0.0f}};
    for (const Case& c : cases) {
        light->properties.map.SetText("diffuse", c.text);
        EXPECT_FLOAT_EQ(record.Diffuse.r, c.r) << c.text;
        EXPECT_FLOAT_EQ(record.Diffuse.g, c.g) << c.text;
        EXPECT_FLOAT_EQ(record.Diffuse.b, c.b) << c.text;
        EXPECT_FLOAT_EQ(record.Diffuse.a, 1.0f) << c.text;
    }
    cMatrix placement;
    placement.InitTranslation({10, 20, 30});
    light->transform.SetLocalMatrix(placement);
    // After a frame the position is the world translation set above.
    RenderFrame();
    EXPECT_EQ(record.Position.x, 10.0f);
    EXPECT_EQ(record.Position.z, 30.0f);
}

using WaterTest = SceneFrameTest;

TEST_F(WaterTest, FrameStepsThroughTheGrid) {
    cGameWater2d water("w", &scene->root);
    EXPECT_STREQ(water.GetTypeName(), "water2d");
    struct Case {
        float dt;
        float time, column, row;
    } cases[] = {
        // 60 frames, 8 a row, 2 s a cycle: at 1 s the frame is 30, row 3, column 6.
        {1.0f, 1.0f, 0.75f, 0.375f},
        {0.5f, 1.5f, 5.0f / 8.0f, 5.0f / 8.0f},
        {0.5f, 0.0f, 0.0f, 0.0f},
    };
    // Time adds up and wraps at 2 s: 1.0, then 1.5 (frame 45 of 60: row 5, column 5, offsets 5/8),
    // then 2.0 wraps to 0, the first cell; each cell is 1/8 of the texture, hence the 0.125 scale.
    for (const Case& c : cases) {
        water.Update(c.dt);
        EXPECT_FLOAT_EQ(water.time, c.time);
        const cMatrix m = water.FrameMatrix();
        EXPECT_FLOAT_EQ(m.m[0][0], 0.125f);
        EXPECT_FLOAT_EQ(m.m[1][1], 0.125f);
        EXPECT_FLOAT_EQ(m.m[2][0], c.column) << c.time;
        EXPECT_FLOAT_EQ(m.m[2][1], c.row) << c.time;
    }
    // Values from scene data that would divide by zero show the first cell.
    water.properties.map.SetText("frames_per_line", "0");
    water.properties.map.SetText("speed", "0");
    water.Update(0.5f);
    EXPECT_FLOAT_EQ(water.FrameMatrix().m[0][0], 1.0f);
    // Without a shader effect only the time moves.
    EXPECT_EQ(water.effect, nullptr);
}

TEST_F(WaterTest, GoldenWaterAtOneTime) {
    // The "default" and "water" effects are registered before the build; the water object names
    // the second as its shader.
    AddEffect("default");
    AddEffect("water");
    cGameObject* root = Build(R"(<water2d name="w" model="frame_scene.pool" shader="water" frames="4"
                                          frames_per_line="2" speed="2" local="300 0 0 0 250 0 0 0 1 512 384 0"/>)");
    ASSERT_NE(root, nullptr);
    auto* water = static_cast<cGameWater2d*>(root->node.FindChild("w"));
    // The first frame moves the clock by 1.5 s; the golden frame passes 0 s, so it shows the water
    // at that same time.
    RenderFrame(1.5f);
    ASSERT_NE(water->effect, nullptr);
    EXPECT_TRUE(water->bumpMatrix.IsValid());
    ExpectSceneGolden("scene_water2d", RenderFrame(0.0f));
}

// A 16-bit mono WAV of silence.
std::string Wav(uint32_t samples) {
    std::string out = "RIFF";
    auto le32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out += char(v >> (8 * i));
    };
    auto le16 = [&](uint16_t v) {
        out += char(v);
        out += char(v >> 8);
    };
    // The RIFF size counts the 36 header bytes after it plus 2 bytes a sample; the fmt chunk is 16
    // bytes: PCM (format 1), one channel, 8000 samples and 16000 bytes a second, 2-byte blocks of
    // 16 bits.
    le32(36 + samples * 2);
    out += "WAVEfmt ";
    le32(16);
    le16(1);
    le16(1);
    le32(8000);
    le32(16000);
    le16(2);
    le16(16);
    out += "data";
    le32(samples * 2);
    // The data chunk is samples * 2 zero bytes, so 800 samples last 0.1 s.
    out.append(samples * 2, '\0');
    return out;
}

class SoundControlTest : public SceneFrameTest {
protected:
    void SetUp() override {
        SceneFrameTest::SetUp();
        // The sound thread stays off for the whole test and is turned back on at the end of
        // TearDown.
        cSoundManager::SetThreadEnabled(false);
        // "clock_scene.tick": keys 0 to 20, one key value a second over a clip of 20 s.
        gscenetest::GSceneContent content;
        cGSceneSections& s = content.sections;
        cGSceneObjectClip tick;
        tick.name = content.Name("tick");
        for (int k = 0; k <= 20; ++k) {
            s.keyValues.push_back(float(k));
            s.vectors3.push_back({0, 0, 0});
        }
        tick.keys = {0, 21};
        tick.translations = {0, 21};
        s.objectClips = {tick};
        AddScene("clock_scene", content);
        RegisterSoundResources();
        // Both files hold 0.1 s of silence; the second name ends in a space to match the cue name
        // "snd ".
        cTempFolder::Put(sounds_ / "beep.wav", Wav(800));
        cTempFolder::Put(sounds_ / "snd .wav", Wav(800));
        cResourceManager::Instance()->AddSource(sounds_.Path().string());
    }
    void TearDown() override {
        // The channels go before the sound resources.
        cSoundPlayer::Instance()->ReleaseSounds();
        // This loop ends only because each delete drops the object from root's children; the
        // objects go before the base fixture's teardown.
        std::vector<cGameObject*>& children = scene->root.node.children;
        while (!children.empty())
            delete children.back();
        SceneFrameTest::TearDown();
        cSoundManager::SetThreadEnabled(true);
    }

    // The cue attributes are spliced into the sound_control tag, which plays the clock_scene.tick
    // motion as clip "tick" over keys 0 to 20 and 20 s; a failed build gives nullptr.
    cGameSoundControl* BuildControl(const std::string& cues) {
        cGameObject* root = Build("<sound_control name=\"s\" motion=\"clock_scene.tick\" " + cues +
                                  "><add_motion name=\"tick\" first=\"0\" last=\"20\" length=\"20\"/></sound_control>");
        return root ? static_cast<cGameSoundControl*>(root->node.FindChild("s")) : nullptr;
    }

    // The names of the sounds started since the last call.
    std::vector<std::string> Played() {
        // Channels from index seen_ on were started since the last call; seen_ then moves to the
        // end.
        std::vector<std::string> out;
        const std::vector<cSoundChannel*>& sounds = cSoundPlayer::Instance()->GetSounds();
        for (size_t i = seen_; i < sounds.size(); ++i)
            out.push_back(sounds[i]->GetResource()->GetName());
        seen_ = sounds.size();
        return out;
    }

    cTempFolder sounds_{"karvel_sounds_"};
    size_t seen_ = 0;
};

TEST_F(SoundControlTest, CueTextGivesTimeNameAndLoop) {
    struct Case {
        const char* text;
        float time;
        const char* name;
        bool loop;
    } cases[] = {
        {"12, snd , loop", 12.0f, "snd ", true}, {"12, beep", 12.0f, "beep", false},
        {"3.5,beep,loop ", 3.5f, "beep", true},  {"4, beep, looped", 4.0f, "beep", false},
        {"no comma", 0.0f, "", false},           {" 7 ,  beep  ", 7.0f, "beep", false},
    };
    // A second comma brings the loop flag, set only by "loop" (a trailing space allowed); text
    // without a comma gives time 0 and no name, and a sound is set exactly when the name is
    // non-empty.
    for (const Case& c : cases) {
        std::string name;
        const cGameSoundControl::cCue cue = cGameSoundControl::ParseCue(c.text, name);
        EXPECT_FLOAT_EQ(cue.time, c.time) << c.text;
        EXPECT_EQ(name, c.name) << c.text;
        EXPECT_EQ(cue.loop, c.loop) << c.text;
        EXPECT_EQ(bool(cue.sound), !name.empty()) << c.text;
    }
    // Reading stops at the first empty cue property.
    cGameSoundControl* control = BuildControl(R"(sound1="1, beep" sound3="2, beep")");
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->cues.size(), 1u);
}

TEST_F(SoundControlTest, CuesFireWhenTheClockPassesThem) {
    cGameSoundControl* control = BuildControl(R"(sound1="3, beep" sound2="5, snd , loop" sound3="1, beep")");
    ASSERT_NE(control, nullptr);
    ASSERT_EQ(control->cues.size(), 3u);
    control->animation.Play("tick");
    // The clock is the key before the current frame. The first update only notes it, already past the cue at 1.
    scene->Update(2.5f);
    EXPECT_FLOAT_EQ(control->lastTime, 2.0f);
    EXPECT_TRUE(Played().empty());
    struct Step {
        float dt;
        std::vector<std::string> played;
    } steps[] = {
        // A cue exactly at the current clock plays; one exactly at the previous clock does not.
        {1.0f, {"beep"}},
        {2.0f, {"snd "}},
        {0.5f, {}},
    };
    // The comma runs the update before Played collects. Traced: the clock goes 2 to 3 (beep at 3
    // plays), 3 to 5 (snd at 5 plays, beep at 3 does not) and 5 to 6 (nothing).
    for (const Step& step : steps)
        EXPECT_EQ((scene->Update(step.dt), Played()), step.played) << control->lastTime;
    // A jump back fires nothing until the clock passes a cue again.
    control->animation.Play("tick");
    scene->Update(0.0f);
    EXPECT_FLOAT_EQ(control->lastTime, 0.0f);
    // From 0 to 3 the cues at 1 and 3 both fire; the looping cue at 5 is not reached.
    scene->Update(3.5f);
    EXPECT_EQ(Played(), (std::vector<std::string>{"beep", "beep"}));
}

} // namespace
} // namespace scenetest
