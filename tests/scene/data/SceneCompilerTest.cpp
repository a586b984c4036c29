// The scene XML compiler: the fixture's tree and values, node numbering, attribute forms, shared records, the
// reversed string offsets of "-reorder" builds, and the exact compiled bytes.
#include "SceneTestSupport.h"

#include "cByteOrderScope.h"
#include "framework/cStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace scenetest;

namespace {

// Checks that cSceneCompiler turns a resource XML element into cSceneData. The data holds a flat
// node array numbered level by level, with half-open index ranges from each node into shared
// arrays of children, parameters, properties and clips. It also holds one pool of strings
// addressed by index, and deduplicated matrices and colours. Nodes, clips and parameters refer to
// strings by index, with -1 for none, and Str turns such an index back into text through
// GetString. Later tests check the byte form: a byte-order scope that reverses only the string
// offsets, and the bytes Compile writes, compared against a golden file and against WriteBytes of
// the loaded data.
std::string Str(const cSceneData& data, int32_t index) {
    return data.GetString(index);
}

TEST(SceneCompiler, RootOnlyScene) {
    auto document = LoadFixture();
    const XmlNode* element = FindResource(*document, "empty_scene");
    ASSERT_NE(element, nullptr);
    auto data = cSceneCompiler::CompileScene(*element, "empty_scene");
    ASSERT_NE(data, nullptr);

    ASSERT_EQ(data->nodes.size(), 1u);
    // The pool holds each text once with its terminating zero, 11 + 1 + 6 + 1 = 19 bytes, and
    // there is one offset per text.
    ASSERT_EQ(data->stringOffsets.size(), 2u);
    EXPECT_EQ(std::string(data->strings.begin(), data->strings.end()), std::string("empty_scene\0object\0", 19));
    const cSceneNode& root = data->nodes[0];
    EXPECT_EQ(Str(*data, root.name), "empty_scene");
    EXPECT_EQ(Str(*data, root.type), "object");
    // -1 is the index of no string, so model and motion are absent.
    EXPECT_EQ(root.model, -1);
    EXPECT_EQ(root.motion, -1);
    EXPECT_EQ(root.visible, 1);
    EXPECT_EQ(root.enabled, 1);
    EXPECT_EQ(root.variant, 0u);
    // Each range is [first, end), so equal bounds mean no children, parameters, properties or
    // clips.
    for (auto [first, end] : {std::pair{root.firstChild, root.endChild},
                              {root.firstParameter, root.endParameter},
                              {root.firstProperty, root.endProperty},
                              {root.firstClip, root.endClip}})
        EXPECT_EQ(first, end);
    // Index 0 of the matrix and colour arrays holds the root's identity and opaque white, which
    // later nodes with the same values share.
    ASSERT_EQ(data->matrices.size(), 1u);
    const cMatrix identity;
    EXPECT_EQ(std::memcmp(&data->matrices[0], &identity, sizeof(cMatrix)), 0);
    ASSERT_EQ(data->colours.size(), 1u);
    EXPECT_EQ(data->colours[0].ToArgb(), 0xFFFFFFFFu);
    EXPECT_TRUE(data->parameters.empty() && data->properties.empty() && data->clips.empty());
    // Each node points back at the data that owns it.
    EXPECT_EQ(root.scene, data.get());
}

TEST(SceneCompiler, FixtureTreeAndValues) {
    auto document = LoadFixture();
    auto data = cSceneCompiler::CompileScene(*FindResource(*document, "test_scene"), "test_scene");
    ASSERT_NE(data, nullptr);
    const cSceneData& d = *data;
    ASSERT_EQ(d.nodes.size(), 4u);
    // Nodes are numbered level by level, so ok (a child of the root) comes before knob (door's
    // child).
    const cSceneNode &root = d.nodes[0], &door = d.nodes[1], &ok = d.nodes[2], &knob = d.nodes[3];

    // Root: the scene's own clip and model parameter, children door and ok.
    EXPECT_EQ(Str(d, root.name), "test_scene");
    EXPECT_EQ(root.firstChild, 1u);
    // endChild is one past the last child, so the root's children are nodes 1 and 2.
    EXPECT_EQ(root.endChild, 3u);
    ASSERT_EQ(d.GetClips(root).size(), 1u);
    const cSceneClip& intro = d.GetClips(root)[0];
    EXPECT_EQ(Str(d, intro.name), "intro");
    EXPECT_EQ(intro.first, 0.0f);
    EXPECT_EQ(intro.last, 10.0f);
    EXPECT_EQ(intro.length, 2.5f);
    EXPECT_EQ(intro.loop, 1u);
    EXPECT_EQ(intro.scene, &d);
    ASSERT_EQ(d.GetParameters(root).size(), 1u);
    EXPECT_EQ(Str(d, d.GetParameters(root)[0].name), "glow");
    EXPECT_EQ(d.GetParameters(root)[0].value, 0.5f);
    EXPECT_TRUE(d.GetProperties(root).empty());

    // door: every field attribute set.
    EXPECT_EQ(Str(d, door.type), "object");
    EXPECT_EQ(Str(d, door.name), "door");
    EXPECT_EQ(Str(d, door.model), "Door_Mesh");
    EXPECT_EQ(Str(d, door.motion), "door_open");
    EXPECT_EQ(door.enabled, 0);
    EXPECT_EQ(door.visible, 0);
    EXPECT_EQ(door.variant, cSceneNode::kVariantWithShaders);
    const cMatrix& local = d.GetMatrix(door);
    // The translation sits in row 3; rows 0 to 2 are the identity, and the fourth column is 0, 0,
    // 0, 1.
    const float expected[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {10, 20, 30, 1}};
    EXPECT_EQ(std::memcmp(local.m, expected, sizeof(expected)), 0);
    const cColor& colour = d.GetColour(door);
    EXPECT_EQ(colour.a, 0.5f);
    EXPECT_EQ(colour.r, 1.0f);
    EXPECT_EQ(colour.g, 0.25f);
    EXPECT_EQ(colour.b, 0.0f);
    ASSERT_EQ(d.GetProperties(door).size(), 1u);
    EXPECT_EQ(Str(d, int32_t(d.GetProperties(door)[0].name)), "sort");
    EXPECT_EQ(Str(d, d.GetProperties(door)[0].value), "5");
    ASSERT_EQ(d.GetParameters(door).size(), 1u);
    EXPECT_EQ(Str(d, d.GetParameters(door)[0].name), "swing");
    EXPECT_EQ(d.GetParameters(door)[0].value, 1.0f); // no "speed"
    ASSERT_EQ(d.GetClips(door).size(), 1u);
    EXPECT_EQ(Str(d, d.GetClips(door)[0].name), "open");
    EXPECT_EQ(d.GetClips(door)[0].loop, 0u);
    EXPECT_EQ(d.GetClips(door)[0].length, 0.5f);
    ASSERT_EQ(d.GetChildren(door).size(), 1u);
    EXPECT_EQ(&d.GetChildren(door)[0], &knob);

    // knob: the same local as door shares its matrix; an empty property value is -1.
    EXPECT_EQ(Str(d, knob.name), "knob");
    // knob has the same local values as door, so both use one matrix index.
    EXPECT_EQ(knob.matrix, door.matrix);
    // knob uses colour index 0, the root's opaque white.
    EXPECT_EQ(knob.colour, 0u);
    EXPECT_EQ(knob.variant, cSceneNode::kVariantWithoutShaders);
    EXPECT_EQ(knob.model, -1);
    EXPECT_EQ(knob.motion, -1);
    ASSERT_EQ(d.GetProperties(knob).size(), 1u);
    EXPECT_EQ(Str(d, int32_t(d.GetProperties(knob)[0].name)), "tooltip");
    EXPECT_EQ(d.GetProperties(knob)[0].value, -1);
    EXPECT_TRUE(d.GetChildren(knob).empty());

    // ok: its element name is the type; "MUST_BE" is no variant; one number of "color" is alpha alone.
    EXPECT_EQ(Str(d, ok.type), "button");
    EXPECT_EQ(Str(d, ok.name), "ok");
    EXPECT_EQ(ok.variant, cSceneNode::kVariantAlways);
    EXPECT_EQ(ok.visible, 1);
    EXPECT_EQ(ok.enabled, 1);
    EXPECT_EQ(d.GetMatrix(ok).m[3][0], 0.0f);
    const cColor& okColour = d.GetColour(ok);
    EXPECT_EQ(okColour.a, 0.5f);
    EXPECT_EQ(okColour.r, 1.0f);
    EXPECT_EQ(okColour.g, 1.0f);
    EXPECT_EQ(okColour.b, 1.0f);
    ASSERT_EQ(d.GetProperties(ok).size(), 1u);
    EXPECT_EQ(Str(d, int32_t(d.GetProperties(ok)[0].name)), "click_snd");
    EXPECT_EQ(Str(d, d.GetProperties(ok)[0].value), "click");
    // door's subtree (knob) took its property before ok's.
    EXPECT_EQ(knob.firstProperty, 1u);
    // Properties follow each subtree before the next sibling, unlike nodes: door at 0, knob at 1,
    // then ok at 2.
    EXPECT_EQ(ok.firstProperty, 2u);
}

TEST(SceneCompiler, ChildrenNumberedAfterAllSiblings) {
    // CompileText names the root "scene", which is the first name below.
    auto data = CompileText("<resource><object name=\"A\"><object name=\"A1\"/></object>"
                            "<object name=\"B\"><object name=\"B1\"/></object></resource>");
    ASSERT_NE(data, nullptr);
    std::vector<std::string> names;
    for (const cSceneNode& node : data->nodes)
        names.push_back(Str(*data, node.name));
    // Both top-level siblings are numbered before any grandchild: A and B at 1 and 2, then A1 at 3
    // and B1 at 4.
    EXPECT_EQ(names, (std::vector<std::string>{"scene", "A", "B", "A1", "B1"}));
    EXPECT_EQ(data->nodes[1].firstChild, 3u);
    EXPECT_EQ(data->nodes[2].firstChild, 4u);
}

TEST(SceneCompiler, DeepNestingCompilesWithoutRecursion) {
    // Trees from files stop at the XML reader's 512 levels (the 8,375 of a fuzzing find are refused there); a tree
    // built in code may go deeper, and still compiles level by level without running off the stack.
    XmlNode resource("resource");
    XmlNode* parent = &resource;
    constexpr uint32_t kLevels = 20000;
    for (uint32_t i = 0; i < kLevels; ++i) {
        // Each level gets a named object and an animation child; the animation becomes a parameter
        // of that object, not a node.
        parent = parent->AddChild(std::make_unique<XmlNode>("object"));
        parent->AddAttribute("name")->text = "n" + std::to_string(i);
        parent->AddChild(std::make_unique<XmlNode>("animation"))->AddAttribute("name")->text = "a";
    }
    auto data = cSceneCompiler::CompileScene(resource, "scene");
    ASSERT_NE(data, nullptr);
    // There is one node per level plus the root, and nodes[i]'s only child is nodes[i + 1].
    ASSERT_EQ(data->nodes.size(), kLevels + 1);
    for (uint32_t i = 0; i < kLevels; ++i) {
        EXPECT_EQ(data->nodes[i].firstChild, i + 1);
        EXPECT_EQ(data->nodes[i].endChild, i + 2);
    }
    // nodes[kLevels] is the deepest object, made on the last pass, i = 19999.
    EXPECT_EQ(Str(*data, data->nodes[kLevels].name), "n" + std::to_string(kLevels - 1));
    EXPECT_EQ(data->nodes[kLevels].endParameter - data->nodes[kLevels].firstParameter, 1u);

    const std::vector<uint8_t> finding =
        ReadFileBytes(std::string(KARVEL_TEST_DIR) + "/../fuzz/corpus/scene_compiler/scene-nested-8375.resource");
    cMemoryStream stream;
    stream.Write(finding.data(), uint32_t(finding.size()));
    // Writing leaves the position at the end, so the stream is rewound before Load reads it.
    stream.Seek(0, cStream::kSeekBegin);
    XmlDocument document;
    EXPECT_FALSE(document.Load(stream));
}

TEST(SceneCompiler, AttributeForms) {
    struct {
        const char* attributes;
        // shader_req compares exactly: lower-case must_be and must_not_be give 1 and 2, while
        // "Must_Be" matches neither and leaves 0.
        uint32_t variant;
        // Only "true" and "1" count as true; "True" and "yes" turn the flags off rather than
        // leaving the default of 1.
        uint8_t visible, enabled;
        // local is read three numbers per row and stops at the first text that is not a number. So
        // "1.5 x 3" keeps only 1.5, and "-1e1,2" keeps only -10.
        float local[4][3]; // the first three columns of the rows
    } cases[] = {
        {"shader_req=\"must_be\"", 1, 1, 1, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}}},
        {"shader_req=\"must_not_be\"", 2, 1, 1, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}}},
        {"shader_req=\"Must_Be\"", 0, 1, 1, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}}},
        {"visible=\"True\" enable=\"yes\"", 0, 0, 0, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}}},
        {"visible=\"true\" enable=\"1\"", 0, 1, 1, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}}},
        // A later attribute of the same name wins.
        {"visible=\"0\" visible=\"1\"", 0, 1, 1, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}}},
        // Numbers a short "local" lacks are 0; the fourth column is always 0, 0, 0, 1.
        {"local=\"2 3 4 5\"", 0, 1, 1, {{2, 3, 4}, {5, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
        {"local=\"1.5 x 3\"", 0, 1, 1, {{1.5f, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
        {"local=\"-1e1,2\"", 0, 1, 1, {{-10, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        auto data = CompileText(std::string("<resource><object ") + c.attributes + "/></resource>");
        ASSERT_NE(data, nullptr);
        ASSERT_EQ(data->nodes.size(), 2u);
        const cSceneNode& node = data->nodes[1];
        EXPECT_EQ(node.variant, c.variant);
        EXPECT_EQ(node.visible, c.visible);
        EXPECT_EQ(node.enabled, c.enabled);
        const cMatrix& m = data->GetMatrix(node);
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 3; ++column)
                EXPECT_EQ(m.m[row][column], c.local[row][column]) << row << "," << column;
            EXPECT_EQ(m.m[row][3], row == 3 ? 1.0f : 0.0f);
        }
        // None of these attributes becomes a property; they all fill node fields.
        EXPECT_TRUE(data->properties.empty());
    }
}

TEST(SceneCompiler, ClipAndParameterDefaults) {
    // add_motion elements become clips and animation elements become parameters. Neither adds a
    // node, so only the root remains.
    auto data = CompileText("<resource><add_motion/><add_motion loop=\"true\" first=\"2\" last=\"junk\" name=\"\"/>"
                            "<animation/><animation name=\"\" speed=\"fast\"/></resource>");
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->clips.size(), 2u);
    // A missing or empty name is -1, loop defaults to 0, first and length default to 0, and "junk"
    // in last gives 0.
    EXPECT_EQ(data->clips[0].name, -1);
    EXPECT_EQ(data->clips[0].loop, 0u);
    EXPECT_EQ(data->clips[0].first, 0.0f);
    EXPECT_EQ(data->clips[0].length, 0.0f);
    EXPECT_EQ(data->clips[1].name, -1);
    EXPECT_EQ(data->clips[1].loop, 1u);
    EXPECT_EQ(data->clips[1].first, 2.0f);
    EXPECT_EQ(data->clips[1].last, 0.0f);
    ASSERT_EQ(data->parameters.size(), 2u);
    EXPECT_EQ(data->parameters[0].name, -1);
    // A parameter's value comes from speed: 1 when speed is missing, 0 when it is not a number.
    EXPECT_EQ(data->parameters[0].value, 1.0f);
    EXPECT_EQ(data->parameters[1].value, 0.0f);
    EXPECT_EQ(data->nodes.size(), 1u);
}

TEST(SceneCompiler, SharesEqualStringsMatricesAndColours) {
    auto data = CompileText("<resource>"
                            "<object name=\"a\" local=\"1 0 0 0 1 0 0 0 1 5 5 5\" color=\"1 0.5 0.5 0.5\" model=\"a\"/>"
                            "<object name=\"b\" local=\"1 0 0 0 1 0 0 0 1 5 5 5\" color=\"1 0.501 0.4999 0.5019\"/>"
                            "<object name=\"c\" local=\"1 0 0 0 1 0 0 0 1 5 5 6\" color=\"1 0.51 0.5 0.5\"/>"
                            "<object name=\"d\" color=\"1 1 1 1\"/>"
                            "</resource>");
    ASSERT_NE(data, nullptr);
    const cSceneNode &a = data->nodes[1], &b = data->nodes[2], &c = data->nodes[3], &d = data->nodes[4];
    // a's name and model are the same text, so they share one string index.
    EXPECT_EQ(a.name, a.model);
    EXPECT_EQ(a.matrix, b.matrix);
    EXPECT_NE(a.matrix, c.matrix);
    // There are three matrices: the root's identity, the one a and b share, and c's.
    EXPECT_EQ(data->matrices.size(), 3u);
    // Within 1/255 in every channel: the first colour's exact floats serve both.
    EXPECT_EQ(a.colour, b.colour);
    // b differs from a by at most 0.0019 per channel, under 1/255 (about 0.0039). c's 0.51 is 0.01
    // off, so c gets its own entry.
    EXPECT_EQ(data->colours[b.colour].r, 0.5f);
    EXPECT_NE(a.colour, c.colour);
    EXPECT_EQ(d.colour, 0u); // opaque white is the root's colour
    // There are three colours: the root's white, a's (shared by b) and c's.
    EXPECT_EQ(data->colours.size(), 3u);
    // Strings are stored once each.
    EXPECT_EQ(data->stringOffsets.size(), 6u); // scene, object, a, b, c, d
}

TEST(SceneCompiler, MotionIsLowerCasedModelKeepsItsCase) {
    auto data = CompileText("<resource><object model=\"Walk_A\" motion=\"Walk_A\"/></resource>");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(Str(*data, data->nodes[1].model), "Walk_A");
    // model keeps "Walk_A" as written while motion stores the lower-cased text, so the pool holds
    // both.
    EXPECT_EQ(Str(*data, data->nodes[1].motion), "walk_a");
}

TEST(SceneCompiler, BigEndianBuildReversesOnlyStringOffsets) {
    auto document = LoadFixture();
    const XmlNode& element = *FindResource(*document, "test_scene");
    auto plain = cSceneCompiler::CompileScene(element, "test_scene");
    // While the scope is active, the compiler writes the string offsets byte-swapped; Restore puts
    // the order back before the checks.
    cByteOrderScope bigEndian(true);
    auto reordered = cSceneCompiler::CompileScene(element, "test_scene");
    bigEndian.Restore();
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(reordered, nullptr);
    ASSERT_EQ(reordered->stringOffsets.size(), plain->stringOffsets.size());
    for (size_t i = 0; i < plain->stringOffsets.size(); ++i)
        EXPECT_EQ(reordered->stringOffsets[i], __builtin_bswap32(plain->stringOffsets[i]));
    // Everything else stays little-endian: only section 1 differs.
    std::vector<uint8_t> a = WriteBytes(*plain), b = WriteBytes(*reordered);
    ASSERT_EQ(a.size(), b.size());
    // The written data is a 64-byte header, then the string pool, then one 4-byte offset per
    // string; only that last block may differ.
    const uint32_t base = 64, offsetsAt = base + plain->strings.size();
    for (size_t i = 0; i < a.size(); ++i) {
        if (i < offsetsAt || i >= offsetsAt + 4 * plain->stringOffsets.size()) {
            ASSERT_EQ(a[i], b[i]) << "byte " << i;
        }
    }
    // Reversed offsets point outside the strings; lookups give the empty text instead of reading past them.
    EXPECT_STREQ(reordered->GetString(1), "");
}

TEST(SceneCompiler, GoldenBytes) {
    auto document = LoadFixture();
    const XmlNode& element = *FindResource(*document, "test_scene");
    cMemoryStream stream;
    cSceneCompiler compiler;
    // Compile writes the whole compiled resource straight to the stream.
    compiler.Compile(element, "test_scene", stream);
    std::vector<uint8_t> compiled(stream.GetData(), stream.GetData() + stream.GetSize());
    EXPECT_EQ(compiled, ReadFileBytes(kGoldenPath));
    // Writing the loaded scene gives the same bytes again.
    auto data = cSceneCompiler::CompileScene(element, "test_scene");
    ASSERT_NE(data, nullptr);
    // The compiler and WriteBytes of the loaded data must lay out identical bytes.
    EXPECT_EQ(WriteBytes(*data), compiled);
}

} // namespace
