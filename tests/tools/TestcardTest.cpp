// The test card: the demo folder's generated pictures and meshes drawn through the graphics device on the game's
// screen camera (sprites from an atlas, a flip-book frame, a morph, a bent skin, a mesh posed by a key of the clip
// library "anim.std", a text in the main font) and compared with a golden frame.
#include "GoldenFrame.h"
#include "GraphicsFixture.h"

#include "ToolFiles.h"
#include "framework/XmlDocument.h"
#include "framework/cMemoryStream.h"
#include "graphics/cCamera.h"
#include "graphics/mesh/cDeviceMeshInstance.h"
#include "graphics/mesh/cGSceneData.h"
#include "graphics/mesh/cMeshAnimator.h"
#include "graphics/resource/cResourceGScene.h"
#include "graphics/resource/cResourceTexture.h"
#include "graphics/text/cGraphicsTextBase.h"
#include "graphics/text/cResourceFont.h"
#include "resource_man/cResourceHandle.h"
#include "resource_man/cResourceManager.h"

namespace {

const std::string kDemoDir = KARVEL_DEMO_DIR;

class TestcardTest : public gfxtest::GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        graphics_ = Create(Windowed(512, 384));
        RegisterTextureResources();
        RegisterFontResources();
        RegisterGSceneResources();
        cResourceManager* manager = cResourceManager::Instance();
        manager->AddSource(kDemoDir + "/data");
        manager->AddSource(kDemoDir + "/localization");
    }

    void ApplyScreenCamera() { GraphicsTest::ApplyScreenCamera(camera_, graphics_); }
    void PlaceAt(float x, float y) { GraphicsTest::PlaceAt(graphics_, x, y); }

    void DrawMesh(const std::string& name, float x, float y, const char* clip = nullptr, float seconds = 0) {
        cDeviceMeshInstance mesh("testcard." + name);
        ASSERT_NE(mesh.GetMesh(), nullptr) << name;
        if (clip) {
            cAnimationRequest request;
            request.clipName = clip;
            ASSERT_TRUE(mesh.GetAnimator()->Play(0, request)) << name;
            mesh.GetAnimator()->Update(seconds);
        }
        PlaceAt(x, y);
        mesh.Draw(cColor{1, 1, 1, 1});
    }

    // The pose a key of an object clip gives an object placed at (x, y): rotation, scale added to the object's
    // own, translation, then the placement.
    static cMatrix Pose(const cGSceneData& data, const cGSceneObjectClip& clip, float frame, float x, float y) {
        const cGSceneSections& s = data.GetSections();
        uint32_t k = 0;
        while (k + 1 < clip.keys.Count() && s.keyValues[clip.keys.first + k] < frame)
            ++k;
        const cVector4& q = s.vectors4[clip.rotations.first + k];
        cMatrix pose;
        pose.InitFromQuaternion(cQuaternion{q.x, q.y, q.z, q.w});
        const cVector3& scale = s.vectors3[clip.scales.first + k];
        pose.ScaleRows({1 + scale.x, 1 + scale.y, 1 + scale.z});
        const cVector3& move = s.vectors3[clip.translations.first + k];
        cMatrix place, world;
        place.InitTranslation({x + move.x, y + move.y, move.z});
        pose.Multiply(world, place);
        return world;
    }

    cDirectXGraphics* graphics_ = nullptr;
    cCamera camera_;
};

TEST_F(TestcardTest, GoldenFrame) {
    cResourceHandle anim;
    anim.Assign("anim");
    ASSERT_TRUE(anim);
    ASSERT_NE(static_cast<cResourceGScene*>(anim.Get())->GetData(), nullptr);
    const cGSceneData& animData = *static_cast<cResourceGScene*>(anim.Get())->GetData();
    const cGSceneObjectClip* clip = animData.FindObjectClip("std");
    ASSERT_NE(clip, nullptr);

    ApplyScreenCamera();
    graphics_->BeginFrame();
    graphics_->ClearTarget(0xFF000000u);
    DrawMesh("background", 0, 0);
    DrawMesh("star", 120, 620);
    DrawMesh("disc", 260, 620);
    DrawMesh("panel", 460, 620);
    DrawMesh("fades", 700, 620);
    DrawMesh("dot", 880, 620, "run", 0.5f); // frame 2 of 4
    DrawMesh("grow", 140, 380, "grow", 1.0f);
    DrawMesh("stalk", 320, 300, "bend", 0.5f); // skin clips loop: half way is the bent pose
    // The arrow a quarter turn into the spin segment: it points left.
    cDeviceMeshInstance arrow("testcard.arrow");
    graphics_->SetWorldTransform(Pose(animData, *clip, 39, 520, 380));
    arrow.Draw(cColor{1, 1, 1, 1});
    // The same at the start of the bar fill: nothing is left of it.
    graphics_->SetWorldTransform(Pose(animData, *clip, 110, 700, 380));
    arrow.Draw(cColor{1, 1, 1, 1});

    cGraphicsTextBase* text = cGraphicsTextBase::Instance();
    ASSERT_EQ(text->AddFont(0, "font_main"), 0);
    cTextMesh caption;
    caption.SetFont(text->GetFont(0));
    caption.flags = kTextAlignCentre;
    const cTextBox box{0, 0, 1024, 60};
    text->BuildGeometry(box, caption, u"Karvel test card - \x00C0 la carte, \x0442\x0435\x0441\x0442", 0);
    text->SetBox(box);
    PlaceAt(0, 180);
    text->Draw(caption, cColor{1.0f, 0.95f, 0.7f, 1.0f});

    plat::Image frame;
    ASSERT_TRUE(plat::ReadBackBuffer(g_device, frame));
    graphics_->EndFrame();
    // The turned arrow's tip (pointing left) is dark on its light plate; the emptied bar shows the background.
    testsupport::ExpectGoldenFrame(std::string(KARVEL_TEST_DIR) + "/golden", "testcard", frame);
}

TEST_F(TestcardTest, DeclaredSceneNamesMeshesAndClipsThatExist) {
    cResourceHandle meshes, anim;
    meshes.Assign("testcard");
    anim.Assign("anim");
    ASSERT_TRUE(meshes && anim);
    const cGSceneData& data = *static_cast<cResourceGScene*>(meshes.Get())->GetData();
    const cGSceneData& clips = *static_cast<cResourceGScene*>(anim.Get())->GetData();
    std::string text;
    ASSERT_TRUE(tools::ReadWholeFile(kDemoDir + "/data/scenes/testcard.resource", text));
    cMemoryStream stream;
    stream.Write(text.data(), uint32_t(text.size()));
    stream.Seek(0, cStream::kSeekBegin);
    XmlDocument document;
    ASSERT_TRUE(document.Read(stream));
    const XmlNode* scene = document.GetRoot().FindChildByPath("resource");
    ASSERT_NE(scene, nullptr);
    int models = 0;
    for (const XmlNode* object = scene->firstChild; object; object = object->next) {
        const std::string model = GetXmlAttribute(object, "model", "");
        if (!model.empty()) {
            ++models;
            ASSERT_EQ(model.rfind("testcard.", 0), 0u) << model;
            EXPECT_NE(data.FindMesh(model.substr(9)), nullptr) << model;
        }
        const std::string motion = GetXmlAttribute(object, "motion", "");
        if (!motion.empty()) {
            EXPECT_NE(clips.FindObjectClip(motion.substr(motion.find('.') + 1)), nullptr) << motion;
        }
    }
    EXPECT_EQ(models, 9);
}

} // namespace
