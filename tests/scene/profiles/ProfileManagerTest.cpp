// The profile manager: "profiles.data" written and read back, a missing, damaged or foreign list, names compared
// with and without case, rename, delete, repair, orphan files and names too long for a file.
#include "ProfileTestSupport.h"

#include "framework/cMemoryStream.h"
#include "scene/profiles/CheckedFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace profiletest;

namespace {

using ProfileStore = ProfileFolder;

// The file code of "Anna": each UTF-8 byte as a decimal, 'A' 65, 'n' 110, 'n' 110, 'a' 97, as the
// file-code test in the profile tests checks.
const std::string kAnnaFile = "6511011097.profile";

// Gives the names as a value, in the manager's order, so a whole list can be compared in one
// expectation.
std::vector<std::u16string> Names(cProfileManager* manager) {
    std::vector<std::u16string> names;
    manager->GetProfileNames(names);
    return names;
}

// Wraps bytes in the checked framing (a length, then a checksum, then the bytes), the form in
// which the manager reads "profiles.data" and profile files.
std::vector<uint8_t> FramePayload(const std::vector<uint8_t>& bytes) {
    cMemoryStream payload, out;
    payload.Write(bytes.data(), uint32_t(bytes.size()));
    WriteChecked(payload, out);
    return std::vector<uint8_t>(out.GetData(), out.GetData() + out.GetSize());
}

// A list payload as the manager writes it, with the header fields given.
std::vector<uint8_t> ListPayload(const char* magic, uint32_t format, uint32_t data, uint32_t body,
                                 const std::vector<std::u16string>& names, const std::u16string& current) {
    // Layout: magic at bytes 0 to 3, format, data and body versions at 4, 8 and 12, a zero byte at
    // 16, the name count from byte 17, each name as its length then its UTF-16 units low byte
    // first, and last the current name.
    std::vector<uint8_t> bytes(magic, magic + 4);
    PutU32(bytes, format);
    PutU32(bytes, data);
    PutU32(bytes, body);
    bytes.push_back(0);
    PutU32(bytes, uint32_t(names.size()));
    auto putName = [&bytes](const std::u16string& name) {
        PutU32(bytes, uint32_t(name.size()));
        for (char16_t unit : name) {
            bytes.push_back(uint8_t(unit & 0xFF));
            bytes.push_back(uint8_t(unit >> 8));
        }
    };
    for (const auto& name : names)
        putName(name);
    putName(current);
    return bytes;
}

TEST_F(ProfileStore, FirstStartWithoutAListHasNoProfiles) {
    cProfileManager* manager = StartManager();
    // The first start is no damage: nothing is reported as an error.
    EXPECT_TRUE(Logged("No profile list yet"));
    EXPECT_FALSE(Logged("Error"));
    // Starts non-empty to show that GetProfileNames clears the vector even when it returns false
    // for an empty store.
    std::vector<std::u16string> names = {u"stale"};
    EXPECT_FALSE(manager->GetProfileNames(names));
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(manager->GetProfileCount(), 0u);
    EXPECT_EQ(cProfile::GetCurrent(), nullptr);
    EXPECT_EQ(manager->GetCurrentName(), u"");
    EXPECT_TRUE(Files().empty());
}

TEST_F(ProfileStore, TheListRoundTripsItsNamesInOrderAndTheCurrentOne) {
    cProfileManager* manager = StartManager();
    const std::vector<std::u16string> names = {u"Zoe", u"Anna", u"\u0410\u043D\u043D\u0430", u"bob", u"Anna 2"};
    for (const auto& name : names)
        ASSERT_TRUE(manager->CreateProfile(name));
    ASSERT_TRUE(manager->SelectProfile(u"bob"));
    Current()->generation = 5;

    // Map order is by UTF-16 units: capitals, then small letters, then Cyrillic.
    const std::vector<std::u16string> ordered = {u"Anna", u"Anna 2", u"Zoe", u"bob", u"\u0410\u043D\u043D\u0430"};
    EXPECT_EQ(Names(manager), ordered);
    EXPECT_EQ(manager->GetCurrentName(), u"bob");
    const std::vector<uint8_t> file = Read("profiles.data");
    // The file is 8 bytes of framing followed by the payload, so the payload alone is compared
    // from byte 8; versions 100, 1 and 1 are the ones the manager writes.
    EXPECT_EQ(file.size(), 8 + ListPayload("PRFL", 100, 1, 1, ordered, u"bob").size());
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 8, file.end()), ListPayload("PRFL", 100, 1, 1, ordered, u"bob"));

    // Saved before the restart so the reloaded current profile can show generation 5; loads equal
    // to 1 shows the restart made "bob" current and read it once.
    Current()->Save();
    manager = Restart();
    EXPECT_EQ(Names(manager), ordered);
    EXPECT_EQ(manager->GetCurrentName(), u"bob");
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->loads, 1);
    EXPECT_EQ(Current()->generation, 5);
}

TEST_F(ProfileStore, AMissingDamagedOrOtherVersionListDeletesEveryProfileFile) {
    const std::vector<uint8_t> good = FramePayload(ListPayload("PRFL", 100, 1, 1, {u"Anna"}, u"Anna"));
    auto cut = good;
    cut.pop_back();
    auto flipped = good;
    // Byte 20 is byte 12 of the payload, past the 8 bytes of framing, so the framing's length
    // stays right and only the checksum catches the change.
    flipped[20] ^= 1;
    // Whole framing around a name count that the payload cannot hold.
    std::vector<uint8_t> badCount = ListPayload("PRFL", 100, 1, 1, {u"Anna"}, u"Anna");
    // Byte 17 is the first byte of the name count; the list is framed only afterwards, so its
    // checksum is whole and only the count's check can refuse it.
    badCount[17] = 200;
    const struct {
        const char* what;
        std::vector<uint8_t> list;
        bool write;
    } cases[] = {
        {"missing", {}, false},
        {"cut", cut, true},
        {"checksum", flipped, true},
        {"under 8 bytes", {4, 0, 0}, true},
        {"format version", FramePayload(ListPayload("PRFL", 101, 1, 1, {u"Anna"}, u"Anna")), true},
        {"data version", FramePayload(ListPayload("PRFL", 100, 2, 1, {u"Anna"}, u"Anna")), true},
        {"count past the end", FramePayload(badCount), true},
    };
    for (const auto& c : cases) {
        EmptyFolder();
        if (c.write)
            Write("profiles.data", c.list);
        // Beside the list lie Anna's profile, an empty file under the code of "anna" and a file
        // that is no profile; each bad list must delete the list and both profile files and leave
        // the other file alone.
        Write(kAnnaFile, FramePayload({1, 2, 3}));
        Write("9711011097.profile", {});
        Write("notes.txt", {'x'});
        cProfileManager* manager = Restart();
        EXPECT_EQ(manager->GetProfileCount(), 0u) << c.what;
        EXPECT_EQ(cProfile::GetCurrent(), nullptr) << c.what;
        EXPECT_EQ(Files(), std::vector<std::string>{"notes.txt"}) << c.what;
    }
}

TEST_F(ProfileStore, ABodyVersionOfItsOwnIsAccepted) {
    // The body version 7 differs from the 1 the manager writes, yet the list loads, while another
    // format or data version wipes the store; the current name is empty, so nobody is current.
    Write("profiles.data", FramePayload(ListPayload("PRFL", 100, 1, 7, {u"Anna"}, u"")));
    cProfileManager* manager = StartManager();
    EXPECT_EQ(Names(manager), std::vector<std::u16string>{u"Anna"});
}

TEST_F(ProfileStore, AnotherMagicWithWholeFramingDeletesNothing) {
    // The framing is whole but the magic differs: the manager starts empty, yet keeps both the
    // list, byte for byte, and the profile file.
    const std::vector<uint8_t> foreign = FramePayload(ListPayload("LFRP", 100, 1, 1, {u"Anna"}, u"Anna"));
    Write("profiles.data", foreign);
    Write(kAnnaFile, FramePayload({1}));
    cProfileManager* manager = StartManager();
    EXPECT_EQ(manager->GetProfileCount(), 0u);
    EXPECT_EQ(Files(), (std::vector<std::string>{kAnnaFile, "profiles.data"}));
    EXPECT_EQ(Read("profiles.data"), foreign);
}

TEST_F(ProfileStore, ExistenceFoldsAsciiCaseOnly) {
    const struct {
        std::u16string stored, asked;
        bool exists;
    } cases[] = {
        {u"Anna", u"ANNA", true},
        {u"ANNA", u"anna", true},
        {u"Anna", u"Anna ", false},
        {u"\u0410\u041D\u041D\u0410", u"\u0410\u043D\u043D\u0430", false}, // Cyrillic is not folded
        {u"\u00C9mile", u"\u00E9mile", false},
    };
    for (const auto& c : cases) {
        EmptyFolder();
        cProfileManager* manager = Restart();
        ASSERT_TRUE(manager->CreateProfile(c.stored));
        // CreateProfile must refuse exactly the names ProfileExists finds, so both are checked
        // against the same expectation.
        EXPECT_EQ(manager->ProfileExists(c.asked), c.exists);
        EXPECT_EQ(manager->CreateProfile(c.asked), !c.exists);
    }
}

TEST_F(ProfileStore, LookupsFindTheStoredSpelling) {
    cProfileManager* manager = StartManager();
    ASSERT_TRUE(manager->CreateProfile(u"Anna"));
    ASSERT_TRUE(manager->SelectProfile(u"anna"));
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(manager->GetCurrentName(), u"Anna");
    ASSERT_TRUE(manager->RenameProfile(u"ANNA", u"Bob"));
    EXPECT_EQ(manager->GetCurrentName(), u"Bob");
    ASSERT_TRUE(manager->DeleteProfile(u"bob"));
    EXPECT_EQ(manager->GetProfileCount(), 0u);
    EXPECT_FALSE(manager->SelectProfile(u"Bob"));
    EXPECT_FALSE(manager->DeleteProfile(u"Bob"));
    EXPECT_FALSE(manager->RenameProfile(u"Bob", u"Carl"));
}

TEST_F(ProfileStore, RenameMovesTheFileAndKeepsItsData) {
    cProfileManager* manager = StartManager();
    ASSERT_TRUE(manager->CreateProfile(u"Anna"));
    ASSERT_TRUE(manager->CreateProfile(u"Carl"));
    ASSERT_TRUE(manager->SelectProfile(u"Anna"));
    Current()->generation = 9;
    ASSERT_TRUE(Current()->Save());
    const std::vector<uint8_t> saved = Read(kAnnaFile);

    // "carl" is taken because "Carl" matches it once ASCII case is folded.
    EXPECT_FALSE(manager->RenameProfile(u"Anna", u"carl")); // taken
    EXPECT_FALSE(manager->RenameProfile(u"Anna", u""));
    ASSERT_TRUE(manager->RenameProfile(u"Anna", u"\u042F"));
    EXPECT_FALSE(Exists(kAnnaFile));
    // The saved bytes move unchanged to the new name's file, "-48-81" being the two UTF-8 bytes of
    // the new name as signed decimals.
    EXPECT_EQ(Read("-48-81.profile"), saved);
    EXPECT_EQ(Names(manager), (std::vector<std::u16string>{u"Carl", u"\u042F"}));

    manager = Restart();
    EXPECT_EQ(manager->GetCurrentName(), u"\u042F");
    EXPECT_EQ(Current()->generation, 9);
}

TEST_F(ProfileStore, DeletingTheCurrentProfileLeavesNoneAndDeletesItsFile) {
    cProfileManager* manager = StartManager();
    ASSERT_TRUE(manager->CreateProfile(u"Anna"));
    ASSERT_TRUE(manager->CreateProfile(u"Bob"));
    ASSERT_TRUE(manager->SelectProfile(u"Anna"));
    // Switching away from Anna saves her, so her file exists before she is made current again and
    // deleted.
    ASSERT_TRUE(manager->SelectProfile(u"Bob")); // Anna saves her file
    ASSERT_TRUE(manager->SelectProfile(u"Anna"));
    ASSERT_TRUE(Exists(kAnnaFile));
    ASSERT_TRUE(manager->DeleteProfile(u"Anna"));
    EXPECT_EQ(cProfile::GetCurrent(), nullptr);
    EXPECT_EQ(manager->GetCurrentName(), u"");
    EXPECT_FALSE(Exists(kAnnaFile));

    manager = Restart();
    EXPECT_EQ(Names(manager), std::vector<std::u16string>{u"Bob"});
    EXPECT_EQ(cProfile::GetCurrent(), nullptr);
}

TEST_F(ProfileStore, AHandMadeOrphanFileGoesAtTheNextSave) {
    cProfileManager* manager = StartManager();
    ASSERT_TRUE(manager->CreateProfile(u"Anna"));
    ASSERT_TRUE(manager->SelectProfile(u"Anna"));
    ASSERT_TRUE(Current()->Save());
    // A ".profile" file under no listed name goes when the next list is written, here by creating
    // Bob, while the ".bak" file stays; Bob has no file yet because he was never saved.
    Write("123.profile", FramePayload({}));
    Write("123.profile.bak", {});
    ASSERT_TRUE(manager->CreateProfile(u"Bob"));
    EXPECT_EQ(Files(), (std::vector<std::string>{"123.profile.bak", kAnnaFile, "profiles.data"}));
}

TEST_F(ProfileStore, CreatingStartsEmptyOverAStaleFile) {
    // This first copy goes when a start without a list clears the store; the second, written after
    // the start, is the one CreateProfile must remove.
    Write(kAnnaFile, FramePayload({1, 2, 3}));
    cProfileManager* manager = StartManager();
    Write(kAnnaFile, FramePayload({1, 2, 3})); // left behind after the reset
    ASSERT_TRUE(manager->CreateProfile(u"Anna"));
    EXPECT_FALSE(Exists(kAnnaFile));
    ASSERT_TRUE(manager->SelectProfile(u"Anna"));
    // With the stale file gone, selecting Anna reads no file and takes a new player's defaults,
    // which counts as a good load.
    EXPECT_TRUE(Current()->loadedOk);
    EXPECT_FALSE(manager->CreateProfile(u""));
}

TEST_F(ProfileStore, NamesTooLongForAFileNameAreRefused) {
    // "A" gives two digits; 123 of them make 246 + ".profile" = 254 bytes, 124 make 256.
    const struct {
        std::u16string name;
        bool fits;
    } cases[] = {
        {std::u16string(123, u'A'), true},
        {std::u16string(124, u'B'), false},
        {std::u16string(41, u'\u042F'), true},  // 41 x "-48-81" = 246
        {std::u16string(42, u'\u0436'), false}, // 42 x "-48-74" = 252 + 8
    };
    cProfileManager* manager = StartManager();
    ASSERT_TRUE(manager->CreateProfile(u"Anna"));
    for (const auto& c : cases) {
        // Cleared per case, so "too long" must come from this case's attempt alone.
        log.clear();
        EXPECT_EQ(manager->CreateProfile(c.name), c.fits) << c.name.size();
        EXPECT_EQ(Logged("too long"), !c.fits);
        if (!c.fits) {
            EXPECT_FALSE(manager->RenameProfile(u"Anna", c.name));
            EXPECT_TRUE(manager->ProfileExists(u"Anna"));
        }
    }
}

TEST_F(ProfileStore, ADamagedCurrentProfileIsRepairedUnderItsName) {
    cProfileManager* manager = StartManager();
    ASSERT_TRUE(manager->CreateProfile(u"Anna"));
    ASSERT_TRUE(manager->SelectProfile(u"Anna"));
    Current()->generation = 3;
    ASSERT_TRUE(Current()->Save());
    std::vector<uint8_t> file = Read(kAnnaFile);
    // Changing the last payload byte breaks the checksum, so the restart finds the current profile
    // damaged.
    file.back() ^= 0xFF;
    Write(kAnnaFile, file);
    // Set away from its default so the repair can be seen to put the new player's settings back.
    cSettings::Instance()->SetTextValue("sound_volume", "0.2");

    manager = Restart();
    ASSERT_NE(Current(), nullptr);
    EXPECT_FALSE(Current()->loadedOk);
    // The first call finds damage, logs it and starts Anna anew: no file, generation 0, default
    // volume; the second call finds nothing to repair and returns true.
    EXPECT_FALSE(manager->RepairCurrentProfile());
    EXPECT_TRUE(Logged("damaged"));
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(manager->GetCurrentName(), u"Anna");
    EXPECT_TRUE(Current()->loadedOk);
    EXPECT_EQ(Current()->generation, 0);
    EXPECT_EQ(cSettings::Instance()->GetText("sound_volume"), "1.000000");
    EXPECT_FALSE(Exists(kAnnaFile));
    EXPECT_TRUE(manager->RepairCurrentProfile());
}

// The new player plays on in this run (the player has been told progress is not kept); the list on disk stays.
TEST_F(ProfileStore, AListThatCannotBeWrittenKeepsTheOldOne) {
    cProfileManager* manager = StartManager();
    ASSERT_TRUE(manager->CreateProfile(u"Anna"));
    const std::vector<uint8_t> list = Read("profiles.data");
    // A folder under the temporary file's name stops the list from being saved, so the old list
    // stays on disk while the manager keeps Bob in memory.
    std::filesystem::create_directory(Path(kSaveTempFileName));
    EXPECT_TRUE(manager->CreateProfile(u"Bob"));
    EXPECT_FALSE(manager->RenameProfile(u"Anna", u"Carl"));
    EXPECT_EQ(Names(manager), (std::vector<std::u16string>{u"Anna", u"Bob"}));
    EXPECT_EQ(Read("profiles.data"), list);
    std::filesystem::remove(Path(kSaveTempFileName));
    manager = Restart();
    // After the restart only the list last written counts, so Bob is gone.
    EXPECT_EQ(Names(manager), std::vector<std::u16string>{u"Anna"});
}

TEST_F(ProfileStore, NotifyReachesOnlyAStoredName) {
    struct Hooked : TestProfile {
        void ExtraHook(uint32_t word) override { words.push_back(word); }
        std::vector<uint32_t> words;
    };
    Hooked* hooked = nullptr;
    cProfileManager* manager = cProfileManager::Instance();
    manager->Init(
        [&hooked] {
            auto profile = std::make_unique<Hooked>();
            hooked = profile.get();
            return std::unique_ptr<cProfile>(std::move(profile));
        },
        1, 1);
    ASSERT_TRUE(manager->CreateProfile(u"Anna"));
    manager->NotifyProfile(u"Anna", 7);
    // "Bob" is no stored name, so his word reaches nobody.
    manager->NotifyProfile(u"Bob", 8);
    EXPECT_EQ(hooked->words, std::vector<uint32_t>{7});
}

} // namespace
