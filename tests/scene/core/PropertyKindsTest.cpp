// The property kinds of scene objects: hex colours, matrices, ids, and the float and bool setters of the camera.
#include "SceneObjectFixture.h"

#include "framework/cColorProperty.h"
#include "framework/cGuid.h"
#include "framework/cMatrixProperty.h"
#include "framework/cPropertyMap.h"
#include "graphics/directx/cDirectXGraphics.h"
#include "scene/core/cGUIDHandler.h"
#include "scene/objects/cGameCamera.h"

#include <cstring>

using namespace scenetest;

namespace {

// Checks how scene object properties turn text into typed members and back. A cPropertyMap binds a
// name to a colour or matrix member, SetText parses into that member and GetText formats it again.
// cGuid parses and prints braced ids, and a uid property registers the object with the scene's
// cGUIDHandler when one is installed. The camera tests build cGameCamera objects from XML through
// the SceneGraphTest fixture. A camera built this way has projectionDirty set, and its projection
// takes the new values only on the next scene Update.
TEST(ColorPropertyTest, HexTextReadsBackAsUnsignedDecimal) {
    struct Case {
        const char* text;
        uint32_t value;
    } cases[] = {
        {"ff00ff00", 0xff00ff00u}, {"FF102030", 0xff102030u},  {"0x80", 0x80u}, {"  1a", 0x1au}, {"zz", 0x12345678u},
        {"", 0x12345678u},         {"123456789", 0xffffffffu},
    };
    // Parsing accepts either case, a 0x prefix and leading spaces. Nine hex digits overflow 32
    // bits and clamp to 0xffffffff rather than wrapping.
    for (const Case& c : cases) {
        // Each case starts from 0x12345678, so the texts that do not parse ("zz" and the empty
        // one) show that the member is left as it was.
        uint32_t member = 0x12345678u;
        cPropertyMap map;
        map.BindColor("fill_color", &member);
        map.SetText("fill_color", c.text);
        EXPECT_EQ(member, c.value) << c.text;
        std::string text;
        map.GetText("fill_color", text);
        // GetText writes the value in decimal, not hex, so "0x80" reads back as "128".
        EXPECT_EQ(text, std::to_string(c.value)) << c.text;
    }
    uint32_t member = 0;
    cColorProperty property(&member);
    const uint32_t raw = 0xaabbccddu;
    // A size of four is accepted and a size of two is refused, which leaves the member as the
    // first call set it.
    EXPECT_TRUE(property.SetValue(&raw, 4));
    EXPECT_FALSE(property.SetValue(&raw, 2));
    EXPECT_EQ(member, raw);
}

TEST(MatrixPropertyTest, TwelveValuesInAndOut) {
    cMatrix member;
    member.m[0][3] = 7.0f; // the fourth column is always reset
    cPropertyMap map;
    map.BindMatrix("offset", &member);
    // The twelve numbers fill the first three columns row by row: number k goes to row k/3, column
    // k%3. So 6 (k=5) lands in m[1][2] and 10 (k=9) in m[3][0].
    map.SetText("offset", "1 2 3 4 5 6 7 8 9 10 11 12");
    EXPECT_FLOAT_EQ(member.m[0][0], 1.0f);
    EXPECT_FLOAT_EQ(member.m[1][2], 6.0f);
    EXPECT_FLOAT_EQ(member.m[3][0], 10.0f);
    EXPECT_FLOAT_EQ(member.m[0][3], 0.0f);
    // m[3][3] becomes 1 although no number was given for it.
    EXPECT_FLOAT_EQ(member.m[3][3], 1.0f);
    std::string text;
    map.GetText("offset", text);
    // Each of the twelve values prints with six decimals, separated by single spaces; the fourth
    // column is not written.
    EXPECT_EQ(text, "1.000000 2.000000 3.000000 4.000000 5.000000 6.000000 7.000000 8.000000 9.000000 10.000000 "
                    "11.000000 12.000000");
    // A short text keeps the values it does not reach.
    map.SetText("offset", "0.5 x");
    // Parsing stops at "x": only m[0][0] changes, and m[0][1] keeps the 2 from the previous text.
    EXPECT_FLOAT_EQ(member.m[0][0], 0.5f);
    EXPECT_FLOAT_EQ(member.m[0][1], 2.0f);
}

TEST(GuidTextTest, GroupsSplitTheSecondWord) {
    cGuid id;
    // The second and third groups are packed into one word: 1234 fills the low 16 bits and ABCD
    // the high 16, giving 0xabcd1234.
    id.FromText("{DEADBEEF-1234-ABCD-1-FFFFFFFF}");
    EXPECT_EQ(id.words[0], 0xdeadbeefu);
    EXPECT_EQ(id.words[1], 0xabcd1234u);
    EXPECT_EQ(id.words[2], 1u);
    EXPECT_EQ(id.words[3], 0xffffffffu);
    // ToText prints upper-case hex and rebuilds the same five groups, so the text round-trips.
    EXPECT_EQ(id.ToText(), "{DEADBEEF-1234-ABCD-1-FFFFFFFF}");
    cGuid partial;
    // An unfinished text still fills the groups it reaches; the lone second group lands in the low
    // half of words[1].
    partial.FromText("{5-6");
    EXPECT_EQ(partial.words[0], 5u);
    EXPECT_EQ(partial.words[1], 6u);
}

class ObjectPropertyTest : public SceneGraphTest {};

TEST_F(ObjectPropertyTest, TextSetBeforeBindingSurvivesTheBinding) {
    cGameObject object("o", nullptr);
    uint32_t colour = 0;
    // The text is stored while nothing is bound; BindColor then parses the stored "ff" into the
    // new member.
    object.properties.SetProperty("tint", "ff");
    object.properties.map.BindColor("tint", &colour);
    EXPECT_EQ(colour, 0xffu);
    // The UTF-16 text is kept as UTF-8, so the one non-ASCII character reads back as two bytes.
    object.properties.SetPropertyWide("label", u"h\u00e9");
    EXPECT_EQ(object.properties.GetProperty("label"), "h\xc3\xa9");
}

TEST_F(ObjectPropertyTest, UidIsParsedAndDroppedWithoutAHandler) {
    cGameObject object("o", nullptr);
    std::string text = "keep";
    object.properties.SetProperty("uid", "{1-2-3-4-5}");
    // GetText finds no uid text to return and leaves the caller's string untouched.
    object.properties.map.GetText("uid", text);
    EXPECT_EQ(text, "keep");
    EXPECT_EQ(object.guidHandler, nullptr);
}

TEST_F(ObjectPropertyTest, UidRegistersWithTheInstalledHandler) {
    cGUIDHandler handler;
    // The handler is installed before the objects are made, so setting their uid registers them
    // here.
    scene->guidHandler = &handler;
    cGuid id;
    id.FromText("{1-2-3-4-5}");
    {
        cGameObject first("first", nullptr);
        first.properties.SetProperty("uid", "{1-2-3-4-5}");
        EXPECT_EQ(handler.Find(id), &first);
    }
    // The destructor unregistered it, so the id is free again.
    EXPECT_EQ(handler.Find(id), nullptr);
    cGameObject second("second", nullptr);
    second.properties.SetProperty("uid", "{1-2-3-4-5}");
    EXPECT_EQ(handler.Find(id), &second);
    // scene outlives this test body while handler is a local, so the registration and both
    // pointers are cleared before handler is destroyed.
    second.guidHandler->Unregister(&second);
    second.guidHandler = nullptr;
    scene->guidHandler = nullptr;
}

TEST(GUIDHandlerDeathTest, DuplicateIdIsFatal) {
    // Registering under an id that is already held ends the process with exit code 1 and that
    // message.
    EXPECT_EXIT(
        {
            cGUIDHandler handler;
            cGuid id;
            handler.Register(id, reinterpret_cast<cGameObject*>(0x10));
            handler.Register(id, reinterpret_cast<cGameObject*>(0x20));
        },
        ::testing::ExitedWithCode(1), "guid already exist");
}

class CameraObjectTest : public SceneGraphTest {
protected:
    void SetUp() override {
        SceneGraphTest::SetUp();
        // The 1024 by 768 logical screen gives the aspect 1024/768 that the expected perspective
        // below uses.
        cDirectXGraphics::Instance()->SetLogicalScreen(0, 0, 1024, 768);
    }
};

TEST_F(CameraObjectTest, ProjectionIsRebuiltOnTheUpdateAfterAPropertyChange) {
    cGameObject* top = Build(R"(<camera name="cam" fov="1.0" znear="2" zfar="500"/>)");
    auto* camera = static_cast<cGameCamera*>(top->node.FindChild("cam"));
    ASSERT_NE(camera, nullptr);
    // The projection is copied before any update so it can be shown to differ from the rebuilt
    // one.
    const cMatrix before = camera->camera.GetProjection();
    EXPECT_TRUE(camera->projectionDirty);
    scene->Update(0.0f);
    cCamera expected;
    expected.SetPerspective(1.0f, 1024.0f / 768.0f, 2.0f, 500.0f);
    // memcmp compares the matrices bit for bit, so the rebuild must use exactly these four values.
    EXPECT_EQ(std::memcmp(camera->camera.GetProjection().m, expected.GetProjection().m, sizeof(cMatrix)), 0);
    EXPECT_NE(std::memcmp(before.m, expected.GetProjection().m, sizeof(cMatrix)), 0);
    // "aspect" changes nothing on a plain camera; the setters have no getters.
    camera->properties.SetProperty("aspect", "3");
    scene->Update(0.0f);
    EXPECT_EQ(std::memcmp(camera->camera.GetProjection().m, expected.GetProjection().m, sizeof(cMatrix)), 0);
    std::string text = "unchanged";
    camera->properties.map.GetText("fov", text);
    // Both reads fail on setter-only properties, so text keeps its value through the two calls.
    camera->properties.map.GetText("enableZ", text);
    EXPECT_EQ(text, "unchanged");
}

TEST_F(CameraObjectTest, OrthoCopiesTheDefaultCameraAndEnableZApplies) {
    // The default camera gets an orthographic projection before loading, so a copy of it can be
    // told apart from a perspective projection.
    scene->defaultCamera->camera.SetOrtho(0.5f, -0.5f, 1024, 768, 1, 2000);
    cGameObject* top = Build(R"(<probe name="first"/><camera name="cam" ortho="true"/>
                                <camera name="depth" enableZ="false"/>)");
    auto* camera = static_cast<cGameCamera*>(top->node.FindChild("cam"));
    scene->Update(0.0f);
    EXPECT_EQ(
        std::memcmp(camera->camera.GetProjection().m, scene->defaultCamera->camera.GetProjection().m, sizeof(cMatrix)),
        0);
    auto* depth = static_cast<cGameCamera*>(top->node.FindChild("depth"));
    // enableZ="false" clears depthTest and also sets appliesDepthTest, marking that this camera
    // applies its own depth setting.
    EXPECT_TRUE(depth->camera.state.appliesDepthTest);
    EXPECT_FALSE(depth->camera.state.depthTest);
    // Loading moved each camera in front of its siblings.
    EXPECT_EQ(top->node.children[0], depth);
    EXPECT_EQ(top->node.children[1], camera);
}

TEST_F(CameraObjectTest, ItemsAfterACameraCarryIt) {
    cGameObject* top = Build(R"(<probe name="before"/><camera name="cam"><probe name="inside"/></camera>
                                <probe name="after"/>)");
    auto* camera = static_cast<cGameCamera*>(top->node.FindChild("cam"));
    scene->Update(0.0f);
    scene->Render();
    for (const cDrawItem& item : scene->drawQueue) {
        // The camera moved first among its siblings, so all three are collected after it.
        EXPECT_EQ(item.camera, &camera->camera) << item.object->name;
    }
    // Only the three probes are queued; the camera itself adds no draw item.
    EXPECT_EQ(scene->drawQueue.size(), 3u);
}

} // namespace
