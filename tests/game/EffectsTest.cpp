// Effect descriptions, preload lists, light objects and area sparkles on the demo data.
#include "LocationServicesFixture.h"

#include "particles/cParticleEmitter.h"
#include "particles/cParticleSystem.h"
#include "platform/Random.h"
#include "resource_man/cResourceHandle.h"
#include "scene/core/GameObjectUtils.h"
#include "sources/framework/cActiveAreaStars.h"
#include "sources/framework/cEffectsDesc.h"
#include "sources/framework/cEmitterList.h"
#include "sources/framework/cLightObject.h"

using namespace gametest;

namespace {

// Fixture for the effect tests: it builds on the location services fixture, lets "<light>" markup
// build cLightObject and fixes the random seed so that timings and golden frames come out the same
// on every run.
class EffectsTest : public LocationServicesTest {
protected:
    void SetUp() override {
        LocationServicesTest::SetUp();
        // Registered before any Build call, so the "<light>" elements in LightTest's markup become
        // cLightObject, which LightTest then casts them to.
        scene->factory.Register("light", cObjectFactory::Create<cLightObject>);
        // With a fixed seed the random sparkle delays in StarsTest (first play between 0 and 2.5
        // s) are the same on every run, so their bounds and golden frames repeat.
        plat::SeedRand(2024);
    }
    void TearDown() override {
        // Cleared before the base TearDown, so the next test does not start with a current light
        // left over from this test's scene.
        currentLight = nullptr;
        LocationServicesTest::TearDown();
    }
    // Does a substring search over every captured log line and returns true on the first match; an
    // empty log gives false.
    bool LogHas(const std::string& text) const {
        for (const std::string& line : log)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
};

TEST_F(EffectsTest, DemoFlyEffectSpawnsWhereAsked) {
    // Even when built with a null argument, the table already holds the demo data's "fly_effect",
    // so this test reads the demo descriptions as they load.
    cEffectsDesc effects(nullptr);
    ASSERT_EQ(effects.effects.count("fly_effect"), 1u);
    // Spawn puts the given x, y and z into the translation row (m[3][0..2]) and keeps the identity
    // rotation; period and remaining both start at 0.8.
    std::unique_ptr<cParticleEmitter> emitter = effects.Spawn("fly_effect", 100.0f, 200.0f, 5.0f);
    ASSERT_NE(emitter, nullptr);
    EXPECT_TRUE(emitter->playing);
    EXPECT_FLOAT_EQ(emitter->period, 0.8f);
    EXPECT_FLOAT_EQ(emitter->remaining, 0.8f);
    EXPECT_FLOAT_EQ(emitter->transform.m[3][0], 100.0f);
    EXPECT_FLOAT_EQ(emitter->transform.m[3][1], 200.0f);
    EXPECT_FLOAT_EQ(emitter->transform.m[3][2], 5.0f);
    EXPECT_FLOAT_EQ(emitter->transform.m[0][0], 1.0f);
    // An unknown name gives no emitter rather than a default one.
    EXPECT_EQ(effects.Spawn("no_such_effect", 0, 0, 0), nullptr);
}

// Shows how Read merges descriptions: a later entry of the same name replaces the earlier one
// whole, a missing length becomes 1, a missing matrix becomes the identity, elements other than
// "effect" are skipped, and an entry whose particle set does not exist is still stored.
TEST_F(EffectsTest, DefaultsLaterNamesShortMatricesAndMissingParticles) {
    auto xml = scenetest::ParseXml("<effects_desc>"
                                   "<effect name=\"a\" particles=\"fly_sparks\" length=\"3\" matrix=\"2 0 0 0 2 0 0 0 "
                                   "2 7 8 9\"/>"
                                   "<effect name=\"plain\" particles=\"fly_sparks\"/>"
                                   "<other name=\"skipped\" particles=\"fly_sparks\"/>"
                                   "<effect name=\"a\" particles=\"fly_sparks\" matrix=\"3 0 0 0 3\"/>"
                                   "<effect name=\"lost\" particles=\"no_such_particles\"/>"
                                   "</effects_desc>");
    cEffectsDesc effects(nullptr);
    // Cleared so that only this XML's entries are counted: three remain ("a", "plain", "lost"),
    // because "skipped" is not an "effect" element and the second "a" takes the first one's place.
    effects.effects.clear();
    effects.Read(xml->GetRoot());
    EXPECT_EQ(effects.effects.size(), 3u);
    const EffectDesc& plain = effects.effects["plain"];
    EXPECT_FLOAT_EQ(plain.length, 1.0f);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_FLOAT_EQ(plain.transform.m[r][c], r == c ? 1.0f : 0.0f);
    // The later "a" wins: its own length default and a short matrix completed from the identity, with a warning.
    const EffectDesc& a = effects.effects["a"];
    // The result is 1, not the first "a"'s 3: the replacement is not merged field by field with
    // the earlier entry.
    EXPECT_FLOAT_EQ(a.length, 1.0f);
    // The matrix values run row by row through the 3×3 part and then the translation. "3 0 0 0 3"
    // fills m[0][0..2] and m[1][0..1], so m[2][2] keeps the identity's 1 and the translation stays
    // 0.
    EXPECT_FLOAT_EQ(a.transform.m[0][0], 3.0f);
    EXPECT_FLOAT_EQ(a.transform.m[1][1], 3.0f);
    EXPECT_FLOAT_EQ(a.transform.m[2][2], 1.0f);
    EXPECT_FLOAT_EQ(a.transform.m[3][0], 0.0f);
    EXPECT_TRUE(LogHas("fewer than twelve"));
    // "lost" is in the table yet spawns nothing because its particles are missing; "skipped" was
    // never stored.
    EXPECT_EQ(effects.Spawn("lost", 0, 0, 0), nullptr);
    EXPECT_EQ(effects.Spawn("skipped", 0, 0, 0), nullptr);
}

TEST_F(EffectsTest, EmitterListKeepsHiddenObjects) {
    cEmitterList list;
    cResourceHandle none;
    // Empty handles add nothing to the list, as the emptiness check just below confirms.
    list.Add(none);
    list.AddEmitter(none);
    EXPECT_TRUE(list.objects.empty());
    cResourceHandle star;
    // A scene handle is added as an instance of that scene (holding a "star" child), while an
    // emitter handle is wrapped in an object named "emitter"; only one of the two calls leaves an
    // entry in resources.
    star.AssignScene("active_area_star");
    cResourceHandle trail;
    trail.AssignEmitter("i_spy_trail");
    ASSERT_TRUE(star && trail);
    list.Add(star);
    list.AddEmitter(trail);
    ASSERT_EQ(list.objects.size(), 2u);
    EXPECT_EQ(list.resources.size(), 1u);
    // Objects in the list start inactive, so the list keeps them without drawing them.
    EXPECT_FALSE(list.objects[0]->IsActive());
    EXPECT_NE(list.objects[0]->node.FindChild("star"), nullptr);
    EXPECT_EQ(list.objects[1]->name, "emitter");
    EXPECT_FALSE(list.objects[1]->IsActive());
    EXPECT_STREQ(list.objects[1]->GetTypeName(), "emitter");
}

class LightTest : public EffectsTest {
protected:
    // Two lamps over overlapping boxes: "near" in front (z -10) reaching from x 300 to 500, "far" behind from 400
    // to 600.
    void SetUp() override {
        EffectsTest::SetUp();
        // Each "local" attribute holds twelve numbers, the 3×3 part and then the translation.
        // lamp_near sits at (400, 300, -10) and lamp_far at (500, 300, 0), both scaled 0.476 in x,
        // and each light sits 1 unit in front of its lamp.
        cGameObject* room = Build("<geometry name=\"lamp_near\" model=\"ui.window_profile_small\" "
                                  "local=\"0.476 0 0 0 1 0 0 0 1 400 300 -10\">"
                                  "<light name=\"light\" emitter=\"lamp_glow\" local=\"1 0 0 0 1 0 0 0 1 0 0 -1\"/>"
                                  "</geometry>"
                                  "<geometry name=\"lamp_far\" model=\"ui.window_profile_small\" "
                                  "local=\"0.476 0 0 0 1 0 0 0 1 500 300 0\">"
                                  "<light name=\"light\" emitter=\"lamp_glow\" local=\"1 0 0 0 1 0 0 0 1 0 0 -1\"/>"
                                  "</geometry>");
        // Hung under the default camera so that its update, draw and input walk reach the lamps.
        room->node.SetParent(scene->GetDefaultCamera(), false);
        nearLight = static_cast<cLightObject*>(room->node.FindByPath("lamp_near/light"));
        farLight = static_cast<cLightObject*>(room->node.FindByPath("lamp_far/light"));
        ASSERT_NE(nearLight, nullptr);
        ASSERT_NE(farLight, nullptr);
        scene->Update(0.0f);
    }
    // Puts the mouse at the lamps' height (y 300) and runs one frame of 1/30 s, so the lights see
    // the new position.
    void HoverAt(float x) {
        MouseAt(x, 300.0f);
        Frame(1.0f / 30.0f);
    }
    cLightObject* nearLight = nullptr;
    cLightObject* farLight = nullptr;
};

TEST_F(LightTest, NearerWinsAndAFartherOneTakesOverOnlyAfterAMiss) {
    HoverAt(150.0f);
    EXPECT_EQ(currentLight, nullptr);
    HoverAt(450.0f);
    EXPECT_EQ(currentLight, nearLight);
    HoverAt(455.0f);
    EXPECT_EQ(currentLight, nearLight);
    // At 550 the mouse is over the far box only. The first frame there only lets the near light
    // go, and the far one becomes current on the next frame, which is why there are two hovers
    // before the check.
    HoverAt(550.0f);
    HoverAt(551.0f);
    EXPECT_EQ(currentLight, farLight);
    HoverAt(800.0f);
    EXPECT_EQ(currentLight, nullptr);
    // A light's cycle runs out after it stops shining; a deleted light is no longer current.
    HoverAt(350.0f);
    ASSERT_EQ(currentLight, nearLight);
    // Deleting the lamp deletes its light too, and currentLight is cleared at once, with no frame
    // run in between.
    delete nearLight->GetParent();
    EXPECT_EQ(currentLight, nullptr);
}

// A shining lamp switched off under the mouse: the input walk no longer reaches it, yet it lets go in the next
// frame and its glow runs out as when the mouse leaves.
TEST_F(LightTest, ASwitchedOffLampLetsGoAndItsGlowRunsOut) {
    cGameObject* lamp = nearLight->GetParent();
    struct Case {
        const char* what;
        bool* flag;
    };
    // Each case points at a live flag, so the loop can switch the same field off and then back on.
    const Case cases[] = {
        {"the light disabled", &nearLight->properties.enabled},
        {"its object disabled", &lamp->properties.enabled},
        {"its object hidden", &lamp->properties.active},
    };
    // The frame as drawn, and as drawn without the light.
    auto drawnWithoutLight = [&] {
        // Hiding only the light for one draw gives the reference picture; it is restored straight
        // away so the next real draw still includes the light.
        nearLight->properties.active = false;
        const plat::Image frame = Draw();
        nearLight->properties.active = true;
        return frame;
    };
    // Particles move only under a camera that has drawn.
    Draw();
    for (const Case& c : cases) {
        // Thirty frames of 1/30 s give one second of hovering, so the glow has built up before the
        // pictures are compared.
        for (int i = 0; i < 30; ++i)
            HoverAt(350.0f);
        ASSERT_EQ(currentLight, nearLight) << c.what;
        EXPECT_TRUE(Draw().pixels != drawnWithoutLight().pixels) << c.what << ": the glow shows";
        *c.flag = false;
        HoverAt(350.0f);
        EXPECT_EQ(currentLight, nullptr) << c.what;
        // 150 frames give five seconds with the lamp off, enough for the glow to run out
        // completely.
        for (int i = 0; i < 150; ++i)
            HoverAt(350.0f);
        EXPECT_TRUE(Draw().pixels == drawnWithoutLight().pixels) << c.what << ": the glow has run out";
        *c.flag = true;
        // Moving the mouse off both boxes, with the flag already restored, starts the next case
        // with no current light.
        HoverAt(800.0f);
    }
}

TEST_F(LightTest, LitLampGolden) {
    // Particles move only under a camera that has drawn.
    for (int i = 0; i < 31; ++i) {
        HoverAt(350.0f);
        Draw();
    }
    ASSERT_EQ(currentLight, nearLight);
    ExpectGolden("light_lamp_lit");
}

class StarsTest : public EffectsTest {
protected:
    // Makes a bare object under the default camera at translation (x, y, 0), which serves as the
    // area a sparkle is attached to.
    cGameObject* Area(const char* name, float x, float y) {
        auto* area = new cGameObject(name, scene->GetDefaultCamera());
        cMatrix place;
        place.InitTranslation({x, y, 0.0f});
        area->transform.SetLocalMatrix(place);
        return area;
    }
};

TEST_F(StarsTest, SparklesPlayFirstWithinTwoAndAHalfSecondsThenAfterEachEffect) {
    cActiveAreaStars stars;
    ASSERT_TRUE(stars.starScene);
    cGameObject* area = Area("area", 512.0f, 384.0f);
    // ShowStar keys its entry by the area's name. The star is a child of the area, scaled 1.1 in x
    // with z left at 1, and its first play is due at a random time between 0 and 2.5 s.
    stars.ShowStar(area);
    const AreaStar& entry = stars.stars["area"];
    ASSERT_NE(entry.star, nullptr);
    EXPECT_EQ(entry.star->GetParent(), area);
    EXPECT_FLOAT_EQ(entry.star->transform.localMatrix.m[0][0], 1.1f);
    EXPECT_FLOAT_EQ(entry.star->transform.localMatrix.m[2][2], 1.0f);
    EXPECT_GE(entry.nextTime, 0.0f);
    EXPECT_LE(entry.nextTime, 2.5f);
    const float first = entry.nextTime;
    float playedAt = -1.0f;
    // Up to 200 frames of 1/60 s (about 3.3 s, past the 2.5 s maximum). ShowStar is called each
    // frame, and the loop stops at the first frame in which the "effect" animation is playing.
    for (int i = 0; i < 200 && playedAt < 0.0f; ++i) {
        stars.Update(1.0f / 60.0f);
        scene->Update(1.0f / 60.0f);
        stars.ShowStar(area);
        if (IsAnimationPlaying(entry.star, "effect"))
            playedAt = stars.time;
    }
    // The play starts after the due time and less than three 1/60 s frames (0.05 s) past it.
    ASSERT_GT(playedAt, first);
    EXPECT_LT(playedAt, first + 0.05f);
    // The next play waits for this one (0.6 s) plus 1.5 to 2.2 s.
    EXPECT_GE(entry.nextTime - playedAt, 0.6f + 1.5f - 0.05f);
    EXPECT_LE(entry.nextTime - playedAt, 0.6f + 2.2f + 0.05f);
    // A sparkle deleted with its area is forgotten.
    delete area;
    // operator[] would insert a blank entry if the key had been erased, so this checks that the
    // star is gone, not that the entry remains.
    EXPECT_EQ(stars.stars["area"].star, nullptr);
}

TEST_F(StarsTest, SparkleGoldenMidEffect) {
    cActiveAreaStars stars;
    cGameObject* area = Area("area", 512.0f, 384.0f);
    stars.ShowStar(area);
    // Setting the due time to zero makes the 0.01 s update play the sparkle; 0.3 s of scene time
    // then lands halfway through its 0.6 s effect.
    stars.stars["area"].nextTime = 0.0f;
    stars.Update(0.01f);
    stars.ShowStar(area);
    scene->Update(0.3f);
    ExpectGolden("sparkle_mid_effect");
}

TEST_F(StarsTest, TimedEffectsPlayAndGo) {
    cActiveAreaStars stars;
    cGameObject* hint = Build("<geometry name=\"hint\" model=\"cursors.g_light\" motion=\"anim.std\">"
                              "<add_motion name=\"hint\" first=\"20\" last=\"30\" length=\"0.5\"/></geometry>");
    cGameObject* other = Build("<geometry name=\"other\"/>");
    // Records hold an object, a second field, a time and an animation name: "hint" plays its 0.5 s
    // motion, "other" waits 10 s, and the third record has no object.
    stars.timedEffects.push_back({hint, TimedEffect::kRemovedOnStateChange, 0.0f, "hint"});
    stars.timedEffects.push_back({other, 2, 10.0f, ""});
    stars.timedEffects.push_back({nullptr, 1, -1.0f, "hint"});
    stars.Update(0.1f);
    EXPECT_TRUE(IsAnimationPlaying(hint, "hint"));
    // The record without an object goes at its first look.
    EXPECT_EQ(stars.timedEffects.size(), 2u);
    for (int i = 0; i < 4; ++i) {
        scene->Update(0.1f);
        stars.Update(0.1f);
    }
    EXPECT_EQ(stars.timedEffects.size(), 2u);
    scene->Update(0.2f);
    stars.Update(0.1f);
    // After 0.6 s of scene time, past the motion's 0.5 s, the hint record is gone and its object
    // is marked for deletion, while "other" is still within its 10 s.
    EXPECT_EQ(stars.timedEffects.size(), 1u);
    EXPECT_TRUE(hint->deletePending);
    stars.timedEffects.push_back({nullptr, 1, 0.5f, ""});
    // RemoveTimedEffects drops the record without an object and keeps "other", whose second field
    // is 2.
    stars.RemoveTimedEffects();
    ASSERT_EQ(stars.timedEffects.size(), 1u);
    EXPECT_EQ(stars.timedEffects.front().object, other);
}

} // namespace
