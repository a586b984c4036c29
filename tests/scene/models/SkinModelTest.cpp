// A skinned mesh as a model sees it: its clips by name, and the "playing" report that whoever waits on the model
// reads (a clip runs through its length once; the skin keeps moving afterwards, but is then at rest to them).
#include "ModelFixture.h"

#include "graphics/mesh/cMeshAnimator.h"
#include "scene/objects/cGameGeometry.h"

namespace scenetest {
namespace {

using SkinModelTest = ModelTest;

TEST_F(SkinModelTest, AClipRunsItsLengthOnceAndStopsReachItByNameOrAll) {
    cGameObject owner("owner", &scene->root);
    auto* skin = new cGameGeometry("skin", &owner);
    skin->properties.map.SetText("model", "test_scene.skin");
    cObjectModelAnimation& models = owner.modelAnimation;
    ASSERT_NE(skin->meshModel.meshInstance.GetAnimator(), nullptr);

    // Each way of stopping, right after the play and before any frame.
    for (const bool byName : {true, false}) {
        models.Play("bend");
        EXPECT_TRUE(models.IsPlaying("bend")) << byName;
        EXPECT_EQ(skin->modelAnimation.GetCurrentName(), "bend") << byName;
        byName ? models.Stop("bend") : models.StopAll();
        EXPECT_FALSE(models.IsAnyPlaying()) << byName;
        // The fade-out ends before the next play, which would otherwise find the track still active.
        skin->meshModel.Update(1.0f);
    }

    // A clip of 1 s: playing for 1 s of frames, then at rest to the waiters while the skin goes on moving.
    models.Play("back");
    float t = 0.0f;
    for (; t < 3.0f && models.IsAnyPlaying(); t += 0.25f)
        skin->meshModel.Update(0.25f);
    EXPECT_FLOAT_EQ(t, 1.0f);
    EXPECT_TRUE(skin->meshModel.meshInstance.GetAnimator()->GetPlaying());
    EXPECT_FALSE(models.IsPlaying("back"));
}

} // namespace
} // namespace scenetest
