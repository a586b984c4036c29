// "game_config": its elements in any order, the switches that only "1" and "true" turn on, the store link, fonts
// and cursor offsets; a missing one ends the program.
#include "StartedGame.h"

#include "framework/XmlDocument.h"
#include "framework/cMemoryStream.h"
#include "framework/cSettings.h"
#include "framework/cStream.h"
#include "graphics/text/cGraphicsTextBase.h"
#include "resource_man/cResourceManager.h"
#include "scene/controls/cMouseCursor.h"
#include "sources/framework/GameConfig.h"

#include <filesystem>

namespace {

using namespace gametest;

// Parses text as an XML document and applies it as the game configuration. The stream is rewound
// after writing so that Load reads from the first byte; a failed parse ends only this helper,
// through the ASSERT.
void Apply(const std::string& text) {
    cMemoryStream stream;
    stream.Write(text.data(), static_cast<uint32_t>(text.size()));
    stream.Seek(0, cStream::kSeekBegin);
    XmlDocument document;
    ASSERT_TRUE(document.Load(stream));
    ApplyGameConfig(document.GetRoot());
}

// Requests the named cursor and runs a zero-time update so the request takes effect before the hot
// spot is read.
cVector3 HotSpotOf(const std::string& cursorName) {
    cMouseCursor* cursor = cMouseCursor::Instance();
    cursor->SetCursor(cursorName);
    cursor->Update(0.0f);
    return cursor->GetHotSpot();
}

class GameConfigTest : public StartedGame {
protected:
    void SetUp() override {
        StartedGame::SetUp();
        ASSERT_TRUE(StartUp("-empty"));
    }
};

// "yes" does not switch invert_horizontal on, while "1" switches skip_wrap on. The appstore
// attributes are stored as text, with app_visible reading "false" when it is absent, and the
// offset "0 -5 0" becomes the hand's hot spot.
TEST_F(GameConfigTest, ElementsInAnyOrderAndOnlyOneOrTrueSwitchesOn) {
    Apply(R"(<game_config>
        <cursors><cursor name="hand" model="cursors.g_hand" offset="0 -5 0"/><other name="x"/>
                 <cursor name="lens" model="cursors.g_lens"/></cursors>
        <fonts><font id="7" name="font_main" no_filter="1"/></fonts>
        <config invert_horizontal="yes" skip_wrap="1"/>
        <appstore link="https://example.org" enabled="true"/>
        <texts><text name="strings"/></texts>
    </game_config>)");
    cGraphicsTextBase* text = cGraphicsTextBase::Instance();
    EXPECT_FALSE(text->GetMirror());
    EXPECT_TRUE(text->GetNoWrap());
    EXPECT_EQ(text->GetFontTable().count(7), 1u);
    cSettings* settings = cSettings::Instance();
    EXPECT_EQ(settings->GetText("app_link"), "https://example.org");
    EXPECT_EQ(settings->GetText("app_enabled"), "true");
    EXPECT_EQ(settings->GetText("app_visible"), "false");
    const cVector3 hand = HotSpotOf("hand");
    EXPECT_FLOAT_EQ(hand.y, -5.0f);
    EXPECT_FLOAT_EQ(hand.x, 0.0f);
    // Without an offset the cursor keeps the one there is.
    HotSpotOf("cursor");
    EXPECT_FLOAT_EQ(HotSpotOf("lens").y, HotSpotOf("cursor").y);

    // A second Apply without skip_wrap turns it off, so switches are set from each document afresh
    // rather than kept from the one before.
    Apply(R"(<game_config><config invert_horizontal="true"/></game_config>)");
    EXPECT_TRUE(text->GetMirror());
    EXPECT_FALSE(text->GetNoWrap()) << "a missing switch is off";
}

TEST_F(GameConfigTest, AMissingConfigurationEndsTheProgram) {
    // EXPECT_EXIT runs the block in a child process. With the "data" source gone, the
    // configuration cannot be found, and the child must exit with code 1 and print the message on
    // stderr.
    EXPECT_EXIT(
        {
            cResourceManager::Instance()->RemoveSource("data");
            ReadGameConfig();
        },
        ::testing::ExitedWithCode(1), "game_config.xml is missing!");
}

} // namespace

namespace {

// Resets g_bigEndian after each test because it is global and the "-reorder" run sets it.
class PackCommandLineTest : public GameConfigTest {
protected:
    void TearDown() override {
        g_bigEndian = false;
        GameConfigTest::TearDown();
    }
    cTempFolder out_{"karvel_pack"};
};

// ProcessPackCommandLine returns true for a normal start and false once it has packed, in which
// case it writes the exit code into code.
TEST_F(PackCommandLineTest, LocalisationsWithoutPackAndThePackBuilderOtherwise) {
    cResourceManager* resources = cResourceManager::Instance();
    int code = -1;
    // "-loc" adds its source; the last "-loc" has no code and is ignored.
    EXPECT_TRUE(ProcessPackCommandLine("-loc de -loc", code));
    EXPECT_NE(resources->FindSource("localization.de"), nullptr);
    resources->RemoveSource("localization.de");

    // Any argument holding "-pack" builds (the folder is the first argument without a leading "-").
    const std::string compressed = (out_ / "compressed").string();
    // A longer file of that name is replaced, not overwritten in part.
    std::filesystem::create_directories(out_ / "compressed");
    // Puts 32 MiB of 'x' (32 << 20 = 33554432 bytes) in place beforehand, so a smaller file after
    // packing shows the file was replaced.
    cTempFolder::Put(out_ / "compressed" / "data", std::string(32u << 20, 'x'));
    // "-xpack" holds no "-pack": a normal start.
    EXPECT_TRUE(ProcessPackCommandLine("-xpack", code));
    // "-packed" contains "-pack", so this call builds, and its "-loc de" is ignored.
    EXPECT_FALSE(ProcessPackCommandLine("-packed " + compressed + " -loc de", code));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(resources->FindSource("localization.de"), nullptr) << "no localisation is added while packing";
    EXPECT_LT(std::filesystem::file_size(out_ / "compressed" / "data"), 32u << 20);
    EXPECT_TRUE(std::filesystem::is_regular_file(out_ / "compressed" / "localization"));
    EXPECT_FALSE(g_bigEndian);

    const std::string stored = (out_ / "stored").string();
    // "-reorder" sets big-endian output, and "-no_compress" leaves data larger than the compressed
    // build.
    EXPECT_FALSE(ProcessPackCommandLine("-pack -reorder -no_compress " + stored, code));
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(g_bigEndian);
    EXPECT_GT(std::filesystem::file_size(out_ / "stored" / "data"),
              std::filesystem::file_size(out_ / "compressed" / "data"));
}

TEST_F(PackCommandLineTest, AFolderThatCannotBeMadeEndsWithOne) {
    // A regular file stands where a folder must be created, so packing fails and the exit code is
    // 1.
    cTempFolder::Put(out_ / "file", "in the way");
    int code = -1;
    EXPECT_FALSE(ProcessPackCommandLine("-pack " + (out_ / "file" / "packs").string(), code));
    EXPECT_EQ(code, 1);
}

} // namespace
