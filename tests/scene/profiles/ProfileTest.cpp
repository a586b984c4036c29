// The player profile: file codes, the checksum framing, the engine body read from and written to the settings,
// activation, and a save that fails without costing the previous file.
#include "ProfileTestSupport.h"

#include "framework/cMemoryStream.h"
#include "scene/profiles/CheckedFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace profiletest;

namespace {

// Frames bytes the way profile files are framed; an empty payload is framed without any write.
std::vector<uint8_t> Frame(const std::vector<uint8_t>& payloadBytes) {
    cMemoryStream payload, out;
    if (!payloadBytes.empty())
        payload.Write(payloadBytes.data(), uint32_t(payloadBytes.size()));
    WriteChecked(payload, out);
    return std::vector<uint8_t>(out.GetData(), out.GetData() + out.GetSize());
}

bool Unframe(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& payloadBytes) {
    cMemoryStream in, payload;
    if (!bytes.empty())
        in.Write(bytes.data(), uint32_t(bytes.size()));
    // Rewinds, since writing left the position at the end and ReadChecked reads from the current
    // position.
    in.Seek(0, cStream::kSeekBegin);
    const bool ok = ReadChecked(in, payload);
    // ReadChecked must leave the payload rewound, ready for the body reader.
    EXPECT_EQ(payload.GetPosition(), 0u);
    payloadBytes.assign(payload.GetData(), payload.GetData() + payload.GetSize());
    return ok;
}

// Reads four bytes in host byte order, as the framing and body fields are compared here.
uint32_t U32At(const std::vector<uint8_t>& bytes, size_t at) {
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

TEST(ProfileFileCode, EachUtf8ByteIsASignedDecimal) {
    const struct {
        std::u16string name;
        const char* code;
    } cases[] = {
        {u"Anna", "6511011097"}, {u"anna", "9711011097"},
        {u"\u042F", "-48-81"},   {u"\u0410\u043D\u043D\u0430", "-48-112-48-67-48-67-48-80"},
        {u"A 1", "653249"},      {u"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cProfile::GetFileCode(c.name), c.code);
}

TEST(CheckedFraming, RoundTripsAndFramesAnEmptyPayloadAsZeroAndOne) {
    const struct {
        std::vector<uint8_t> payload;
        uint32_t checksum;
    } cases[] = {
        {{}, 1},
        {{'a', 'b', 'c'}, 0x024d0127},
        {[] {
             std::vector<uint8_t> big;
             // 3072 bytes counting 0 to 255 twelve times.
             for (int i = 0; i < 256 * 12; ++i)
                 big.push_back(uint8_t(i));
             return big;
         }(),
         0x152ffa4c},
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> framed = Frame(c.payload);
        ASSERT_EQ(framed.size(), 8 + c.payload.size());
        EXPECT_EQ(U32At(framed, 0), c.payload.size());
        EXPECT_EQ(U32At(framed, 4), c.checksum);
        std::vector<uint8_t> back;
        EXPECT_TRUE(Unframe(framed, back));
        EXPECT_EQ(back, c.payload);
    }
}

TEST(CheckedFraming, DamagedFramesFail) {
    const std::vector<uint8_t> good = Frame({'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'});
    std::vector<std::pair<const char*, std::vector<uint8_t>>> cases;
    auto cut = good;
    cut.pop_back();
    cases.push_back({"payload one byte short", cut});
    auto flipped = good;
    // Byte 10 is payload byte 2; byte 5 lies in the checksum; the all-0xFF length claims more
    // bytes than follow.
    flipped[10] ^= 0x20;
    cases.push_back({"payload byte changed", flipped});
    auto badSum = good;
    badSum[5] ^= 1;
    cases.push_back({"checksum changed", badSum});
    auto huge = good;
    huge[0] = huge[1] = huge[2] = huge[3] = 0xFF;
    cases.push_back({"length past the end", huge});
    const std::vector<uint8_t> empty = Frame({});
    // Every prefix of an empty frame shorter than its 8 bytes of framing must fail, not only the
    // empty one.
    for (size_t size = 0; size < 8; ++size)
        cases.push_back({"shorter than the framing", std::vector<uint8_t>(empty.begin(), empty.begin() + size)});
    for (const auto& [what, bytes] : cases) {
        std::vector<uint8_t> back;
        EXPECT_FALSE(Unframe(bytes, back)) << what << " " << bytes.size();
        // A failed read leaves no payload behind.
        EXPECT_TRUE(back.empty()) << what;
    }
}

using ProfileFile = ProfileFolder;

TEST_F(ProfileFile, SaveWritesTheVersionsAndTheSettingsAsTheyAreNow) {
    // Only "1" and "true" switch the system cursor on.
    const struct {
        const char* cursor;
        uint8_t stored;
    } cases[] = {{"yes", 0}, {"1", 1}, {"true", 1}, {"false", 0}, {"TRUE", 0}};
    StartManager();
    cSettings* settings = cSettings::Instance();
    settings->SetTextValue("sound_volume", "0.5");
    settings->SetTextValue("music_volume", "0.25");
    for (const auto& c : cases) {
        settings->SetTextValue("system_cursor", c.cursor);
        cProfile profile;
        profile.name = u"Anna";
        // The path joins the engine folder and the file code with a backslash.
        EXPECT_EQ(profile.GetFilePath(), dir.string() + "\\6511011097.profile");
        ASSERT_TRUE(profile.Save());
        std::vector<uint8_t> body;
        ASSERT_TRUE(Unframe(Read("6511011097.profile"), body));
        // The body is 17 bytes: format version 100, data version 1, the two volumes as 32-bit
        // floats (0x3f000000 is 0.5), then one cursor byte.
        ASSERT_EQ(body.size(), 17u) << c.cursor;
        EXPECT_EQ(U32At(body, 0), 100u);
        EXPECT_EQ(U32At(body, 4), 1u);
        EXPECT_EQ(U32At(body, 8), 0x3f000000u);  // 0.5
        EXPECT_EQ(U32At(body, 12), 0x3e800000u); // 0.25
        EXPECT_EQ(body[16], c.stored) << c.cursor;
    }
    EXPECT_EQ(Files(), std::vector<std::string>{"6511011097.profile"}); // no temporary file left behind
}

TEST_F(ProfileFile, ActivationAppliesTheSavedSettingsOrTheDefaults) {
    cSettings* settings = cSettings::Instance();
    settings->SetTextValue("sound_volume", "0.5");
    settings->SetTextValue("music_volume", "0.25");
    settings->SetTextValue("system_cursor", "true");
    {
        cProfile saved;
        saved.name = u"Anna";
        ASSERT_TRUE(saved.Save());
    }
    settings->SetTextValue("sound_volume", "0.75");
    settings->SetTextValue("system_cursor", "false");

    cProfile anna;
    anna.name = u"Anna";
    anna.MakeCurrent();
    EXPECT_TRUE(anna.loadedOk);
    // The volumes come back written with six decimals, so the settings were rewritten from the
    // file's floats and not left as text.
    EXPECT_EQ(settings->GetText("sound_volume"), "0.500000");
    EXPECT_EQ(settings->GetText("music_volume"), "0.250000");
    EXPECT_EQ(settings->GetText("system_cursor"), "true");

    // No file under this name: MakeCurrent takes the defaults and still counts as a good load.
    cProfile fresh; // no file yet: a new player's defaults
    fresh.name = u"Bob";
    fresh.MakeCurrent();
    EXPECT_TRUE(fresh.loadedOk);
    EXPECT_EQ(settings->GetText("sound_volume"), "1.000000");
    EXPECT_EQ(settings->GetText("music_volume"), "1.000000");
    EXPECT_EQ(settings->GetText("system_cursor"), "false");
    EXPECT_EQ(cProfile::GetCurrent(), &fresh);
}

TEST_F(ProfileFile, ADamagedFileIsReportedAndLeavesTheSettingsUntouched) {
    std::vector<uint8_t> good;
    {
        cProfile saved;
        saved.name = u"Anna";
        ASSERT_TRUE(saved.Save());
        good = Read("6511011097.profile");
    }
    std::vector<std::pair<const char*, std::vector<uint8_t>>> cases;
    auto cut = good;
    cut.resize(cut.size() - 3);
    cases.push_back({"cut", cut});
    auto flipped = good;
    // Byte 12 is payload byte 4, the data version, so the checksum no longer matches.
    flipped[12] ^= 0x40;
    cases.push_back({"checksum", flipped});
    // Whole framing around a 9-byte body, short of the 17 bytes a body needs.
    cases.push_back({"short body with whole framing", Frame({100, 0, 0, 0, 1, 0, 0, 0, 0})});
    cases.push_back({"under 8 bytes", {1, 2, 3}});
    cSettings* settings = cSettings::Instance();
    for (const auto& [what, bytes] : cases) {
        Write("6511011097.profile", bytes);
        settings->SetTextValue("sound_volume", "0.3");
        settings->SetTextValue("system_cursor", "1");
        log.clear();
        cProfile anna;
        anna.name = u"Anna";
        anna.MakeCurrent();
        EXPECT_FALSE(anna.loadedOk) << what;
        EXPECT_TRUE(Logged("damaged")) << what;
        // "0.3" stays unformatted, which shows nothing from the file was applied.
        EXPECT_EQ(settings->GetText("sound_volume"), "0.3") << what;
        EXPECT_EQ(settings->GetText("system_cursor"), "1") << what;
        // Each pass's anna ends with the loop body, so she stops being current before she goes.
        cProfile::ClearCurrent();
    }
}

TEST_F(ProfileFile, ActivationSavesThePreviousProfileAndNothingWhenAlreadyCurrent) {
    TestProfile a, b;
    a.name = u"a";
    b.name = u"b";
    a.generation = 7;
    a.MakeCurrent();
    EXPECT_EQ(a.loads, 1);
    // Making the current profile current again neither reloads nor saves it.
    a.MakeCurrent();
    EXPECT_EQ(a.loads, 1);
    EXPECT_EQ(a.saves, 0);
    b.MakeCurrent();
    EXPECT_EQ(a.saves, 1);
    EXPECT_EQ(b.loads, 1);
    EXPECT_EQ(cProfile::GetCurrent(), &b);

    TestProfile again;
    again.name = u"a";
    // A fresh object reading the file finds generation 7, which came from the save made when b was
    // activated.
    again.Load();
    EXPECT_TRUE(again.loadedOk);
    EXPECT_EQ(again.generation, 7);
}

TEST_F(ProfileFile, AFailedSaveKeepsThePreviousFile) {
    TestProfile anna;
    anna.name = u"Anna";
    anna.generation = 1;
    ASSERT_TRUE(anna.Save());
    const std::vector<uint8_t> first = Read("6511011097.profile");

    // The temporary file cannot be made: a folder has its name.
    std::filesystem::create_directory(Path(kSaveTempFileName));
    anna.generation = 2;
    EXPECT_FALSE(anna.Save());
    EXPECT_TRUE(Logged("Could not write"));
    // The earlier file keeps its bytes, because the new version is written to the temporary file
    // first.
    EXPECT_EQ(Read("6511011097.profile"), first);

    std::filesystem::remove(Path(kSaveTempFileName));
    EXPECT_TRUE(anna.Save());
    TestProfile back;
    back.name = u"Anna";
    back.Load();
    EXPECT_EQ(back.generation, 2);
    // Once the folder is gone the save goes through, leaving generation 2 in the file and no
    // temporary file behind.
    EXPECT_FALSE(Exists(kSaveTempFileName));
}

} // namespace
