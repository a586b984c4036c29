// The text object and its model: alignment, font ids, layout on change, the typing reveal and the text box as the
// owner's pick shape.
#include "ModelFixture.h"

#include "graphics/resource/cResourceTexture.h"
#include "graphics/text/cGraphicsTextBase.h"
#include "graphics/text/cResourceFont.h"
#include "scene/objects/cGameText.h"

namespace scenetest {
namespace {

// Every test here needs a font: SetUp registers texture and font resources, adds the fonts folder
// beside the test directory as a source and asserts that AddFont puts "font_main" at id 0, the id
// the tests' "font_id" values end up at.
class TextModelTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        RegisterTextureResources();
        RegisterFontResources();
        cResourceManager::Instance()->AddSource(std::string(KARVEL_TEST_DIR) + "/../graphics/text_fonts");
        ASSERT_EQ(cGraphicsTextBase::Instance()->AddFont(0, "font_main"), 0);
    }
};

// The alignment text becomes model flags as soon as the property is set; a lone "l", an empty text
// and the unknown "xb" all give 0, the other codes give the listed values.
TEST_F(TextModelTest, AlignmentTable) {
    cGameText object("t", &scene->root);
    struct Case {
        const char* text;
        int flags;
    };
    for (const Case& c :
         {Case{"cc", 14}, Case{"rt", 5}, Case{"l", 0}, Case{"ct", 6}, Case{"", 0}, Case{"rc", 13}, Case{"xb", 0}}) {
        object.properties.map.SetText("alignment", c.text);
        EXPECT_EQ(object.textModel.alignment, c.flags) << c.text;
    }
}

TEST_F(TextModelTest, LayoutWaitsForAFontAndRebuildsOnlyOnChange) {
    cGameText object("t", &scene->root);
    cTextModel& model = object.textModel;
    // Text alone does not mark the layout for rebuilding while no font id has been set.
    object.properties.map.SetText("text", "abcd");
    EXPECT_FALSE(model.dirty);
    // A font id that is not a number still leaves fontId at 0 and marks the layout dirty; the Draw
    // below builds the glyph mesh and clears the flag.
    object.properties.map.SetText("font_id", "x");
    EXPECT_EQ(model.fontId, 0);
    EXPECT_TRUE(model.dirty);
    model.Draw();
    EXPECT_FALSE(model.dirty);
    EXPECT_GT(model.textMesh.vertices.GetCount(), 0u);
    // Only a changed value marks the layout: "short_text" set to false leaves it clean, turning it
    // on dirties it.
    object.properties.map.SetText("short_text", "false");
    EXPECT_FALSE(model.dirty);
    object.properties.map.SetText("short_text", "true");
    EXPECT_TRUE(model.dirty);
}

TEST_F(TextModelTest, RevealStepsTwoVerticesAtATime) {
    cGameText object("t", &scene->root);
    cTextModel& model = object.textModel;
    cPropertyMap& map = object.properties.map;
    map.SetText("font_id", "0");
    map.SetText("text", "abcd");
    map.SetText("appear_text", "true");
    map.SetText("anim_text", "true");
    model.Draw();
    EXPECT_TRUE(model.IsPlaying());
    EXPECT_TRUE(object.modelAnimation.IsAnyPlaying());
    int steps = 0;
    // The 100-update cap makes a reveal that never ends fail instead of looping; an update counts
    // as a step only when revealCount grew.
    for (int frame = 0; frame < 100 && model.IsPlaying(); ++frame) {
        const int before = model.revealCount;
        model.Update(0.06f);
        steps += model.revealCount > before ? 1 : 0;
    }
    // Two vertices per step, at most one step per update, until every vertex of the glyph mesh is revealed.
    const int vertices = int(model.textMesh.vertices.GetCount());
    EXPECT_EQ(steps, vertices / 2);
    EXPECT_EQ(model.revealCount, vertices);
    EXPECT_FALSE(model.appearText);

    // "anim_restart" starts over; without "anim_text" the reveal stands still and nothing plays.
    map.SetText("appear_text", "true");
    // The restart takes effect when the property is set, before any update.
    map.SetText("anim_restart", "true");
    EXPECT_EQ(model.revealCount, 0);
    map.SetText("anim_text", "false");
    // With "anim_text" off, an update leaves revealCount at 0 although "appear_text" is on again.
    model.Update(0.06f);
    EXPECT_EQ(model.revealCount, 0);
    EXPECT_FALSE(model.IsPlaying());
}

TEST_F(TextModelTest, TheTextBoxIsThePickShapeUntilACollisionValueReplacesIt) {
    cGameText object("t", &scene->root);
    // The frame mesh sets the text box (2 x 2 around the origin); it is never drawn.
    object.SetModel("test_scene.quad");
    object.properties.map.SetText("font_id", "0");
    object.properties.map.SetText("text", "ab");
    object.textModel.Draw();
    // The text box starts at the frame's left edge, x = -1, and the text matrix is translated
    // there too.
    EXPECT_EQ(object.textModel.GetTextBounds().min.x, -1.0f);
    EXPECT_EQ(object.textModel.GetTextMatrix().m[3][0], -1.0f);
    const cObjectCollision& collision = object.transform.collision;
    // The owner's collision uses the text model itself as its custom shape.
    EXPECT_EQ(collision.customShape, static_cast<cCollisionShape*>(&object.textModel));
    // Rays run from z = -5 along +z: through (0.5, 0.5) they cross the 2 x 2 box, through (30, 30)
    // they pass beside it.
    EXPECT_TRUE(collision.IntersectRay({{0.5f, 0.5f, -5}, {0, 0, 10}}));
    EXPECT_FALSE(collision.IntersectRay({{30, 30, -5}, {0, 0, 10}}));
    cVector3 point;
    EXPECT_TRUE(collision.IntersectRayAt({{0.5f, 0.5f, -5}, {0, 0, 10}}, point));
    EXPECT_NEAR(point.x, 0.5f, 1e-4f);
    EXPECT_NEAR(point.y, 0.5f, 1e-4f);
    // Any "collision" value, even an empty one, replaces the text box, so the same ray now misses.
    object.properties.map.SetText("collision", "");
    EXPECT_FALSE(collision.IntersectRay({{0.5f, 0.5f, -5}, {0, 0, 10}}));
}

} // namespace
} // namespace scenetest
