// Files and folders: open modes and sharing, listings, copy/move/delete, current and special folders.
#include "platform/FileSystem.h"
#include "cTempFolder.h"
#include "platform/DebugOutput.h"
#include "platform/File.h"
#include "platform/MessageBox.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each test runs in a fresh temporary folder, made current, removed afterwards.
class PlatFiles : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::make_unique<cTempFolder>("platfiles", true);
        // The path is kept for the current-folder and special-folder checks, which compare against
        // it.
        dir_ = folder_->Path();
    }
    void TearDown() override { folder_.reset(); }
    static void Put(const fs::path& path, const std::string& bytes) { cTempFolder::Put(path, bytes); }
    static std::string Get(const fs::path& path) { return cTempFolder::Get(path); }
    std::unique_ptr<cTempFolder> folder_;
    fs::path dir_;
};

// Folders get a trailing "/" so the expected lists tell them apart from files.
std::vector<std::string> Names(const std::vector<plat::DirectoryEntry>& entries) {
    std::vector<std::string> names;
    for (const auto& e : entries)
        names.push_back(e.name + (e.isDirectory ? "/" : ""));
    return names;
}

TEST_F(PlatFiles, CreationModes) {
    plat::File file;
    // Opening a missing file fails only for the modes that need it.
    EXPECT_FALSE(file.Open("missing", plat::Creation::OpenExisting, plat::kAccessRead, plat::kShareRead));
    // A missing file in an existing folder is FileNotFound; a missing folder in the path gives
    // PathNotFound instead.
    EXPECT_EQ(plat::LastFileError(), plat::kErrorFileNotFound);
    EXPECT_FALSE(file.Open("nofolder\\missing", plat::Creation::OpenExisting, plat::kAccessRead, plat::kShareRead));
    EXPECT_EQ(plat::LastFileError(), plat::kErrorPathNotFound);

    Put("f", "hello");
    // CreateNew refuses a name that already exists.
    EXPECT_FALSE(file.Open("f", plat::Creation::CreateNew, plat::kAccessWrite, 0));
    EXPECT_EQ(plat::LastFileError(), plat::kErrorFileExists);

    // OpenAlways on an existing file keeps its 5 bytes.
    ASSERT_TRUE(file.Open("f", plat::Creation::OpenAlways, plat::kAccessRead | plat::kAccessWrite, plat::kShareRead));
    EXPECT_EQ(file.Size(), 5u); // not truncated
    file.Close();

    // CreateAlways truncates an existing file to 0 bytes.
    ASSERT_TRUE(file.Open("f", plat::Creation::CreateAlways, plat::kAccessWrite, 0));
    EXPECT_EQ(file.Size(), 0u);
    file.Close();

    // OpenAlways makes the file when it is missing.
    ASSERT_TRUE(file.Open("new", plat::Creation::OpenAlways, plat::kAccessWrite, 0));
    file.Close();
    EXPECT_TRUE(fs::exists("new"));

    EXPECT_FALSE(file.Open("nofolder\\x", plat::Creation::CreateAlways, plat::kAccessWrite, 0));
    EXPECT_EQ(plat::LastFileError(), plat::kErrorPathNotFound);
    fs::create_directory("d");
    // A folder cannot be opened as a file.
    EXPECT_FALSE(file.Open("d", plat::Creation::OpenExisting, plat::kAccessRead, plat::kShareRead));
}

TEST_F(PlatFiles, ReadWriteSeekSetEnd) {
    plat::File file;
    fs::create_directory("a");
    // The backslash path reaches a/f.bin, as the size check through std::filesystem confirms at
    // the end.
    ASSERT_TRUE(file.Open("a\\f.bin", plat::Creation::CreateAlways, plat::kAccessRead | plat::kAccessWrite, 0));
    EXPECT_EQ(file.Write("abcdef", 6), 6u);
    // After writing 6 bytes the position is 6, so -2 from the current position gives 4.
    EXPECT_EQ(file.Seek(-2, plat::SeekOrigin::Current), 4);
    char buf[8] = {};
    // Only the 2 bytes before the end are read, though 8 were asked for.
    EXPECT_EQ(file.Read(buf, 8), 2u);
    EXPECT_EQ(std::string(buf, 2), "ef");
    EXPECT_EQ(file.Read(buf, 8), 0u);
    EXPECT_EQ(file.Seek(-1, plat::SeekOrigin::Begin), -1); // before the start: refused, position kept
    EXPECT_EQ(plat::LastFileError(), plat::kErrorNegativeSeek);
    EXPECT_EQ(file.Seek(0, plat::SeekOrigin::Current), 6);
    // -3 from the end of a 6-byte file is position 3, and SetEnd then cuts the file there.
    EXPECT_EQ(file.Seek(-3, plat::SeekOrigin::End), 3);
    EXPECT_TRUE(file.SetEnd());
    EXPECT_EQ(file.Size(), 3u);
    // Seeking past the end is allowed; SetEnd then grows the file to 10 bytes.
    EXPECT_EQ(file.Seek(10, plat::SeekOrigin::Begin), 10);
    EXPECT_TRUE(file.SetEnd());
    EXPECT_EQ(file.Size(), 10u);
    EXPECT_EQ(fs::file_size("a/f.bin"), 10u);
}

TEST_F(PlatFiles, AccessRightsLimitReadAndWrite) {
    Put("f", "xyz");
    plat::File reader;
    ASSERT_TRUE(reader.Open("f", plat::Creation::OpenExisting, plat::kAccessRead, plat::kShareRead));
    // A handle opened for reading only refuses to write and to set the end.
    EXPECT_EQ(reader.Write("q", 1), 0u);
    EXPECT_FALSE(reader.SetEnd());
    plat::File writer;
    ASSERT_TRUE(writer.Open("f2", plat::Creation::CreateAlways, plat::kAccessWrite, 0));
    char c;
    // A write-only handle reads nothing, and a File never opened gives 0 for reads and size.
    EXPECT_EQ(writer.Read(&c, 1), 0u);
    plat::File closed;
    EXPECT_EQ(closed.Read(&c, 1), 0u);
    EXPECT_EQ(closed.Size(), 0u);
}

TEST_F(PlatFiles, SharingRules) {
    Put("f", "data");
    struct Case {
        uint32_t heldAccess, heldShare, access, share;
        bool opens;
    };
    using namespace plat;
    // A second open succeeds only when the holder's share flags cover the second's access and the
    // second's share flags cover the holder's access; each refused row breaks one side of that
    // rule.
    const Case cases[] = {
        {kAccessRead, kShareRead, kAccessRead, kShareRead, true},
        {kAccessRead, kShareRead, kAccessRead | kAccessWrite, kShareRead, false}, // wants write, not shared
        {kAccessRead | kAccessWrite, kShareRead, kAccessRead, kShareRead, false}, // holder writes, not shared
        {kAccessRead | kAccessWrite, kShareRead, kAccessRead, kShareRead | kShareWrite, true},
        {kAccessRead, 0, kAccessRead, kShareRead, false},
        {kAccessRead, kShareRead | kShareWrite, kAccessWrite, kShareRead, true},
        {kAccessWrite, kShareWrite, kAccessWrite, kShareWrite, true},
    };
    for (const Case& c : cases) {
        File held;
        ASSERT_TRUE(held.Open("f", Creation::OpenExisting, c.heldAccess, c.heldShare));
        File second;
        EXPECT_EQ(second.Open("f", Creation::OpenExisting, c.access, c.share), c.opens)
            << c.heldAccess << " " << c.heldShare << " " << c.access << " " << c.share;
        // The sharing-violation code is checked only for refusals.
        if (!c.opens) {
            EXPECT_EQ(LastFileError(), kErrorSharingViolation);
        }
    }
    // A refused recreation does not truncate the held file.
    {
        File held;
        ASSERT_TRUE(held.Open("f", Creation::OpenExisting, kAccessRead, kShareRead));
        File again;
        EXPECT_FALSE(again.Open("f", Creation::CreateAlways, kAccessWrite, kShareRead));
        EXPECT_EQ(held.Size(), 4u);
        // Deleting needs the holder to share delete.
        EXPECT_FALSE(DeleteFile("f"));
        EXPECT_EQ(LastFileError(), kErrorSharingViolation);
    }
    {
        File held;
        // With delete sharing granted, the file can be deleted while the handle is still open.
        ASSERT_TRUE(held.Open("f", Creation::OpenExisting, kAccessRead, kShareRead | kShareDelete));
        EXPECT_TRUE(DeleteFile("f"));
    }
}

TEST_F(PlatFiles, ListingsAreFilteredAndSorted) {
    for (const char* name : {"log_2.txt", "log_0.txt", "log_10.txt", "log.txt", "logx_1.txt", "b.profile", "a.profile",
                             "readme", "localization.de"})
        Put(name, "x");
    fs::create_directory("localization");
    fs::create_directory("dataAudio1");
    fs::create_directory("data");
    Put("data/inner.xml", "x");
    fs::create_directory("data/sub");

    struct Case {
        const char* pattern;
        std::vector<std::string> names;
    };
    // Results are sorted as plain strings, so "log_10.txt" comes before "log_2.txt"; "log_*"
    // excludes "log.txt" and "logx_1.txt"; a pattern with a folder part lists names relative to
    // that folder, and a missing folder gives an empty list.
    const Case cases[] = {
        {"log_*.txt", {"log_0.txt", "log_10.txt", "log_2.txt"}},
        {"*.profile", {"a.profile", "b.profile"}},
        {"localization*", {"localization/", "localization.de"}},
        {"dataAudio*", {"dataAudio1/"}},
        {"data", {"data/"}},
        {"readme", {"readme"}},
        {"nothing", {}},
        {"data\\*.*", {"inner.xml", "sub/"}},
        {"data/*", {"inner.xml", "sub/"}},
        {"missing\\*.*", {}},
        {"log_?.txt", {"log_0.txt", "log_2.txt"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Names(plat::ListDirectory(c.pattern)), c.names) << c.pattern;

    // "*.*" takes every name, also those without an extension, but never "." and "..".
    std::vector<std::string> all;
    for (const auto& e : plat::ListDirectory("*.*"))
        all.push_back(e.name);
    // 9 files and the 3 top-level folders make 12; the contents of "data" are not included.
    EXPECT_EQ(all.size(), 12u);
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
}

TEST(PlatWildcard, Matching) {
    struct Case {
        const char* name;
        const char* pattern;
        bool match;
    };
    // Matching is case-sensitive, "*" may match nothing ("Vesp_.txt"), "?" matches exactly one
    // character, and "a*b*c" must still end in c.
    const Case cases[] = {
        {"abc", "*.*", true},
        {"a.b.c", "*.*", true},
        {"abc", "a*", true},
        {"abc", "*c", true},
        {"abc", "*b", false},
        {"Vesp_1.txt", "Vesp_*.txt", true},
        {"Vesp_.txt", "Vesp_*.txt", true},
        {"vesp_1.txt", "Vesp_*.txt", false},
        {"a.txt", "?.txt", true},
        {"ab.txt", "?.txt", false},
        {"aXbXc", "a*b*c", true},
        {"aXbX", "a*b*c", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plat::MatchesWildcard(c.name, c.pattern), c.match) << c.name << " " << c.pattern;
}

TEST_F(PlatFiles, CreateCopyMoveDelete) {
    EXPECT_TRUE(plat::CreateFolder("one"));
    // A second create of the same folder fails with AlreadyExists.
    EXPECT_FALSE(plat::CreateFolder("one"));
    EXPECT_EQ(plat::LastFileError(), plat::kErrorAlreadyExists);
    // Missing parent folders are not made, so a nested path fails until its parent exists.
    EXPECT_FALSE(plat::CreateFolder("two\\three"));
    EXPECT_EQ(plat::LastFileError(), plat::kErrorPathNotFound);
    EXPECT_TRUE(plat::CreateFolder("one\\two"));
    EXPECT_TRUE(fs::is_directory("one/two"));

    // 200,003 bytes ending in "end", so a copy that stopped early or started late would not
    // compare equal.
    std::string big(200000, 'a');
    big += "end";
    Put("src", big);
    Put("dst", "old and longer than nothing");
    // With the third argument true, an existing target is refused and its content kept.
    EXPECT_FALSE(plat::CopyFile("src", "dst", true));
    EXPECT_EQ(Get("dst"), "old and longer than nothing");
    EXPECT_TRUE(plat::CopyFile("src", "one\\two\\dst", false));
    // With false, the shorter existing target is overwritten with the whole source.
    EXPECT_TRUE(plat::CopyFile("src", "dst", false));
    EXPECT_EQ(Get("dst"), Get("src"));
    EXPECT_FALSE(plat::CopyFile("src", "src", false)); // never truncates its own source
    EXPECT_EQ(Get("src").size(), 200003u);
    // A missing source fails and creates no target.
    EXPECT_FALSE(plat::CopyFile("missing", "x", false));

    EXPECT_FALSE(plat::MoveFile("src", "dst")); // target exists
    EXPECT_TRUE(plat::MoveFile("src", "moved"));
    EXPECT_FALSE(fs::exists("src"));
    EXPECT_TRUE(fs::exists("moved"));

    EXPECT_TRUE(plat::DeleteFile("moved"));
    // The second delete finds nothing and reports FileNotFound.
    EXPECT_FALSE(plat::DeleteFile("moved"));
    EXPECT_EQ(plat::LastFileError(), plat::kErrorFileNotFound);
    EXPECT_FALSE(plat::DeleteFile("one")); // folders are not files
}

TEST_F(PlatFiles, ReplaceFileTakesTheTargetsPlaceInOneStep) {
    Put("new", "new content");
    Put("old", "old content, longer");
    {
        // A held target that does not share delete cannot be replaced, and stays as it was.
        plat::File held;
        ASSERT_TRUE(held.Open("old", plat::Creation::OpenExisting, plat::kAccessRead, plat::kShareRead));
        EXPECT_FALSE(plat::ReplaceFile("new", "old"));
        EXPECT_EQ(plat::LastFileError(), plat::kErrorSharingViolation);
    }
    EXPECT_EQ(Get("old"), "old content, longer");
    // Once the handle's block has ended the replacement succeeds, and the source name is gone
    // afterwards.
    EXPECT_TRUE(plat::ReplaceFile("new", "old"));
    EXPECT_EQ(Get("old"), "new content");
    EXPECT_FALSE(fs::exists("new"));
    // Also to a name that does not exist yet, in a sub-folder written with "\".
    fs::create_directory("sub");
    Put("sub/a", "a");
    EXPECT_TRUE(plat::ReplaceFile("sub\\a", "sub\\b"));
    EXPECT_EQ(Get("sub/b"), "a");
    // A missing source fails with FileNotFound and leaves the target unchanged.
    EXPECT_FALSE(plat::ReplaceFile("missing", "old"));
    EXPECT_EQ(plat::LastFileError(), plat::kErrorFileNotFound);
    EXPECT_EQ(Get("old"), "new content");

    plat::File file;
    // Sync fails on a File that is not open and succeeds on one opened for writing.
    EXPECT_FALSE(file.Sync());
    ASSERT_TRUE(file.Open("old", plat::Creation::OpenExisting, plat::kAccessWrite, 0));
    EXPECT_TRUE(file.Sync());
}

TEST_F(PlatFiles, CurrentFolder) {
    // The current folder is expected in its resolved absolute form, as fs::canonical gives it.
    EXPECT_EQ(fs::path(plat::GetCurrentFolder()), fs::canonical(dir_));
    fs::create_directory("sub");
    EXPECT_TRUE(plat::SetCurrentFolder("sub"));
    EXPECT_EQ(fs::path(plat::GetCurrentFolder()), fs::canonical(dir_) / "sub");
    EXPECT_TRUE(plat::SetCurrentFolder(".."));
    // Changing to a folder that does not exist fails.
    EXPECT_FALSE(plat::SetCurrentFolder("nope"));
}

TEST_F(PlatFiles, SpecialFolders) {
    // The executable's folder is the parent of its full path.
    EXPECT_EQ(plat::ExecutableFolder(), fs::path(plat::ExecutablePath()).parent_path().string());
    EXPECT_TRUE(fs::is_regular_file(plat::ExecutablePath()));

    // The variable is saved here and restored at the end so later tests see the environment
    // unchanged.
    const char* old = std::getenv("XDG_DATA_HOME");
    const std::string saved = old ? old : "";
    const std::string data = (dir_ / "xdg" / "share").string();
    ::setenv("XDG_DATA_HOME", (data + "/").c_str(), 1);
    EXPECT_EQ(plat::AppDataFolder(), data);
    EXPECT_TRUE(fs::is_directory(data)); // made when missing

    // A relative value is ignored, as the base-directory rules say.
    const std::string home = (dir_ / "home").string();
    const char* oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome ? oldHome : "";
    ::setenv("XDG_DATA_HOME", "relative", 1);
    ::setenv("HOME", home.c_str(), 1);
    // With XDG_DATA_HOME relative, the folder falls back to HOME plus "/.local/share"; it falls
    // back the same way when the variable is unset.
    EXPECT_EQ(plat::AppDataFolder(), home + "/.local/share");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(plat::AppDataFolder(), home + "/.local/share");

    if (oldHome)
        ::setenv("HOME", savedHome.c_str(), 1);
    else
        ::unsetenv("HOME");
    // When there was no value before, the unsetenv above already left XDG_DATA_HOME unset.
    if (old)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
}

TEST(PlatMessageBox, TheLineIsLoggedBeforeTheBoxShowsAndIsAllThereIsHeadless) {
    std::vector<std::string> logged;
    // The receiver records each line as the numeric level, a space and the text.
    plat::SetPlatformLogReceiver([&](plat::LogLevel level, const char* text) {
        logged.push_back(std::to_string(static_cast<int>(level)) + " " + text);
    });
    std::vector<std::string> loggedWhenShown;
    std::string seen;
    // The hook copies the log as it stands when the box is shown, so the check below sees only
    // lines logged before the box.
    plat::SetMessageBoxHook([&](std::string_view caption, std::string_view text, plat::MessageBoxIcon icon) {
        loggedWhenShown = logged;
        seen = std::string(caption) + "|" + std::string(text) + (icon == plat::MessageBoxIcon::Error ? "|E" : "");
    });
    plat::ShowMessageBox("Error", "Can not", plat::MessageBoxIcon::Error);
    EXPECT_EQ(seen, "Error|Can not|E");
    // One line was logged first, at level 2, holding the text without the caption.
    EXPECT_THAT(loggedWhenShown, ::testing::ElementsAre("2 Can not"));
    // Both hooks are cleared so the second part goes through the default path.
    plat::SetMessageBoxHook(nullptr);
    plat::SetPlatformLogReceiver(nullptr);

    // No log yet and no screen: the line on stderr is the whole report.
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::testing::internal::CaptureStderr();
    plat::ShowMessageBox("Error", "no display", plat::MessageBoxIcon::Error);
    // Only the text and a newline reach stderr, without the caption.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "no display\n");
}

} // namespace
