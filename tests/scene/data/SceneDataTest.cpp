// Compiled scene files: round trips, the path search, string lookups, variants, the shared section readers and
// damaged files that must fail cleanly.
#include "SceneTestSupport.h"

#include "cByteOrderScope.h"
#include "framework/SceneSections.h"
#include "framework/cStream.h"
#include "platform/ByteOrder.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <functional>
#include <string>

using namespace scenetest;

namespace {

// Compiles the "test_scene" resource of the shared fixture document into fresh scene data, so each
// test starts from its own copy that it can change or damage.
std::unique_ptr<cSceneData> CompileFixture() {
    auto document = LoadFixture();
    return cSceneCompiler::CompileScene(*FindResource(*document, "test_scene"), "test_scene");
}

// Compares two scene data objects section by section. Nodes and clips are copied first so that
// their scene back-pointers can be cleared before the raw byte comparison. The other sections are
// compared as raw bytes, with parameters and properties taken as 8-byte records.
void ExpectSameSections(const cSceneData& a, const cSceneData& b) {
    EXPECT_EQ(a.strings, b.strings);
    EXPECT_EQ(a.stringOffsets, b.stringOffsets);
    ASSERT_EQ(a.nodes.size(), b.nodes.size());
    for (size_t i = 0; i < a.nodes.size(); ++i) {
        cSceneNode x = a.nodes[i], y = b.nodes[i];
        // Each data object's nodes point at their own owner, so these pointers differ between two
        // copies even when the file contents are identical.
        x.scene = y.scene = nullptr;
        EXPECT_EQ(std::memcmp(&x, &y, sizeof(x)), 0) << "node " << i;
    }
    ASSERT_EQ(a.matrices.size(), b.matrices.size());
    EXPECT_EQ(std::memcmp(a.matrices.data(), b.matrices.data(), a.matrices.size() * sizeof(cMatrix)), 0);
    ASSERT_EQ(a.colours.size(), b.colours.size());
    EXPECT_EQ(std::memcmp(a.colours.data(), b.colours.data(), a.colours.size() * sizeof(cColor)), 0);
    ASSERT_EQ(a.parameters.size(), b.parameters.size());
    // Parameter and property records are compared as 8 bytes each, the record size this comparison
    // assumes.
    EXPECT_EQ(std::memcmp(a.parameters.data(), b.parameters.data(), a.parameters.size() * 8), 0);
    ASSERT_EQ(a.properties.size(), b.properties.size());
    EXPECT_EQ(std::memcmp(a.properties.data(), b.properties.data(), a.properties.size() * 8), 0);
    ASSERT_EQ(a.clips.size(), b.clips.size());
    for (size_t i = 0; i < a.clips.size(); ++i) {
        cSceneClip x = a.clips[i], y = b.clips[i];
        x.scene = y.scene = nullptr;
        EXPECT_EQ(std::memcmp(&x, &y, sizeof(x)), 0) << "clip " << i;
    }
}

TEST(SceneData, WriteAndReadBackGivesTheSameSections) {
    auto compiled = CompileFixture();
    ASSERT_NE(compiled, nullptr);
    // Reserved words survive the trip as well.
    compiled->nodes[2].reserved = 7;
    // Reserved fields are set to non-zero values so that the round trip shows the writer copies
    // them rather than writing zeros.
    compiled->clips[1].reserved2 = 9;
    // Writes the compiled data to bytes and parses them into a second, independent data object.
    auto read = ReadBytes(WriteBytes(*compiled));
    ASSERT_NE(read, nullptr);
    ExpectSameSections(*compiled, *read);
    // After reading, each node and clip must point back at the data object that now holds it, not
    // at the one that was written.
    for (const cSceneNode& node : read->nodes)
        EXPECT_EQ(node.scene, read.get());
    for (const cSceneClip& clip : read->clips)
        EXPECT_EQ(clip.scene, read.get());
}

TEST(SceneData, BackReferencesAreWrittenAsZero) {
    auto compiled = CompileFixture();
    ASSERT_NE(compiled, nullptr);
    std::vector<uint8_t> bytes = WriteBytes(*compiled);
    // The header is 64 bytes of 8-byte (offset, count) pairs, with offsets counted from the end of
    // the header. Byte 16 is therefore section 2's offset (nodes) and byte 56 is section 7's
    // offset (clips).
    const uint32_t nodesAt = 64 + plat::LoadLe32(&bytes[16]), clipsAt = 64 + plat::LoadLe32(&bytes[56]);
    for (size_t i = 0; i < compiled->nodes.size(); ++i)
        EXPECT_EQ(plat::LoadLe32(&bytes[nodesAt + i * 72]), 0u);
    for (size_t i = 0; i < compiled->clips.size(); ++i)
        EXPECT_EQ(plat::LoadLe32(&bytes[clipsAt + i * 32]), 0u);
}

TEST(SceneData, ReadsFromTheStreamPositionAndWritesAtTheTargetPosition) {
    auto compiled = CompileFixture();
    ASSERT_NE(compiled, nullptr);
    cMemoryStream stream;
    // A six-byte prefix means the writer cannot be starting at position 0 by chance.
    stream.Write("prefix", 6);
    WriteCompiledScene(stream, *compiled);
    // After writing, the stream position is at the end of what was written, which is also the
    // stream's size.
    const uint32_t end = stream.GetPosition();
    EXPECT_EQ(end, stream.GetSize());
    // Appending after the scene and then checking the prefix shows the writer left the bytes
    // before its start untouched.
    stream.Write("tail", 4);
    EXPECT_EQ(std::memcmp(stream.GetData(), "prefix", 6), 0);
    // The reader starts at the current position (6). Reading back the same sections shows that
    // offsets in the file are relative to where the scene begins, not to the start of the stream.
    stream.Seek(6, cStream::kSeekBegin);
    auto read = ReadCompiledScene(stream);
    ASSERT_NE(read, nullptr);
    ExpectSameSections(*compiled, *read);
}

TEST(SceneData, FindNodeTakesTheFirstMatch) {
    auto data = CompileText("<resource>"
                            "<object name=\"a\" tag=\"first\"/>"
                            "<object name=\"a\" tag=\"second\"><object name=\"b\"/></object>"
                            "<object name=\"c\"><object name=\"d\"><object name=\"e\"/></object></object>"
                            "</resource>",
                            "menu");
    ASSERT_NE(data, nullptr);
    // Gives the value string of a node's first property, or "-" when there is no node or the node
    // has no properties.
    auto tag = [&](const cSceneNode* node) {
        return node && node->firstProperty < node->endProperty
                   ? std::string(data->GetString(data->properties[node->firstProperty].value))
                   : std::string("-");
    };
    // Two siblings are both named "a"; the search takes the first in order, even though only the
    // second could match a longer path.
    EXPECT_EQ(tag(data->FindNode("menu/a")), "first");
    EXPECT_EQ(data->FindNode("menu/a/b"), nullptr); // only the second "a" has a "b"
    const cSceneNode* e = data->FindNode("menu/c/d/e");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(data->GetString(e->name), std::string("e"));
    // A search started from a given node takes a path relative to it, without the root's name.
    EXPECT_EQ(data->FindNode("d/e", data->FindNode("menu/c")), e);
    // A path of just the root's name resolves to the root node itself.
    EXPECT_EQ(data->FindNode("menu"), data->GetRoot());
    // Misses: wrong root name, unknown child, a skipped level, the empty path, an empty segment,
    // and a different letter case.
    for (const char* miss : {"other/a", "menu/x", "menu/c/e", "", "menu//a", "Menu/a"})
        EXPECT_EQ(data->FindNode(miss), nullptr) << miss;
}

TEST(SceneData, StringIndicesOutsideTheTableReadAsEmpty) {
    auto data = CompileFixture();
    ASSERT_NE(data, nullptr);
    const int32_t count = int32_t(data->stringOffsets.size());
    // Index 0 holds the scene's own name and the last index holds the last string in the table.
    EXPECT_STREQ(data->GetString(0), "test_scene");
    EXPECT_STREQ(data->GetString(count - 1), "click");
    // Negative indices, indices at or past the table size, and INT32_MAX all read as the empty
    // string rather than failing.
    for (int32_t index : {-1, -2, count, count + 1, INT32_MAX})
        EXPECT_STREQ(data->GetString(index), "") << index;

    // A node whose name index is past the table loads and is nameless.
    std::vector<uint8_t> bytes = WriteBytes(*data);
    const uint32_t nodesAt = 64 + plat::LoadLe32(&bytes[16]);
    // Node 1 starts 72 bytes into the nodes section, and its name index is the little-endian word
    // at byte 40 of the record.
    bytes[nodesAt + 72 + 40] = 0xC8; // door's name: string 200
    auto read = ReadBytes(bytes);
    ASSERT_NE(read, nullptr);
    // The reader accepts the out-of-range name instead of rejecting the file. The node then reads
    // as nameless, so the path search can no longer find "door".
    EXPECT_STREQ(read->GetString(read->nodes[1].name), "");
    EXPECT_EQ(read->FindNode("test_scene/door"), nullptr);
}

TEST(SceneData, VariantsFollowShaderSupport) {
    // Bit 0 of the variant removes the node when shaders are off and bit 1 removes it when shaders
    // are on. Variant 3 is therefore never created, and variant 0 is always created.
    struct {
        uint32_t variant;
        bool withShaders, withoutShaders;
    } cases[] = {{0, true, true}, {1, true, false}, {2, false, true}, {3, false, false}};
    for (const auto& c : cases) {
        cSceneNode node;
        node.variant = c.variant;
        EXPECT_EQ(node.IsCreated(true), c.withShaders) << c.variant;
        EXPECT_EQ(node.IsCreated(false), c.withoutShaders) << c.variant;
    }
}

// ReadSectionBytes reads count × record size bytes starting at base + offset. With base 2, {4, 1}
// reads bytes 6 to 9, which give 0x12345678 little-endian. {0, 2} reads 8 bytes from position 2,
// ending exactly at the stream's 10-byte end.
TEST(SceneSections, SectionsAreReadFromTheBaseAndOffsetWithTheirRecordSize) {
    cMemoryStream stream;
    const uint8_t bytes[] = {0xAA, 0xAA, 1, 0, 0, 0, 0x78, 0x56, 0x34, 0x12};
    stream.Write(bytes, sizeof(bytes));
    std::vector<uint8_t> section;
    ASSERT_TRUE(ReadSectionBytes(stream, 2, {4, 1}, 4, section, "test"));
    EXPECT_EQ(plat::LoadLe32(section.data()), 0x12345678u);
    ASSERT_TRUE(ReadSectionBytes(stream, 2, {0, 2}, 4, section, "test"));
    EXPECT_EQ(section.size(), 8u);
    ASSERT_TRUE(ReadSectionBytes(stream, 2, {80, 0}, 4, section, "test")); // empty: nothing read, wherever it lies
    EXPECT_TRUE(section.empty());
    // 2 + 4 + 2 × 4 = 14 is past the 10-byte stream, so the read fails and leaves the output empty
    // rather than partly filled.
    EXPECT_FALSE(ReadSectionBytes(stream, 2, {4, 2}, 4, section, "test")); // one record past the end
    EXPECT_TRUE(section.empty());
}

// LogCapture supplies the log vector that each damaged case checks for a line.
class DamagedScene : public LogCapture {};

TEST_F(DamagedScene, FailsWithALogLine) {
    auto compiled = CompileFixture();
    ASSERT_NE(compiled, nullptr);
    const std::vector<uint8_t> good = WriteBytes(*compiled);
    // Gives the header byte for a section's field: field 0 is the offset and field 1 is the count.
    // For example, (2, 1) is byte 20, the node count.
    auto header = [&](int section, int field) { return size_t(section * 8 + field * 4); };
    auto put = [](std::vector<uint8_t>& b, size_t at, uint32_t value) {
        b[at] = uint8_t(value);
        b[at + 1] = uint8_t(value >> 8);
        b[at + 2] = uint8_t(value >> 16);
        b[at + 3] = uint8_t(value >> 24);
    };
    const size_t nodesAt = 64 + plat::LoadLe32(&good[header(2, 0)]);
    const size_t stringsAt = 64 + plat::LoadLe32(&good[header(1, 0)]);
    // Gives the byte of a field inside a 72-byte node record.
    auto node = [&](int index, int field) { return nodesAt + size_t(index) * 72 + size_t(field); };

    // Each case damages one thing. The node fields touched are the child range (bytes 8 and 12),
    // the model parameter range (20), the property range (24, 28), the clip range (36), the matrix
    // index (56) and the colour index (60). In the wrapping count, 0x38E38E4 × 72 is 2^32 + 32, so
    // a 32-bit size would be just 32 bytes, which fits in the file. stringsAt is where section 1
    // begins; the cases treat its second word as a string offset and the byte just before it as
    // the last string byte.
    struct {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
    } cases[] = {
        {"shorter than the header", [](auto& b) { b.resize(40); }},
        {"cut inside the last section", [](auto& b) { b.pop_back(); }},
        {"section offset past the end", [&](auto& b) { put(b, header(3, 0), 0x7FFFFFF0); }},
        {"count whose size wraps 32 bits", [&](auto& b) { put(b, header(2, 1), 0x38E38E4); }},
        {"huge count", [&](auto& b) { put(b, header(0, 1), 0xFFFFFFFF); }},
        {"no nodes", [&](auto& b) { put(b, header(2, 1), 0); }},
        {"child range past the nodes", [&](auto& b) { put(b, node(0, 12), 5); }},
        {"child range reversed", [&](auto& b) { put(b, node(0, 12), 0); }},
        {"child before its parent", [&](auto& b) { put(b, node(3, 8), 1), put(b, node(3, 12), 2); }},
        {"node with two parents", [&](auto& b) { put(b, node(2, 8), 3), put(b, node(2, 12), 4); }},
        {"model parameter range", [&](auto& b) { put(b, node(1, 20), 3); }},
        {"property range", [&](auto& b) { put(b, node(2, 24), 4), put(b, node(2, 28), 4); }},
        {"clip range", [&](auto& b) { put(b, node(0, 36), 0xFFFFFFFF); }},
        {"matrix index", [&](auto& b) { put(b, node(1, 56), 2); }},
        {"colour index -1", [&](auto& b) { put(b, node(3, 60), 0xFFFFFFFF); }},
        {"string offset past the strings", [&](auto& b) { put(b, stringsAt + 4, 0x1000); }},
        {"strings without a final NUL", [&](auto& b) { b[stringsAt - 1] = 'x'; }},
    };
    for (const auto& c : cases) {
        // Each case damages a fresh copy of the good bytes, so damage never builds up from one
        // case to the next.
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        // The log is cleared so that the line checked below comes from this case alone.
        log.clear();
        EXPECT_EQ(ReadBytes(bytes), nullptr) << c.what;
        EXPECT_FALSE(log.empty()) << c.what;
    }
    // The undamaged bytes still read, which shows that each failure above comes from its own
    // damage.
    EXPECT_NE(ReadBytes(good), nullptr);
}

TEST_F(DamagedScene, ReorderedOffsetsAreOnlyCheckedWithoutTheFlag) {
    auto compiled = CompileFixture();
    ASSERT_NE(compiled, nullptr);
    // Byte-swapped offsets point far outside the string bytes, so the default reading rejects the
    // file.
    for (uint32_t& offset : compiled->stringOffsets)
        offset = __builtin_bswap32(offset);
    const std::vector<uint8_t> bytes = WriteBytes(*compiled);
    EXPECT_EQ(ReadBytes(bytes), nullptr);
    // With the big-endian flag set, the same bytes load. The offsets are then not checked, and bad
    // ones read as empty strings.
    cByteOrderScope bigEndian(true);
    auto read = ReadBytes(bytes);
    // The order is restored before the lookups below. The strings were already read, so they stay
    // empty, and "door" can no longer be found by name.
    bigEndian.Restore();
    ASSERT_NE(read, nullptr);
    EXPECT_STREQ(read->GetString(3), "");
    EXPECT_EQ(read->FindNode("test_scene/door"), nullptr);
}

} // namespace
