// Mesh animators: morph blending, flip-book frames and skeletal tracks, driven
// by their time steps.
#include "MeshFixture.h"

#include "framework/MathUtils.h"
#include "graphics/directx/cDirectXVertexBuffer.h"
#include "graphics/mesh/cDeviceMeshInstance.h"
#include "graphics/mesh/cFlipbookAnimator.h"
#include "graphics/mesh/cMorphAnimator.h"
#include "graphics/mesh/cSkinAnimator.h"
#include "graphics/shader/cDirectXShaderEffect.h"
#include "resource_man/cResourceHandle.h"

#include <cmath>
#include <cstring>

namespace gscenetest {
namespace {

// Fades default to 0.3. With fadeIn 0.3, an Update of 0.15 gives a weight of 0.15 / 0.3 = 0.5, as
// ClipsOnOneLayerCrossFade checks.
cAnimationRequest Request(const std::string& clip, float fadeIn = 0.3f, float fadeOut = 0.3f) {
    cAnimationRequest request;
    request.clipName = clip;
    request.fadeIn = fadeIn;
    request.fadeOut = fadeOut;
    return request;
}

// The position of vertex v as the instance draws it.
cVector3 Position(cMeshInstance& instance, uint32_t v) {
    // Reads the first 12 bytes (x, y, z) of vertex v at the buffer's own stride. UnlockVertices is
    // called whether or not the lock gave bits.
    const uint8_t* bits = instance.LockVertices();
    cVector3 p;
    if (bits)
        std::memcpy(&p, bits + size_t(v) * size_t(instance.GetVertexBuffer()->GetStride()), 12);
    instance.UnlockVertices();
    return p;
}

// Texture coordinates of a plain vertex of the instance.
float U(cMeshInstance& instance, uint32_t v) {
    // Steps by sizeof(PlainVertex), so it only fits instances whose vertices use that layout. If
    // the lock fails it returns 0.
    const uint8_t* bits = instance.LockVertices();
    float u = 0.0f;
    if (bits)
        std::memcpy(&u, bits + size_t(v) * sizeof(PlainVertex) + offsetof(PlainVertex, u), 4);
    instance.UnlockVertices();
    return u;
}

// Per-component tolerance of 1e-4, enough for float error from blending and rotation.
void ExpectNear(const cVector3& expected, const cVector3& actual) {
    EXPECT_NEAR(expected.x, actual.x, 1e-4f);
    EXPECT_NEAR(expected.y, actual.y, 1e-4f);
    EXPECT_NEAR(expected.z, actual.z, 1e-4f);
}

using MorphTest = MeshTest;

TEST_F(MorphTest, BlendsBetweenKeysAndLoops) {
    cDeviceMeshInstance mesh("test_scene.morph");
    auto* morph = dynamic_cast<cMorphAnimator*>(mesh.GetAnimator());
    ASSERT_TRUE(morph);
    ASSERT_TRUE(mesh.GetOwnVertices());
    EXPECT_EQ(mesh.GetOwnVertices(), mesh.GetVertexBuffer());
    EXPECT_EQ(0u, mesh.GetFirstVertex());
    EXPECT_EQ(cMeshInstance::kChangedAll, mesh.GetChangedChannels());

    // Playing narrows the changed channels from kChangedAll to positions and texture coordinates.
    ASSERT_TRUE(morph->Play(0, Request("grow")));
    EXPECT_TRUE(morph->GetPlaying());
    EXPECT_TRUE(morph->IsLooped());
    EXPECT_EQ(2.0f, morph->GetCurrentLength());
    EXPECT_EQ(cMeshInstance::kChangedPositions | cMeshInstance::kChangedTexCoords, mesh.GetChangedChannels());
    // Apply writes the current pose into the instance's own vertices; Position only reads what was
    // last applied.
    morph->Apply(nullptr);
    ExpectNear({-0.5f, 0.5f, 0}, Position(mesh, 0));

    // Half way: positions and texture coordinates half between the keys.
    morph->Update(1.0f);
    EXPECT_FLOAT_EQ(0.5f, morph->GetBlend());
    morph->Apply(nullptr);
    ExpectNear({-0.75f, 0.75f, 0}, Position(mesh, 0));
    ExpectNear({0.75f, -0.75f, 0}, Position(mesh, 2));
    EXPECT_FLOAT_EQ(1.5f, U(mesh, 1));

    // Past the end the clip wraps around.
    morph->Update(1.5f);
    EXPECT_TRUE(morph->GetPlaying());
    EXPECT_FLOAT_EQ(0.5f, morph->GetTime());
    EXPECT_FLOAT_EQ(0.25f, morph->GetBlend());

    // The clip already playing and looping is not restarted.
    EXPECT_FALSE(morph->Play(0, Request("grow")));
    EXPECT_FLOAT_EQ(0.5f, morph->GetTime());
    EXPECT_FALSE(morph->Play(0, Request("missing")));
}

TEST_F(MorphTest, StopsAtTheEndWithoutLoopAndObeysLengthsAndSteps) {
    GSceneContent stepped = BuildTestScene();
    // The step flag goes on clip 0 of a copy of the scene, registered as "stepped", so
    // "test_scene" stays unchanged.
    stepped.sections.meshClips[0].flags |= kGSceneClipStep;
    AddScene("stepped", stepped);

    cDeviceMeshInstance mesh("test_scene.morph");
    cMeshAnimator* morph = mesh.GetAnimator();
    // Loop and length are set before Play, which takes them up for the clip.
    morph->SetClipLoop("grow", false);
    morph->SetClipLength("grow", 4.0f);
    ASSERT_TRUE(morph->Play(0, Request("grow")));
    EXPECT_FALSE(morph->IsLooped());
    EXPECT_EQ(4.0f, morph->GetCurrentLength());
    // Five seconds on a 4-second clip without loop clamps the time at 4 and stops on the last key.
    morph->Update(5.0f);
    EXPECT_FALSE(morph->GetPlaying());
    EXPECT_EQ(4.0f, morph->GetTime());
    morph->Apply(nullptr);
    ExpectNear({-1, 1, 0}, Position(mesh, 0));
    // Resuming a clip with keys plays again; stopping stops.
    morph->Resume(0);
    EXPECT_TRUE(morph->GetPlaying());
    morph->Stop(0);
    EXPECT_FALSE(morph->GetPlaying());

    // With the step flag only whole keys show.
    cDeviceMeshInstance step("stepped.morph");
    auto* steps = static_cast<cMorphAnimator*>(step.GetAnimator());
    ASSERT_TRUE(steps->Play(0, Request("grow")));
    // Times just before and just after 1.0 give blends of exactly 0 and 1, never a fraction
    // between.
    steps->SetTime(0.8f);
    EXPECT_EQ(0.0f, steps->GetBlend());
    steps->SetTime(1.2f);
    EXPECT_EQ(1.0f, steps->GetBlend());
}

// What a device reset does to a buffer that lives in the default pool: new storage, contents lost.
void LoseContents(cDirectXVertexBuffer* buffer) {
    buffer->OnLostDevice();
    buffer->OnResetDevice();
    ASSERT_TRUE(buffer->IsContentsLost());
}

TEST_F(MorphTest, AStoppedMorphWritesItsPoseOnceAfterLostContents) {
    cDeviceMeshInstance mesh("test_scene.morph");
    cMeshAnimator* morph = mesh.GetAnimator();
    ASSERT_TRUE(morph->Play(0, Request("grow")));
    morph->Update(1.0f);
    morph->Stop(0);
    morph->Apply(nullptr);
    LoseContents(mesh.GetOwnVertices());
    // After the reset the stored pose is gone, and vertex 0 reads as zero.
    ExpectNear({0, 0, 0}, Position(mesh, 0));

    // The stopped morph rewrites its pose at time 1.0, which clears the lost flag.
    AdvanceAttachedAnimation(&mesh, 0.5f);
    EXPECT_FALSE(mesh.GetOwnVertices()->IsContentsLost());
    EXPECT_EQ(1.0f, morph->GetTime()) << "the pose is rewritten, not advanced";
    morph->Apply(nullptr);
    ExpectNear({-0.75f, 0.75f, 0}, Position(mesh, 0));

    // With the flag cleared a stopped morph is left alone: nothing is written again.
    uint8_t* bits = mesh.GetOwnVertices()->Lock(0, 1);
    ASSERT_TRUE(bits);
    const cVector3 marker{7, 8, 9};
    std::memcpy(bits, &marker, sizeof(marker));
    mesh.GetOwnVertices()->Unlock();
    AdvanceAttachedAnimation(&mesh, 0.5f);
    morph->Apply(nullptr);
    ExpectNear(marker, Position(mesh, 0));
}

using FlipbookTest = MeshTest;

TEST_F(FlipbookTest, StepsThroughTheGridForwardsAndBackwards) {
    cDeviceMeshInstance mesh("test_scene.flip");
    auto* flip = dynamic_cast<cFlipbookAnimator*>(mesh.GetAnimator());
    ASSERT_TRUE(flip);
    EXPECT_TRUE(flip->IsTextureAnimation());
    EXPECT_FALSE(flip->WritesVertices());
    EXPECT_EQ(nullptr, mesh.GetOwnVertices());

    ASSERT_TRUE(flip->Play(0, Request("cycle")));
    EXPECT_FALSE(flip->IsLooped());
    // On the 2 × 2 grid, frame 2 is column 2 % 2 = 0 and row 2 / 2 = 1, so the texture offset is
    // (0, 0.5) with cells of half the texture.
    flip->SetTime(0.5f); // key 1.5: frame 2, the first cell of the second row
    EXPECT_EQ(2, flip->GetFrame());
    const cVector3 offset = mesh.GetParts()[0].GetTextureOffset();
    EXPECT_FLOAT_EQ(0.0f, offset.x);
    EXPECT_FLOAT_EQ(0.5f, offset.y);
    EXPECT_NE(0, mesh.GetChangedChannels() & cMeshInstance::kChangedTexCoords);

    flip->Update(2.0f); // past the end without loop: the last frame
    EXPECT_FALSE(flip->GetPlaying());
    EXPECT_EQ(3, flip->GetFrame());

    // A playing clip is restarted by playing it again.
    ASSERT_TRUE(flip->Play(0, Request("cycle")));
    flip->Update(0.25f);
    ASSERT_TRUE(flip->Play(0, Request("cycle")));
    EXPECT_EQ(0.0f, flip->GetTime());

    // Backwards without loop: stops at time 0 on the frame of the first key.
    flip->SetTime(0.5f);
    flip->SetForward(false);
    // Going backwards from 0.5 by 0.7 would pass 0, so the time clamps at 0 and the clip stops.
    flip->Update(0.7f);
    EXPECT_FALSE(flip->GetPlaying());
    EXPECT_EQ(0.0f, flip->GetTime());
    EXPECT_EQ(0, flip->GetFrame());

    // Backwards with loop: wraps to the end.
    flip->SetClipLoop("cycle", true);
    // Play resets the time to 0, so stepping back 0.25 wraps to 0.75.
    ASSERT_TRUE(flip->Play(0, Request("cycle")));
    flip->SetForward(false);
    flip->Update(0.25f);
    EXPECT_TRUE(flip->GetPlaying());
    EXPECT_FLOAT_EQ(0.75f, flip->GetTime());
    EXPECT_EQ(2, flip->GetFrame()); // key 2.25
}

TEST_F(FlipbookTest, FramesPastTheGridShowTheLastOne) {
    GSceneContent content = BuildTestScene();
    // The later last key on clip 1 drives frames past the four cells; the frame is held at cell 3.
    content.sections.meshClips[1].lastKey = 9.0f;
    AddScene("long", content);
    cDeviceMeshInstance mesh("long.flip");
    cMeshAnimator* flip = mesh.GetAnimator();
    ASSERT_TRUE(flip->Play(0, Request("cycle")));
    flip->Update(0.9f);
    EXPECT_EQ(3, static_cast<cFlipbookAnimator*>(flip)->GetFrame());
}

using SkinTest = MeshTest;

TEST_F(SkinTest, PosesTheBonesAndSkinsOnTheCpu) {
    cDeviceMeshInstance mesh("test_scene.skin");
    auto* skin = dynamic_cast<cSkinAnimator*>(mesh.GetAnimator());
    ASSERT_TRUE(skin);
    EXPECT_TRUE(skin->WritesVertices());
    EXPECT_TRUE(skin->IsLooped());
    ASSERT_TRUE(mesh.GetOwnVertices());

    // A fadeIn of 0 gives the track its full weight at once, so the pose shows exactly the clip's
    // key.
    ASSERT_TRUE(skin->Play(0, Request("bend", 0.0f)));
    EXPECT_TRUE(skin->IsPlaying(0));
    EXPECT_FALSE(skin->IsPlaying(1));
    EXPECT_EQ(1.0f, skin->GetLength(0)); // no clip length set: one second
    skin->Update(0.5f);                  // key 0.5: the upper bone turned 45 degrees
    EXPECT_TRUE(skin->IsCpuSkinning());
    EXPECT_EQ(cMeshInstance::kChangedPositions, mesh.GetChangedChannels());
    skin->Apply(nullptr);

    // c and s are the cosine and sine of π/4, the 45-degree turn of the upper bone.
    const float c = std::cos(0.25f * 3.14159265f), s = std::sin(0.25f * 3.14159265f);
    auto turned = [&](float x, float y) { return cVector3{x * c - y * s, x * s + y * c, 0.0f}; };
    ExpectNear({-0.25f, -1, 0}, Position(mesh, 0));   // root bone only: still
    ExpectNear(turned(-0.25f, 1), Position(mesh, 4)); // upper bone only: turned
    // Vertex 2 is weighted half to each bone: half of the turned point plus half of (-0.25, 0, 0),
    // which is the unturned root bone's share.
    const cVector3 half = turned(-0.25f, 0) * 0.5f + cVector3{-0.125f, 0, 0};
    ExpectNear(half, Position(mesh, 2));         // half and half
    ExpectNear({0, 0.5f, 0}, Position(mesh, 6)); // no influence: untouched
    cVector3 moved;
    ExpectNear(turned(0, 1), TransformPoint(moved, {0, 1, 0}, skin->GetNodeMatrix("bone_upper")));
    // An unknown node name leaves the point unchanged.
    ExpectNear({0, 1, 0}, TransformPoint(moved, {0, 1, 0}, skin->GetNodeMatrix("nothing")));
}

TEST_F(SkinTest, ClipsOnOneLayerCrossFade) {
    cDeviceMeshInstance mesh("test_scene.skin");
    auto* skin = static_cast<cSkinAnimator*>(mesh.GetAnimator());
    ASSERT_TRUE(skin->Play(0, Request("bend")));
    skin->Update(0.15f);
    ASSERT_EQ(1u, skin->GetActiveTracks().size());
    EXPECT_FLOAT_EQ(0.5f, skin->GetActiveTracks()[0]->GetWeight());
    skin->Update(0.15f);
    EXPECT_FLOAT_EQ(1.0f, skin->GetActiveTracks()[0]->GetWeight());
    EXPECT_EQ(cSkinTrack::kFull, skin->GetActiveTracks()[0]->GetState());

    // Playing "back" on the same layer starts fading "bend" out. After 0.15 of the 0.3 fade, each
    // has weight 0.5.
    ASSERT_TRUE(skin->Play(0, Request("back")));
    skin->Update(0.15f);
    ASSERT_EQ(2u, skin->GetActiveTracks().size());
    const cSkinTrack* bend = skin->GetActiveTracks()[0];
    const cSkinTrack* back = skin->GetActiveTracks()[1];
    EXPECT_EQ(cSkinTrack::kFadingOut, bend->GetState());
    EXPECT_FLOAT_EQ(0.5f, bend->GetWeight());
    EXPECT_FLOAT_EQ(0.5f, back->GetWeight());
    // "bend" is still fading out: playing it again does nothing.
    EXPECT_FALSE(skin->Play(0, Request("bend")));
    // Another 0.15 finishes the fade-out, and the "bend" track is removed. Only then does Play
    // take "bend" again.
    skin->Update(0.15f);
    ASSERT_EQ(1u, skin->GetActiveTracks().size());
    EXPECT_EQ(back, skin->GetActiveTracks()[0]);
    EXPECT_TRUE(skin->Play(0, Request("bend")));

    // Stopping fades out; once the last track has finished nothing plays.
    skin->Stop(0);
    // The stop fade of 0.3 ends all tracks, and the layer's length reads 0.
    skin->Update(0.3f);
    EXPECT_FALSE(skin->GetPlaying());
    EXPECT_FALSE(skin->IsPlaying(0));
    EXPECT_EQ(0.0f, skin->GetLength(0));
    EXPECT_FALSE(skin->Play(0, Request("missing")));
}

TEST_F(SkinTest, OneKeyClipsHoldAndLengthsComeFromTheClipLengths) {
    cDeviceMeshInstance mesh("test_scene.skin");
    auto* skin = static_cast<cSkinAnimator*>(mesh.GetAnimator());
    // "hold" has a single key turning the upper bone 90 degrees, mapping (0, 1) to (-1, 0). The
    // times 0.1, 1.8 and 4.8, the last past the length of 4, all keep that pose.
    skin->SetClipLength("hold", 4.0f);
    ASSERT_TRUE(skin->Play(0, Request("hold", 0.0f)));
    EXPECT_EQ(4.0f, skin->GetLength(0));
    cVector3 moved;
    for (float dt : {0.1f, 1.7f, 3.0f}) {
        skin->Update(dt);
        ExpectNear({-1, 0, 0}, TransformPoint(moved, {0, 1, 0}, skin->GetNodeMatrix("bone_upper")));
    }
}

TEST_F(SkinTest, CopiesSkinIntoTheirOwnVertices) {
    cDeviceMeshInstance mesh("test_scene.skin");
    ASSERT_TRUE(mesh.GetAnimator()->Play(0, Request("bend", 0.0f)));
    mesh.GetAnimator()->Update(0.5f);
    mesh.GetAnimator()->Apply(nullptr);

    // The copy gets its own animator with no tracks and its own vertex buffer, but starts from the
    // source's palette.
    cDeviceMeshInstance copy(mesh);
    auto* skin = dynamic_cast<cSkinAnimator*>(copy.GetAnimator());
    ASSERT_TRUE(skin);
    EXPECT_NE(mesh.GetAnimator(), copy.GetAnimator());
    EXPECT_TRUE(skin->GetActiveTracks().empty());
    ASSERT_TRUE(copy.GetOwnVertices());
    EXPECT_NE(mesh.GetOwnVertices(), copy.GetOwnVertices());
    // The copy's palette starts from the source's; its vertices from the mesh's.
    cVector3 moved;
    const float h = std::sqrt(0.5f);
    // h = √0.5, so (0, 1) turned 45 degrees is (-h, h).
    ExpectNear({-h, h, 0}, TransformPoint(moved, {0, 1, 0}, skin->GetNodeMatrix("bone_upper")));
    ExpectNear({-0.25f, 1, 0}, Position(copy, 4));
    ASSERT_TRUE(skin->Play(0, Request("hold", 0.0f)));
    skin->Update(0.1f);
    skin->Apply(nullptr);
    // Turned 90 degrees, vertex 4 at (-0.25, 1) goes to (-1, -0.25).
    ExpectNear({-1, -0.25f, 0}, Position(copy, 4));
    // The source's vertex 4 keeps its 45-degree pose: x = -0.25c - s = -0.25h - h.
    EXPECT_NEAR(-0.25f * h - h, Position(mesh, 4).x,
                1e-4f); // the source keeps its pose
}

TEST_F(SkinTest, AnUpdateAfterLostContentsSkinsAgainAndClearsTheFlag) {
    cDeviceMeshInstance mesh("test_scene.skin");
    cMeshAnimator* skin = mesh.GetAnimator();
    ASSERT_TRUE(skin->Play(0, Request("bend", 0.0f)));
    skin->Update(0.5f);
    skin->Apply(nullptr);
    const cVector3 posed = Position(mesh, 4);
    LoseContents(mesh.GetOwnVertices());

    // A zero step is enough to skin again into the new storage; the pose stays the same.
    skin->Update(0.0f);
    EXPECT_FALSE(mesh.GetOwnVertices()->IsContentsLost());
    skin->Apply(nullptr);
    ExpectNear(posed, Position(mesh, 4));
}

TEST_F(SkinTest, HandsThePaletteToTheEffect) {
    AddEffect("skin");
    cDeviceMeshInstance mesh("test_scene.skin");
    cResourceHandle handle;
    handle.AssignEffect("skin");
    mesh.SetShader(handle);
    auto* skin = static_cast<cSkinAnimator*>(mesh.GetAnimator());
    ASSERT_TRUE(skin->Play(0, Request("bend", 0.0f)));
    skin->Update(0.5f);
    EXPECT_FALSE(skin->IsCpuSkinning());
    mesh.Draw(cColor{1, 1, 1, 1});
    // The instance now draws the scene's vertices; the effect holds the palette.
    EXPECT_EQ(mesh.GetSceneData()->GetVertexBuffer(1), mesh.GetVertexBuffer());
    cDirectXShaderEffect* effect = mesh.GetShaderEffect();
    const cEffectParameter bones = effect->GetParameter("g_Bones");
    ASSERT_TRUE(bones.IsValid());
    float values[32] = {};
    // 32 floats hold the first two 4 × 4 matrices, so palette entry 1 is at floats 16 to 31, row
    // by row.
    ASSERT_EQ(D3D_OK, bones.effect->GetFloatArray(bones.handle, values, 32));
    const cMatrix& upper = skin->GetPalette()[1];
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(upper.m[i / 4][i % 4], values[16 + i]) << i;
}

TEST_F(SkinTest, AttachedAnimationAdvancesOnlyPlayingAnimators) {
    cDeviceMeshInstance mesh("test_scene.flip");
    AdvanceAttachedAnimation(&mesh, 0.5f); // nothing plays yet
    EXPECT_EQ(0.0f, mesh.GetAnimator()->GetTime());
    ASSERT_TRUE(mesh.GetAnimator()->Play(0, Request("cycle")));
    AdvanceAttachedAnimation(&mesh, 0.5f);
    EXPECT_EQ(0.5f, mesh.GetAnimator()->GetTime());
    cDeviceMeshInstance plain("test_scene.quad");
    // An instance without an animator and a null instance are both passed in; the test expects
    // neither call to fail.
    AdvanceAttachedAnimation(&plain, 0.5f);
    AdvanceAttachedAnimation(nullptr, 0.5f);
}

} // namespace
} // namespace gscenetest
