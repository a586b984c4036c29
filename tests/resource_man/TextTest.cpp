// Localised text tables: ids, the game configuration's text groups, text resources and their binary form.
#include "ResourceTestUtil.h"

#include "cByteOrderScope.h"
#include "framework/cMemoryStream.h"
#include "framework/cStream.h"
#include "resource_man/cResourceHandle.h"
#include "resource_man/cResourceManager.h"
#include "resource_man/cTextManager.h"
#include "resource_man/cTextResource.h"

#include <fstream>
#include <iterator>
#include <string>

namespace {

TEST(TextIdTest, SplitsAtTheLastTwoBackslashes) {
    struct Case {
        const char* id;
        const char* chapter;
        const char* section;
        const char* phrase;
    };
    // Worked cases: the last two backslashes split off section and phrase, so "a\\b\\menu\\start"
    // keeps "a\\b" as its chapter; parts that are missing become "default", but "\\start" gives an
    // empty section because an empty name stands before its backslash.
    const Case cases[] = {
        {"start", "default", "default", "start"},
        {"menu\\start", "default", "menu", "start"},
        {"ui\\menu\\start", "ui", "menu", "start"},
        {"a\\b\\menu\\start", "a\\b", "menu", "start"},
        {"", "default", "default", ""},
        {"\\start", "default", "", "start"},
    };
    for (const Case& c : cases) {
        std::string chapter, section, phrase;
        SplitTextId(c.id, chapter, section, phrase);
        EXPECT_EQ(chapter, c.chapter) << c.id;
        EXPECT_EQ(section, c.section) << c.id;
        EXPECT_EQ(phrase, c.phrase) << c.id;
    }
}

class TextManagerTest : public ScratchFolderTest {
protected:
    void SetUp() override {
        ScratchFolderTest::SetUp();
        texts_ = cTextManager::Instance();
    }
    void TearDown() override {
        // Removes every source these tests add from the shared manager.
        for (const char* source : {"config", "declared", "declared.pack"})
            cResourceManager::Instance()->RemoveSource(source);
        ScratchFolderTest::TearDown();
    }

    cTextManager* texts_ = nullptr;
};

TEST_F(TextManagerTest, LoadsConfigurationTextGroups) {
    // Chapters and sections are named groups under the group named "texts"; a later element whose
    // name attribute is "texts", even though its tag is "other", overrides "start", and the
    // "fonts" group is not read.
    WriteFile("config/game_config.xml",
              "<config>"
              "<group name=\"game\">"
              "<group name=\"texts\">"
              "<group name=\"menu\"><group name=\"buttons\">"
              "<phrase name=\"start\" text=\"Start\"/>"
              "<phrase name=\"lines\" text=\"one\\ntwo&#xA;three\"/>"
              "<phrase name=\"bare\"/>"
              "<phrase name=\"cafe\" text=\"Caf\xc3\xa9\"/>"
              "<group name=\"nested\"><phrase name=\"inner\" text=\"Inner\"/></group>"
              "<item name=\"skipped\" text=\"x\"/>"
              "</group></group>"
              "<group><group name=\"sec\"><phrase name=\"p\" text=\"unnamed chapter\"/></group></group>"
              "</group>"
              "<other name=\"texts\"><group name=\"menu\"><group name=\"buttons\">"
              "<phrase name=\"start\" text=\"Later\"/>"
              "</group></group></other>"
              "<group name=\"fonts\"><group name=\"menu\"><group name=\"buttons\">"
              "<phrase name=\"fonts\" text=\"not texts\"/>"
              "</group></group></group>"
              "</group>"
              "</config>");
    cResourceManager::Instance()->AddSource("config");
    cResourceHandle config;
    config.AssignByName("game_config");
    ASSERT_TRUE(config);
    texts_->LoadTexts(config);

    struct Case {
        const char* id;
        std::u16string text;
    };
    // Worked cases: both an escaped "\\n" and "&#xA;" become newlines, a phrase without text reads
    // "def", an "item" element is not a phrase, and an unnamed group gives the chapter "default",
    // so "sec\\p" splits into that chapter.
    const Case cases[] = {
        {"menu\\buttons\\start", u"Later"}, // the later group wins
        {"menu\\buttons\\lines", u"one\ntwo\nthree"},
        {"menu\\buttons\\bare", u"def"},
        {"menu\\buttons\\cafe", u"Caf\u00e9"},
        {"menu\\buttons\\inner", u"Inner"}, // nested groups add no level
        {"menu\\buttons\\skipped", u""},
        {"menu\\buttons\\fonts", u""},
        {"sec\\p", u"unnamed chapter"},     // a chapter without name is "default"
        {"menu\\buttons\\missing", u""},    // section exists, phrase does not
        {"nochapter\\buttons\\start", u""}, // no such chapter
        {"start", u""},                     // no fallback to other chapters
    };
    for (const Case& c : cases)
        EXPECT_EQ(texts_->GetText(c.id), c.text) << c.id;
    EXPECT_EQ(texts_->FindText("menu", "buttons", "start"), u"Later");
    EXPECT_EQ(texts_->FindText("menu", "nothing", "start"), u"");

    cResourceHandle empty;
    // An empty handle must be accepted; the test only needs the call to return.
    texts_->LoadTexts(empty);
}

TEST_F(TextManagerTest, DeeplyNestedGroupsLoadOrAreRefusedWithoutRunningOffTheStack) {
    // 500 groups inside a section still add no level; the 6,070 of a fuzzing find are refused by the XML reader.
    std::string deep = "<config><group><group name=\"texts\"><group name=\"c\"><group name=\"s\">";
    // Five hundred unnamed groups wrap "p", and a phrase follows each closing tag; all of them
    // land in section "s".
    for (int i = 0; i < 500; ++i)
        deep += "<group>";
    deep += "<phrase name=\"p\" text=\"deep\"/>";
    for (int i = 0; i < 500; ++i)
        deep += "</group><phrase name=\"q" + std::to_string(i) + "\" text=\"after\"/>";
    deep += "</group></group></group></group></config>";
    WriteFile("config/game_config.xml", deep);
    cResourceManager::Instance()->AddSource("config");
    cResourceHandle config;
    config.AssignByName("game_config");
    ASSERT_TRUE(config);
    texts_->LoadTexts(config);
    EXPECT_EQ(texts_->GetText("c\\s\\p"), u"deep");
    EXPECT_EQ(texts_->GetText("c\\s\\q0"), u"after");
    EXPECT_EQ(texts_->GetText("c\\s\\q499"), u"after");
    // The handle lets go before its source is removed, since removing a source deletes its
    // resources.
    config.Release();
    cResourceManager::Instance()->RemoveSource("config");

    // The fuzzing input lies beside the tests; its nesting must be refused by the XML reader with
    // a log line.
    std::ifstream finding(KARVEL_TEST_DIR "/../fuzz/corpus/text_xml/text-groups-nested-6070.xml", std::ios::binary);
    ASSERT_TRUE(finding.good());
    WriteFile("config/game_config.xml", std::string(std::istreambuf_iterator<char>(finding), {}));
    LogCapture log;
    cResourceManager::Instance()->AddSource("config");
    config.AssignByName("game_config");
    ASSERT_TRUE(config);
    texts_->LoadTexts(config);
    EXPECT_TRUE(log.Contains("XML nested deeper than 512 elements"));
}

TEST_F(TextManagerTest, DeclaredTextResourceLoadsAndSurvivesPackRoundTrip) {
    // The second chapter, its section and its phrase have no names, so they read as "default",
    // "default" and "def"; the "other" element is skipped.
    WriteFile("declared/texts.resource",
              "<resources><resource name=\"Strings\" type=\"text_resource\">"
              "<chapter name=\"c\"><section name=\"s\"><phrase name=\"p\" text=\"x\\ny&#xA;z\"/></section></chapter>"
              "<chapter><section><phrase text=\"d\"/><other name=\"o\"/></section></chapter>"
              "</resource></resources>");
    cResourceManager* manager = cResourceManager::Instance();
    manager->AddSource("declared");
    cResource* declared = FindInTable(GetTextResourceTable(), "Strings");
    ASSERT_NE(declared, nullptr);
    declared->AddRef();
    const cChapterTable expected = {{"c", {{"s", {{"p", u"x\ny\nz"}}}}}, {"default", {{"default", {{"def", u"d"}}}}}};
    EXPECT_EQ(static_cast<cTextResource*>(declared)->GetTable(), expected);
    ReleaseResource(declared);
    // After the last release the resource unloads, and its table is left empty.
    EXPECT_TRUE(static_cast<cTextResource*>(declared)->GetTable().empty());

    cMemoryStream pack;
    manager->SavePack("declared", pack, 0);
    WriteFile("declared.pack", std::string(reinterpret_cast<const char*>(pack.GetData()), pack.GetSize()));
    // The folder source goes first, so that "Strings" is looked up from the pack alone.
    manager->RemoveSource("declared");
    manager->AddSource("declared.pack");
    cResource* packed = FindInTable(GetTextResourceTable(), "Strings");
    ASSERT_NE(packed, nullptr);
    EXPECT_EQ(packed->GetTypeName(), "text_resource");
    packed->AddRef();
    EXPECT_EQ(static_cast<cTextResource*>(packed)->GetTable(), expected);
    ReleaseResource(packed);
}

TEST(TextTableTest, BinaryRoundTripAndDamage) {
    // Holds an empty phrase, an empty section "t", and text outside the basic plane, so that
    // surrogate pairs survive.
    const cChapterTable table = {
        {"b", {{"s", {{"p2", u"two"}, {"p1", u"\u00e9\U0001F600"}}}}},
        {"a", {{"s", {{"empty", u""}}}, {"t", {}}}},
    };
    cMemoryStream stream;
    WriteChapterTable(stream, table);
    const std::string bytes(reinterpret_cast<const char*>(stream.GetData()), stream.GetSize());
    // Chapters in name order: "a" first.
    EXPECT_EQ(bytes.substr(0, 9), std::string("\2\0\0\0\1\0\0\0a", 9));
    stream.Seek(0, cStream::kSeekBegin);
    // Starts with a stale chapter to show that reading replaces the whole table.
    cChapterTable copy = {{"stale", {}}};
    ASSERT_TRUE(ReadChapterTable(stream, copy));
    EXPECT_EQ(copy, table);

    // Cut short: the reader fails instead of reading past the end.
    cMemoryStream cut;
    cut.Write(bytes.data(), static_cast<uint32_t>(bytes.size() - 3));
    cut.Seek(0, cStream::kSeekBegin);
    LogCapture log;
    EXPECT_FALSE(ReadChapterTable(cut, copy));

    // Under the big-endian flag the counts are reversed, which the engine's own reader cannot read.
    cMemoryStream swapped;
    cByteOrderScope bigEndian(true);
    WriteChapterTable(swapped, table);
    bigEndian.Restore();
    // With the flag the chapter count is written big-endian; read in the default order, those
    // bytes give 0x02000000 chapters, so the read fails.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(swapped.GetData()), 9), std::string("\0\0\0\2\0\0\0\1a", 9));
    swapped.Seek(0, cStream::kSeekBegin);
    EXPECT_FALSE(ReadChapterTable(swapped, copy));
}

} // namespace
