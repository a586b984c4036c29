// The animation player and the animation components: object clips of a "gscene" file played forward, reversed,
// looping and of length 0, the key window, the pose written to the object, and the requests over a subtree.
#include "SceneObjectFixture.h"
#include "cTempFolder.h"

#include "graphics/mesh/GSceneWriter.h"
#include "graphics/resource/cResourceGScene.h"
#include "resource_man/cResourceManager.h"
#include "scene/core/GameObjectUtils.h"
#include "scene/core/cAnimationPlayer.h"

#include <filesystem>
#include <fstream>

using namespace scenetest;
using namespace gscene;

namespace {

// Appends the items to the end of a shared section and returns the half-open index range they
// fill, so each clip points into pools that all clips share. For example, slide's three keys give
// {0, 3} in keyValues, and grow's two keys then give {3, 5}.
template <class T> cGSceneRange Append(std::vector<T>& section, const std::vector<T>& items) {
    const uint32_t first = uint32_t(section.size());
    section.insert(section.end(), items.begin(), items.end());
    return {first, uint32_t(section.size())};
}

// Object clips of "anim.gscene":
// "slide": keys 0, 5, 10; x moves 0, 5, 10; colour fades from white to (0.5, 0.5, 0.5, 0).
// "grow": keys 0, 1; scale keys (0, 0, 0) then (1, 1, 1), no translation.
// "tint": keys 0, 1; colours only.
GSceneContent AnimationScene() {
    GSceneContent c;
    cGSceneSections& s = c.sections;
    cGSceneObjectClip slide;
    slide.name = c.Name("slide");
    // The ranges depend on the order of appends. keyValues holds slide 0..3, grow 3..5 and tint
    // 5..7. vectors3 holds slide's translations 0..3 and grow's scales 3..5. vectors4 holds
    // slide's colours 0..3 and tint's colours 3..5.
    slide.keys = Append(s.keyValues, {0.0f, 5.0f, 10.0f});
    slide.translations = Append(s.vectors3, {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}});
    slide.colours = Append(s.vectors4, {{1, 1, 1, 1}, {0.75f, 0.75f, 0.75f, 0.5f}, {0.5f, 0.5f, 0.5f, 0}});
    cGSceneObjectClip grow;
    grow.name = c.Name("grow");
    grow.keys = Append(s.keyValues, {0.0f, 1.0f});
    grow.scales = Append(s.vectors3, {{0, 0, 0}, {1, 1, 1}});
    cGSceneObjectClip tint;
    tint.name = c.Name("tint");
    tint.keys = Append(s.keyValues, {0.0f, 1.0f});
    tint.colours = Append(s.vectors4, {{1, 0, 0, 1}, {0, 0, 1, 1}});
    // The clips are copied in only after all their ranges are filled, and this order decides which
    // clip is found for each name.
    s.objectClips = {slide, grow, tint};
    return c;
}

class AnimationPlayerTest : public SceneGraphTest {
protected:
    void SetUp() override {
        SceneGraphTest::SetUp();
        // The file goes under root_/data, and the manager is given the relative source "data", so
        // the two paths meet only when the current folder is root_.
        std::filesystem::create_directories(root_ / "data");
        const std::vector<uint8_t> bytes = WriteGScene(AnimationScene());
        // The stream is a temporary, so it is closed and its bytes are flushed at the end of this
        // statement, before any resource can read the file.
        std::ofstream(root_ / "data" / "anim.gscene", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        RegisterGSceneResources();
        cResourceManager::Instance()->AddSource("data");
    }
    void TearDown() override {
        // The singletons, the resource manager among them, are destroyed before the base teardown,
        // so the next test registers its loaders and sources again from nothing.
        cSingleton::DestroyAll();
        SceneGraphTest::TearDown();
    }

    // An object with the motion and the clips given as "add_motion" elements.
    cGameObject* Animated(const std::string& motion, const std::string& clips, const std::string& extra = "") {
        // Build creates a top object around the markup, and "o" is the one object under it. The
        // text in extra is pasted into the tag as more attributes.
        cGameObject* top = Build("<object name=\"o\" motion=\"" + motion + "\" " + extra + ">" + clips + "</object>");
        return top->node.FindChild("o");
    }
    // Reads the x translation from row 3 of the local matrix.
    static float X(cGameObject* object) { return object->transform.localMatrix.m[3][0]; }

    // Sources are named from the current folder.
    cTempFolder folder_{"karvel_anim_", true};
    // Members are initialised in declaration order, so folder_ must stay above root_, or Path()
    // would be called on an object that is not yet constructed.
    const std::filesystem::path root_ = folder_.Path();
};

// For a window from key 10 down to key 0 over length 2, the player's time starts at the length and
// counts down, while GetTime reports the time elapsed. At time t the key is 10 * t / 2, so time 2
// gives key 10, which is x 10.
TEST_F(AnimationPlayerTest, ReversedClipRunsItsTimeFromTheLengthDown) {
    cGameObject* object = Animated("anim.slide", R"(<add_motion name="back" first="10" last="0" length="2"/>)");
    cAnimationPlayer* player = object->animation.GetPlayer();
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(player->HasObjectClip());
    object->animation.Play("back");
    EXPECT_TRUE(player->reversed);
    EXPECT_FLOAT_EQ(player->time, 2.0f);
    EXPECT_FLOAT_EQ(object->animation.GetTime("back"), 0.0f);
    EXPECT_FLOAT_EQ(X(object), 10.0f);
    struct Step {
        float dt, reported, x;
        bool playing;
    } steps[] = {{0.5f, 0.5f, 7.5f, true}, {0.5f, 1.0f, 5.0f, true}, {1.0f, 2.0f, 0.0f, false}};
    for (const Step& step : steps) {
        scene->Update(step.dt);
        EXPECT_FLOAT_EQ(object->animation.GetTime("back"), step.reported);
        EXPECT_NEAR(X(object), step.x, 1e-4);
        EXPECT_EQ(player->playing, step.playing);
    }
    // Key 0 is slide's first colour, white, so alpha comes back to 1.
    EXPECT_NEAR(object->transform.localColour.a, 1.0f, 1e-5);
}

TEST_F(AnimationPlayerTest, LoopingDownPastZeroContinuesFromTheEnd) {
    cGameObject* object =
        Animated("anim.slide", R"(<add_motion name="back" first="10" last="0" length="2" loop="1"/>)");
    cAnimationPlayer* player = object->animation.GetPlayer();
    object->animation.Play("back");
    // The time 2 - 2.5 = -0.5 wraps to 1.5 instead of stopping, which is key 7.5.
    scene->Update(2.5f);
    EXPECT_FLOAT_EQ(player->time, 1.5f);
    EXPECT_TRUE(player->playing);
    EXPECT_NEAR(X(object), 7.5f, 1e-4);
    // Set to run the other way, a reversed clip's time runs up.
    object->animation.SetForward(false);
    // The time now runs up: 1.5 + 0.25 = 1.75, which is key 8.75.
    scene->Update(0.25f);
    EXPECT_FLOAT_EQ(player->time, 1.75f);
    EXPECT_NEAR(X(object), 8.75f, 1e-4);
}

TEST_F(AnimationPlayerTest, ForwardClipWithAWindowPosesAndFades) {
    // The window is keys 5 to 10 over length 1, so key = 5 + 5 * t.
    cGameObject* object = Animated("anim.slide", R"(<add_motion name="half" first="5" last="10" length="1"/>)");
    object->animation.Play("half");
    EXPECT_NEAR(X(object), 5.0f, 1e-4);
    scene->Update(0.5f);
    EXPECT_NEAR(X(object), 7.5f, 1e-4);
    // At t = 0.5 the key is 7.5, halfway between the alphas at keys 5 (0.5) and 10 (0), which
    // gives 0.25.
    EXPECT_NEAR(object->transform.worldColour.a, 0.25f, 1e-5);
    EXPECT_TRUE(IsAnimationPlaying(object, "half"));
    // Past the end, the time clamps to the length of 1, the pose stays at key 10 and the clip
    // stops.
    scene->Update(1.0f);
    EXPECT_NEAR(X(object), 10.0f, 1e-4);
    EXPECT_FALSE(IsAnimationPlaying(object, "half"));
    EXPECT_FLOAT_EQ(object->animation.GetOwnTime(), 1.0f);
}

TEST_F(AnimationPlayerTest, LoopingClipIsNotRestartedButAStoppedOneIs) {
    cGameObject* object = Animated("anim.slide", R"(<add_motion name="loop" first="0" last="10" length="2" loop="1"/>
                                                    <add_motion name="once" first="0" last="10" length="2"/>)");
    cAnimationPlayer* player = object->animation.GetPlayer();
    object->animation.Play("loop");
    scene->Update(0.5f);
    // Playing a looping clip that is already playing keeps its time at 0.5.
    object->animation.Play("loop");
    EXPECT_FLOAT_EQ(player->time, 0.5f);
    object->animation.Play("once");
    scene->Update(0.5f);
    // Playing the non-looping clip again puts its time back to 0, even though it is still playing
    // at 0.5 of 2.
    object->animation.Play("once");
    EXPECT_FLOAT_EQ(player->time, 0.0f);
    // Stopped, a looping clip is still current and looping.
    object->animation.Play("loop");
    object->animation.StopAll();
    EXPECT_TRUE(object->animation.IsLooping("loop"));
    EXPECT_FALSE(object->animation.IsPlaying("loop"));
    EXPECT_TRUE(object->animation.HasCurrentClip("loop"));
    object->animation.Resume("loop");
    EXPECT_TRUE(object->animation.IsPlaying("loop"));
}

TEST_F(AnimationPlayerTest, ZeroLengthClipShowsTheTopOfItsWindowAndStops) {
    cGameObject* object = Animated("anim.slide", R"(<add_motion name="snap" first="0" last="5" length="0"/>
                                                    <add_motion name="spin" first="0" last="5" length="0" loop="1"/>)");
    cAnimationPlayer* player = object->animation.GetPlayer();
    // With length 0 the clip is posed at once at its last key, 5.
    object->animation.Play("snap");
    EXPECT_NEAR(X(object), 5.0f, 1e-4);
    scene->Update(0.1f);
    EXPECT_FALSE(player->playing);
    EXPECT_NEAR(X(object), 5.0f, 1e-4);
    // A looping clip of length 0 seeks to time 0 instead of a modulo by zero.
    object->animation.Play("spin");
    object->animation.Seek("spin", 3.0f);
    EXPECT_FLOAT_EQ(player->time, 0.0f);
}

// The base local matrix has scale 2 and translation (7, 8, 9). Grow's scale key (0, 0, 0) adds
// nothing at time 0, and key (1, 1, 1) at time 1 gives 2 + 1 = 3. Grow has no translation keys, so
// the base translation stays.
TEST_F(AnimationPlayerTest, ScaleKeysAddToTheBaseAndMissingTranslationKeepsIt) {
    cGameObject* object = Animated("anim.grow", R"(<add_motion name="grow" first="0" last="1" length="1"/>)",
                                   R"(local="2 0 0 0 2 0 0 0 2 7 8 9")");
    object->animation.Play("grow");
    const cMatrix& local = object->transform.localMatrix;
    EXPECT_NEAR(local.m[0][0], 2.0f, 1e-5);
    EXPECT_NEAR(local.m[3][0], 7.0f, 1e-5);
    EXPECT_NEAR(local.m[3][2], 9.0f, 1e-5);
    scene->Update(1.0f);
    EXPECT_NEAR(local.m[1][1], 3.0f, 1e-5);
}

TEST_F(AnimationPlayerTest, ColourOnlyClipLeavesTheMatrix) {
    cGameObject* object = Animated("anim.tint", R"(<add_motion name="tint" first="0" last="1" length="1"/>)",
                                   R"(local="1 0 0 0 1 0 0 0 1 3 0 0")");
    object->transform.localMatrixChanged = false;
    object->animation.Play("tint");
    // At t = 0.5 tint is halfway from red (1, 0, 0) to blue (0, 0, 1), so both r and b are 0.5 and
    // the matrix keeps x = 3.
    scene->Update(0.5f);
    EXPECT_NEAR(object->transform.localColour.r, 0.5f, 1e-5);
    EXPECT_NEAR(object->transform.localColour.b, 0.5f, 1e-5);
    EXPECT_FLOAT_EQ(X(object), 3.0f);
}

TEST_F(AnimationPlayerTest, MissingSceneOrClipPlaysNothingButAnswersLengths) {
    // The motions cover an unknown scene, an unknown clip and a value with no clip part. In each
    // case the player exists but has no object clip, so Play does not start.
    for (const char* motion : {"missing.slide", "anim.missing", "anim"}) {
        cGameObject* object = Animated(motion, R"(<add_motion name="a" first="0" last="1" length="4"/>)");
        cAnimationPlayer* player = object->animation.GetPlayer();
        ASSERT_NE(player, nullptr) << motion;
        EXPECT_FALSE(player->HasObjectClip()) << motion;
        object->animation.Play("a");
        EXPECT_FALSE(player->playing) << motion;
        // Lengths come from the add_motion elements: 4 for "a", and 0 for a name that none of them
        // defines.
        EXPECT_FLOAT_EQ(object->animation.GetClipLength("a"), 4.0f);
        EXPECT_FLOAT_EQ(object->animation.GetClipLength("b"), 0.0f);
        // Deleting the top from Build removes this pass's tree before the next Build.
        delete object->node.parent;
    }
}

// The parent is invisible. PlayAnimation still reaches the child, but from the top IsPlaying does
// not look past the inactive parent. HasCurrentClip and GetClipLength still answer through it.
TEST_F(AnimationPlayerTest, RequestsReachInactiveChildrenButQueriesStopThere) {
    cGameObject* top = Build(R"(<object name="parent" visible="0">
        <object name="child" motion="anim.slide"><add_motion name="go" first="0" last="10" length="3"/></object>
        </object>)");
    cGameObject* parent = top->node.FindChild("parent");
    PlayAnimation(parent, "go");
    cGameObject* child = parent->node.FindChild("child");
    EXPECT_TRUE(child->animation.IsPlaying("go"));
    EXPECT_FALSE(top->animation.IsPlaying("go"));
    EXPECT_TRUE(top->animation.HasCurrentClip("go"));
    EXPECT_FLOAT_EQ(top->animation.GetClipLength("go"), 3.0f);
    SetAnimationToEnd(top, "go");
    // Going to the end puts the window's last key, 10, on the child.
    EXPECT_NEAR(X(child), 10.0f, 1e-4);
    EXPECT_FALSE(IsAnimationPlaying(nullptr, "go"));
}

class ModelAnimationTest : public SceneGraphTest {};

TEST_F(ModelAnimationTest, RequestsGoToModelsWhoseAnimationIsCurrent) {
    cGameObject* top = Build(R"(<modelled name="a"><modelled name="b"/></modelled>)");
    auto* a = static_cast<ModelObject*>(top->node.FindChild("a"));
    auto* b = static_cast<ModelObject*>(a->node.FindChild("b"));
    b->fake.current = "walk";
    b->fake.length = 4.0f;
    // Only a descendant's model knows the name: its length is the answer.
    EXPECT_FLOAT_EQ(top->modelAnimation.GetLength("walk"), 4.0f);
    top->modelAnimation.SetTime("walk", 1.0f);
    // The time is passed as a fraction of the length: 1 / 4 = 0.25. The position of a stays at -1
    // because its current animation is not "walk".
    EXPECT_FLOAT_EQ(b->fake.position, 0.25f);
    EXPECT_FLOAT_EQ(a->fake.position, -1.0f);
    // Length 0: the models whose current animation has the name go to the end.
    b->fake.length = 0.0f;
    top->modelAnimation.SetTime("walk", 1.0f);
    // With length 0 the fraction would divide by zero, so the model goes to the end, 1.
    EXPECT_FLOAT_EQ(b->fake.position, 1.0f);
    top->modelAnimation.Play("run");
    EXPECT_TRUE(top->modelAnimation.IsPlaying("run"));
    a->properties.active = false;
    // Once a is inactive, it and b below it no longer count as playing, yet a keeps "run" as its
    // current name.
    EXPECT_TRUE(top->modelAnimation.IsAnyPlaying() == false);
    EXPECT_EQ(a->modelAnimation.GetCurrentName(), "run");
}

} // namespace
