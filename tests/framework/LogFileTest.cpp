// The log file: rotation of the five files, opening and closing lines, the fallback to the log directory.
#include "cTempFolder.h"
#include "framework/cLog.h"
#include "framework/cSettings.h"
#include "framework/cSingleton.h"
#include "platform/DebugOutput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each test works in a fresh temporary folder made current, with fresh services.
class LogFile : public ::testing::Test {
protected:
    // Destroying every singleton first means the cSettings and cLog this test builds start from
    // their defaults, not from state left by an earlier test. The hook collects each string the
    // log sends to the debugger, so a test can check it alongside the files.
    void SetUp() override {
        cSingleton::DestroyAll();
        folder_ = std::make_unique<cTempFolder>("logfile", true);
        dir_ = folder_->Path();
        plat::SetDebugOutputHook([this](const char* text) { debugger_.emplace_back(text); });
    }
    // Singletons go first so the log closes its file and writes its closing line while the hook
    // and the folder still exist; the folder itself is removed last.
    void TearDown() override {
        cSingleton::DestroyAll();
        plat::SetDebugOutputHook(nullptr);
        folder_.reset();
    }
    static void Put(const fs::path& path, const std::string& bytes) { cTempFolder::Put(path, bytes); }
    static std::string Get(const fs::path& path) { return cTempFolder::Get(path); }
    // Lists the current folder's names in sorted order, so comparisons do not depend on directory
    // iteration order.
    static std::vector<std::string> Listing() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator("."))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::unique_ptr<cTempFolder> folder_;
    fs::path dir_;
    std::vector<std::string> debugger_;
};

// Each case starts with a non-matching Other_1.txt plus the given number of Base logs, then checks
// the name MakeFileName returns and what it left on disk.
TEST_F(LogFile, RotationKeepsFiveFiles) {
    struct {
        int existing;
        const char* name;
        std::vector<std::string> after;   // files after the rotation
        std::vector<std::string> content; // their contents, in the same order
    } cases[] = {
        {0, "Base_0.txt", {"Other_1.txt"}, {"other"}},
        {2, "Base_2.txt", {"Base_0.txt", "Base_1.txt", "Other_1.txt"}, {"log 0", "log 1", "other"}},
        // The oldest is dropped, the others move down by one, and the new log takes the last number.
        {5,
         "Base_4.txt",
         {"Base_0.txt", "Base_1.txt", "Base_2.txt", "Base_3.txt", "Other_1.txt"},
         {"log 1", "log 2", "log 3", "log 4", "other"}},
    };
    // Clears what the previous case left behind.
    for (const auto& c : cases) {
        for (const auto& entry : fs::directory_iterator("."))
            fs::remove_all(entry.path());
        Put("Other_1.txt", "other");
        for (int i = 0; i < c.existing; ++i)
            Put("Base_" + std::to_string(i) + ".txt", "log " + std::to_string(i));
        // With five existing logs, Base_0 ("log 0") is deleted, Base_1..4 become Base_0..3, and
        // Base_4.txt is returned but not created, since the listing lacks it; with fewer than
        // five, the next free number is returned and nothing moves.
        EXPECT_EQ(cLog::MakeFileName("Base"), c.name) << c.existing;
        EXPECT_EQ(Listing(), c.after) << c.existing;
        for (size_t i = 0; i < c.after.size(); ++i)
            EXPECT_EQ(Get(c.after[i]), c.content[i]) << c.after[i];
    }
}

// True for ctime's form without the line break, "Wed Jun  9 21:49:08 1993".
bool IsTimeText(const std::string& text) {
    // A is an upper-case letter, a is a lower-case letter, 9 is a digit, _ is a space or a digit
    // (ctime pads a one-digit day with a space), and anything else must match literally.
    const std::string form = "Aaa Aaa _9 99:99:99 9999";
    if (text.size() != form.size())
        return false;
    for (size_t i = 0; i < form.size(); ++i) {
        const char c = text[i];
        const bool ok = form[i] == 'A'   ? (c >= 'A' && c <= 'Z')
                        : form[i] == 'a' ? (c >= 'a' && c <= 'z')
                        : form[i] == '9' ? (c >= '0' && c <= '9')
                        : form[i] == '_' ? (c == ' ' || (c >= '0' && c <= '9'))
                                         : c == form[i];
        if (!ok)
            return false;
    }
    return true;
}

// Checks a log file's text: the opening line, the given lines, the closing line.
void ExpectLogText(const std::string& text, const std::string& name, const std::string& lines) {
    const std::string open = "======== " + name + " Log: ";
    const std::string close = "\n======== " + name + " Log end: ";
    const std::string ending = " ========\n";
    // ctime's text is 24 characters once its line break is dropped.
    const size_t time = 24;
    // The opening part is followed by one blank line (the extra 1), and the closing part begins
    // with its own line break, so the messages sit between the two.
    const size_t size = open.size() + time + ending.size() + 1 + lines.size() + close.size() + time + ending.size();
    // ASSERT stops here on a wrong length, so the substr calls below never run past the text.
    ASSERT_EQ(text.size(), size) << text;
    size_t at = 0;
    auto take = [&](size_t count) {
        std::string part = text.substr(at, count);
        at += count;
        return part;
    };
    EXPECT_EQ(take(open.size()), open);
    EXPECT_TRUE(IsTimeText(take(time))) << text;
    EXPECT_EQ(take(ending.size() + 1), ending + "\n");
    EXPECT_EQ(take(lines.size()), lines);
    EXPECT_EQ(take(close.size()), close);
    EXPECT_TRUE(IsTimeText(take(time))) << text;
    EXPECT_EQ(take(ending.size()), ending);
}

TEST_F(LogFile, OpeningAndClosingLinesAroundTheMessages) {
    fs::create_directory("logs");
    // Three logs already: the new one is the fourth.
    for (int i = 0; i < 3; ++i)
        Put("Game_" + std::to_string(i) + ".txt", "old");
    cSettings* settings = cSettings::Instance();
    settings->SetTextValue("short_name", "Game");
    settings->SetTextValue("log_directory", (dir_ / "logs").string());
    cLog* log = cLog::Instance();
    // This comes before Open, so it reaches only the debugger; the expected file text lacks it.
    log->Report(kLogInfo, "a.cpp", 1, "before opening");
    log->Open(true);
    EXPECT_TRUE(log->HasFileOutput());
    // The current folder can hold the file, so the path is the bare name and the log directory is
    // not used.
    EXPECT_EQ(log->GetFilePath(), "Game_3.txt");
    // The message already ends in a line break and one more is added, so the file shows "Version:
    // 1" followed by an empty line.
    log->Report(kLogInfo, "a.cpp", 2, "Version: %s\n", "1");
    log->Report(kLogWarning, "a.cpp", 3, "careful");
    log->Report(kLogError, "b.cpp", 7, "broken %d", 9);
    // Level 9 is not one of the shown levels, and its text appears in the debugger output but not
    // in the file.
    log->Report(9, "c.cpp", 1, "debugger only");
    // The file is shared for reading while the log holds it.
    std::ifstream reader("Game_3.txt");
    EXPECT_TRUE(reader.good());
    // Destroying the log closes the file and writes the closing line; the text is read only after
    // that.
    cSingleton::DestroyAll();

    // The warning gains "Warning: " and a "!", and the error gains "b.cpp(7): Error: " and a "!";
    // the info lines are kept as given.
    ExpectLogText(Get("Game_3.txt"), "Game", "Version: 1\n\nWarning: careful!\nb.cpp(7): Error: broken 9!\n");
    EXPECT_EQ(Get("Game_0.txt"), "old");
    EXPECT_TRUE(fs::is_empty("logs"));
    // Everything still reached the debugger.
    ASSERT_EQ(debugger_.size(), 5u);
    EXPECT_EQ(debugger_[0], "before opening\n");
    EXPECT_EQ(debugger_[4], "debugger only\n");
}

TEST_F(LogFile, FallsBackToTheLogDirectory) {
    fs::create_directory("logs");
    // A folder with the first log's name blocks creating the file in the current folder.
    fs::create_directory("Game_0.txt"); // a folder in the way: the file cannot be made here
    cSettings* settings = cSettings::Instance();
    settings->SetTextValue("short_name", "Game");
    settings->SetTextValue("log_directory", (dir_ / "logs").string());
    cLog* log = cLog::Instance();
    log->Open(true);
    // The name stays Game_0.txt and is joined to the directory with a backslash.
    EXPECT_EQ(log->GetFilePath(), (dir_ / "logs").string() + "\\Game_0.txt");
    log->Report(kLogInfo, "a.cpp", 1, "there");
    cSingleton::DestroyAll();
    ExpectLogText(Get(dir_ / "logs" / "Game_0.txt"), "Game", "there\n");
    // The failed first try was reported to the debugger only.
    ASSERT_FALSE(debugger_.empty());
    EXPECT_NE(debugger_[0].find("Could not open file: Game_0.txt"), std::string::npos) << debugger_[0];
}

TEST_F(LogFile, NoFileAnywhereStillReachesTheDebugger) {
    // The current folder is blocked and the log directory does not exist, so neither try can make
    // a file.
    fs::create_directory("Game_0.txt");
    cSettings* settings = cSettings::Instance();
    settings->SetTextValue("short_name", "Game");
    settings->SetTextValue("log_directory", (dir_ / "missing").string());
    cLog* log = cLog::Instance();
    log->Open(true);
    log->Report(kLogInfo, "a.cpp", 1, "still here");
    cSingleton::DestroyAll();
    EXPECT_EQ(debugger_.back(), "still here\n");
    // Only the blocking folder remains: no log file was made anywhere.
    EXPECT_EQ(Listing(), std::vector<std::string>{"Game_0.txt"});
}

TEST_F(LogFile, WithoutFileOutputNothingIsWritten) {
    Put("Game_0.txt", "old");
    cSettings::Instance()->SetTextValue("short_name", "Game");
    cLog* log = cLog::Instance();
    // With false, the existing Game_0.txt is neither rotated nor overwritten.
    log->Open(false);
    log->Report(kLogInfo, "a.cpp", 1, "hello");
    cSingleton::DestroyAll();
    EXPECT_EQ(Listing(), std::vector<std::string>{"Game_0.txt"});
    EXPECT_EQ(Get("Game_0.txt"), "old");
}

} // namespace
