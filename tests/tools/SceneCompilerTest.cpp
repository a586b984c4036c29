// The scene compiler on the test card and clip library recipes: the compiled file reads back through the
// engine's "gscene" reader record for record, the meshes hold what the recipe says, and bad recipes are refused
// with the element named.
#include "GraphicsFixture.h"

#include "AtlasMap.h"
#include "ImageRecipe.h"
#include "LabelRenderer.h"
#include "SceneRecipe.h"
#include "ToolFiles.h"

#include "framework/XmlDocument.h"
#include "framework/cMemoryStream.h"
#include "graphics/mesh/cGSceneData.h"

#include <cmath>

namespace {

// The fixture opens a 64 x 64 window and then renders every atlas job of the test card image
// recipe, keeping each job's atlas map text under its texture name; the compiler's atlas lookups
// read from these maps.
class SceneCompilerTest : public gfxtest::GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        Create(Windowed(64, 64));
        // The atlas maps come from rendering the test card's pictures, as the build does.
        std::string text, error;
        ASSERT_TRUE(tools::ReadWholeFile(std::string(KARVEL_RECIPES_DIR) + "/testcard.img", text));
        imggen::ImageRecipe recipe;
        ASSERT_TRUE(imggen::ParseImageRecipe(text, recipe, error)) << error;
        imggen::LabelRenderer labels("/usr/share/fonts/truetype/dejavu");
        for (const imggen::ImageJob& job : recipe.jobs) {
            // A job without an atlas has no cells and gives no map.
            if (job.atlas == imggen::AtlasKind::kNone)
                continue;
            imggen::RenderedImage image;
            ASSERT_TRUE(imggen::RenderJob(recipe, job, labels, image, error)) << error;
            // The quads below name atlas="testcard_atlas", so they must find their map under this
            // key.
            maps_[imggen::TextureName(job.path)] = imggen::AtlasMapText(job, image);
        }
    }

    // Compile feeds the XML through a memory stream into XmlDocument and then into CompileScene,
    // with a resolver that serves the maps built in SetUp.
    bool Compile(const std::string& xml, gscene::GSceneContent& content, std::string& error) {
        cMemoryStream stream;
        stream.Write(xml.data(), uint32_t(xml.size()));
        // Write leaves the stream at its end, so it must be rewound before the document reads it.
        stream.Seek(0, cStream::kSeekBegin);
        XmlDocument document;
        if (!document.Read(stream)) {
            error = "not XML";
            return false;
        }
        return gscenec::CompileScene(
            document.GetRoot(),
            [this](const std::string& name, gscenec::AtlasMap& map, std::string& reason) {
                auto found = maps_.find(name);
                if (found == maps_.end()) {
                    // This reason is what the bad-recipe case expects after the atlas name: atlas
                    // "nothing": no map.
                    reason = "no map";
                    return false;
                }
                return gscenec::ParseAtlasMap(found->second, map, reason);
            },
            content, error);
    }

    // Failures are non-fatal, so a test can go on and report more mismatches on partial content.
    gscene::GSceneContent CompileRecipe(const std::string& file) {
        std::string xml, error;
        EXPECT_TRUE(tools::ReadWholeFile(std::string(KARVEL_RECIPES_DIR) + "/" + file, xml));
        gscene::GSceneContent content;
        EXPECT_TRUE(Compile(xml, content, error)) << error;
        return content;
    }

    // Reads the bytes with the engine's reader; the data is checked record by record by writing it again.
    static void ExpectRoundTrip(const std::vector<uint8_t>& bytes, cGSceneData& data) {
        cMemoryStream stream;
        stream.Write(bytes.data(), uint32_t(bytes.size()));
        stream.Seek(0, cStream::kSeekBegin);
        ASSERT_TRUE(data.Read(stream));
        // Equal bytes after writing again show that the reader kept every record the writer
        // emitted.
        EXPECT_EQ(gscene::WriteGScene(gscene::ContentOf(data)), bytes);
    }

    // Maps from texture name to atlas map text, filled once per test in SetUp.
    std::map<std::string, std::string> maps_;
};

TEST_F(SceneCompilerTest, TestCardReadsBackThroughTheEngineReader) {
    const gscene::GSceneContent content = CompileRecipe("testcard.gsx");
    const std::vector<uint8_t> bytes = gscene::WriteGScene(content);
    cGSceneData data;
    ExpectRoundTrip(bytes, data);

    const auto& meshes = data.GetMeshMap();
    // These are the nine meshes the test card recipe declares.
    for (const char* name : {"background", "star", "disc", "panel", "fades", "dot", "arrow", "grow", "stalk"})
        EXPECT_TRUE(meshes.count(name)) << name;
    const cGSceneSections& s = data.GetSections();

    // The star: its atlas cell at 128 x 128 around the origin, clockwise from the top left.
    const cGSceneMesh* star = meshes.at("star");
    EXPECT_EQ(star->type, uint32_t(kGSceneMeshStatic));
    // A 128 x 128 quad centred on the origin spans -64 to 64 on both axes.
    EXPECT_FLOAT_EQ(star->box.min.x, -64);
    EXPECT_FLOAT_EQ(star->box.max.y, 64);
    const cGScenePart& starPart = s.parts[star->parts.first];
    EXPECT_EQ(std::string(data.GetString(s.textureNames[starPart.textureNames.first])), "testcard_atlas");
    EXPECT_EQ(starPart.primitiveCount, 2u);
    // The background lies with its lower left corner at the origin and clamps.
    const cGSceneMesh* background = meshes.at("background");
    EXPECT_FLOAT_EQ(background->box.min.x, 0);
    EXPECT_FLOAT_EQ(background->box.max.x, 1024);
    EXPECT_FLOAT_EQ(background->box.max.y, 768);
    // A single address-mode entry is how the background's clamping shows in the part.
    EXPECT_EQ(s.parts[background->parts.first].addressModes.Count(), 1u);
    // One mesh, two parts.
    EXPECT_EQ(meshes.at("fades")->parts.Count(), 2u);

    const cGSceneMesh* dot = meshes.at("dot");
    ASSERT_EQ(dot->type, uint32_t(kGSceneMeshFlipbook));
    const cGSceneFlipbook& grid = s.flipbooks[dot->typeIndex];
    // A 4 x 1 grid gives cells a quarter of the texture wide and the full height tall, and the
    // loop's last key of 3 covers frames 0 to 3.
    EXPECT_FLOAT_EQ(grid.cellWidth, 0.25f);
    EXPECT_FLOAT_EQ(grid.cellHeight, 1.0f);
    EXPECT_EQ(grid.frameCount, 4u);
    EXPECT_EQ(grid.columns, 4u);
    const cGSceneMeshClip& run = s.meshClips[dot->clips.first];
    EXPECT_EQ(std::string(data.GetString(run.name)), "run");
    EXPECT_EQ(run.flags, uint32_t(kGSceneClipLoop));
    EXPECT_FLOAT_EQ(run.lastKey, 3.0f);

    EXPECT_EQ(meshes.at("grow")->type, uint32_t(kGSceneMeshMorph));
    EXPECT_EQ(meshes.at("grow")->keys.Count(), 2u);
    const cGSceneMesh* stalk = meshes.at("stalk");
    ASSERT_EQ(stalk->type, uint32_t(kGSceneMeshSkin));
    EXPECT_EQ(s.skins[stalk->typeIndex].bones.Count(), 2u);
    EXPECT_EQ(stalk->vertexBuffer, 1u);

    // The object clip only keeps the tracks its keys give.
    const cGSceneObjectClip* wobble = data.FindObjectClip("wobble");
    ASSERT_NE(wobble, nullptr);
    // Two keys, with each track holding one entry per key.
    EXPECT_EQ(wobble->keys.Count(), 2u);
    EXPECT_EQ(wobble->translations.Count(), 2u);
    EXPECT_EQ(wobble->rotations.Count(), 2u);
    EXPECT_EQ(wobble->scales.Count(), 2u);
    EXPECT_EQ(wobble->colours.Count(), 2u);

    const auto& parts = data.GetCollisionPartMap();
    ASSERT_TRUE(parts.count("hit") && parts.count("corner"));
    EXPECT_EQ(parts.at("hit")->kind, kGScenePolygonKind);
    EXPECT_EQ(parts.at("hit")->points.Count(), 4u);
    // Kind 0 sets the corner apart from the polygon kind of "hit".
    EXPECT_EQ(parts.at("corner")->kind, 0u);
}

// A water surface's quad carries its bump frames as the part's second texture, read back in that order.
TEST_F(SceneCompilerTest, ABumpTextureIsThePartsSecondTexture) {
    gscene::GSceneContent content;
    std::string error;
    ASSERT_TRUE(Compile("<gscene><quad name=\"pool\" texture=\"surface\" size=\"8 4\" bump=\"ripples\"/>"
                        "<quad name=\"plain\" texture=\"surface\" size=\"8 4\"/></gscene>",
                        content, error))
        << error;
    cGSceneData data;
    ExpectRoundTrip(gscene::WriteGScene(content), data);
    const cGSceneSections& s = data.GetSections();
    const cGScenePart& pool = s.parts[data.GetMeshMap().at("pool")->parts.first];
    // The bump texture must follow the colour texture in the part's texture range, and the quad
    // without a bump keeps only one.
    ASSERT_EQ(pool.textureNames.Count(), 2u);
    EXPECT_EQ(std::string(data.GetString(s.textureNames[pool.textureNames.first])), "surface");
    EXPECT_EQ(std::string(data.GetString(s.textureNames[pool.textureNames.first + 1])), "ripples");
    EXPECT_EQ(s.parts[data.GetMeshMap().at("plain")->parts.first].textureNames.Count(), 1u);
}

TEST_F(SceneCompilerTest, ClipLibraryHasItsSegments) {
    const std::vector<uint8_t> bytes = gscene::WriteGScene(CompileRecipe("anim.gsx"));
    cGSceneData data;
    ExpectRoundTrip(bytes, data);
    const cGSceneObjectClip* std = data.FindObjectClip("std");
    ASSERT_NE(std, nullptr);
    const cGSceneSections& s = data.GetSections();
    // Maps each key's frame value to its index, so the checks find keys by frame rather than by
    // position in the clip.
    std::map<float, size_t> at; // frame -> key index
    for (uint32_t k = 0; k < std->keys.Count(); ++k)
        at[s.keyValues[std->keys.first + k]] = k;
    ASSERT_TRUE(at.count(0) && at.count(10) && at.count(39) && at.count(66) && at.count(70) && at.count(110) &&
                at.count(120));
    EXPECT_FLOAT_EQ(s.vectors4[std->colours.first + at[0]].w, 0.0f); // fade in from nothing
    EXPECT_FLOAT_EQ(s.vectors4[std->colours.first + at[10]].w, 1.0f);
    // A quarter turn about z is the quaternion (0, 0, sin 45°, cos 45°), whose z is the square
    // root of 0.5, about 0.7071.
    EXPECT_NEAR(s.vectors4[std->rotations.first + at[39]].z, std::sqrt(0.5f), 1e-6); // a quarter turn
    // The full turn ends on the quaternion that continues the turn, not on the identity.
    EXPECT_FLOAT_EQ(s.vectors4[std->rotations.first + at[66]].w, -1.0f);
    EXPECT_FLOAT_EQ(s.vectors3[std->translations.first + at[70]].x, -200.0f);
    // Scales are stored as amounts added to 1, as the test card's Pose applies them, so -1 gives a
    // bar of zero width and 0 gives the full bar.
    EXPECT_FLOAT_EQ(s.vectors3[std->scales.first + at[110]].x, -1.0f); // the bar starts empty
    EXPECT_FLOAT_EQ(s.vectors3[std->scales.first + at[120]].x, 0.0f);
}

TEST_F(SceneCompilerTest, BadRecipesNameTheElement) {
    const struct {
        const char* xml;
        const char* error;
    } cases[] = {
        {"<scene/>", "the root element is \"gscene\""},
        {"<gscene><cube name=\"a\"/></gscene>", "<cube name=\"a\">: unknown element"},
        {"<gscene><quad texture=\"t\" size=\"1 1\"/></gscene>", "<quad>: needs \"name\""},
        {"<gscene><quad name=\"a\" texture=\"t\"/></gscene>", "needs \"size\""},
        {"<gscene><quad name=\"a\" texture=\"t\" size=\"1 x\"/></gscene>", "\"size\" holds 2 numbers"},
        {"<gscene><quad name=\"a\" texture=\"t\" size=\"1 1\"/><quad name=\"a\" texture=\"t\" size=\"1 1\"/>"
         "</gscene>",
         "exists already"},
        {"<gscene><quad name=\"a\" atlas=\"testcard_atlas\" cell=\"moon\"/></gscene>", "has no cell \"moon\""},
        {"<gscene><quad name=\"a\" atlas=\"nothing\" cell=\"x\"/></gscene>", "atlas \"nothing\": no map"},
        {"<gscene><quad name=\"a\" texture=\"t\" size=\"1 1\" anchor=\"middle\"/></gscene>", "unknown anchor"},
        {"<gscene><quad name=\"a\" size=\"1 1\" bump=\"b\"/></gscene>", "needs a texture on stage 0"},
        {"<gscene><flipbook name=\"f\" texture=\"t\" size=\"1 1\" grid=\"2 1\" frames=\"3\"/></gscene>",
         "holds the frames"},
        {"<gscene><flipbook name=\"f\" texture=\"t\" size=\"1 1\" grid=\"2 1\" frames=\"2\">"
         "<clip name=\"c\" last=\"5\"/></flipbook></gscene>",
         "keys run from 0 to 1"},
        {"<gscene><morph name=\"m\" texture=\"t\" size=\"1 1\"><key/></morph></gscene>", "two keys or more"},
        {"<gscene><object_clip name=\"o\"><key frame=\"5\"/><key frame=\"5\"/></object_clip></gscene>",
         "frames must rise"},
        {"<gscene><collision name=\"c\" polygon=\"0 0 1 1\"/></gscene>", "three points or more"},
    };
    // Every case must fail, either in the XML read or in CompileScene, and its error must contain
    // the expected text, which names the offending element or attribute.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        gscene::GSceneContent content;
        std::string error;
        EXPECT_FALSE(Compile(c.xml, content, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

} // namespace
