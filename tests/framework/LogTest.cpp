// Log line forms by level, what reaches the debugger output, truncation and the fatal exit.
#include "framework/cLog.h"

#include "platform/DebugOutput.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <regex>
#include <string>
#include <vector>

namespace {

// FormatLine sets both outputs on every call, which the stale start values show: line is the file
// form (with "!" for warnings and errors) and body is the debugger form; for levels 4 and -1 the
// line is emptied while the body keeps the message.
TEST(LogLine, FormsByLevel) {
    struct {
        int level;
        const char* line;
        const char* body;
    } cases[] = {
        {0, "x\n", "x"},
        {1, "Warning: x!\n", "Warning: x"},
        {2, "a(7): Error: x!\n", "a(7): Error: x"},
        {3, "a(7): PROGRAM ABORTING! x\n", "a(7): PROGRAM ABORTING! x"},
        {4, "", "x"},
        {-1, "", "x"},
    };
    for (const auto& c : cases) {
        std::string line = "stale";
        std::string body = "stale";
        cLog::FormatLine(c.level, "a", 7, "x", line, body);
        EXPECT_EQ(line, c.line) << "level " << c.level;
        EXPECT_EQ(body, c.body) << "level " << c.level;
    }
}

class LogOutput : public ::testing::Test {
protected:
    void SetUp() override {
        cSingleton::DestroyAll();
        plat::SetDebugOutputHook([this](const char* text) { written.emplace_back(text); });
    }
    void TearDown() override {
        plat::SetDebugOutputHook(nullptr);
        cSingleton::DestroyAll();
    }
    std::vector<std::string> written;
};

TEST_F(LogOutput, DebuggerGetsTheBodyAndALineBreak) {
    cLog* log = cLog::Instance();
    log->Open(false);
    EXPECT_TRUE(log->IsOpened());
    EXPECT_FALSE(log->HasFileOutput());

    // Report adds a line break to the body even when the message already ends in one, hence the
    // two breaks.
    log->Report(kLogInfo, "src/a.cpp", 3, "Version: %s\n", "1.0");
    log->Report(kLogWarning, "src/a.cpp", 4, "careful %d", 2);
    // SetSource stores the level, file and line used by the Printf calls that follow it.
    log->SetSource(kLogError, "src/b.cpp", 12);
    log->Printf("broken %s", "thing");
    log->SetSource(9, "src/c.cpp", 1);
    log->Printf("odd level");
    KLOG(kLogInfo, "%s", "macro");

    ASSERT_EQ(written.size(), 5u);
    EXPECT_EQ(written[0], "Version: 1.0\n\n");
    EXPECT_EQ(written[1], "Warning: careful 2\n");
    EXPECT_EQ(written[2], "src/b.cpp(12): Error: broken thing\n");
    EXPECT_EQ(written[3], "odd level\n");
    EXPECT_EQ(written[4], "macro\n");
}

TEST_F(LogOutput, MessagesBeforeOpenStillReachTheDebugger) {
    cLog::Instance()->Report(kLogInfo, "f", 1, "early");
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0], "early\n");
    EXPECT_FALSE(cLog::Instance()->IsOpened());
}

TEST_F(LogOutput, LongMessagesAreCutToTheBuffer) {
    std::string longText(3000, 'q');
    // Both the returned length and the text are cut to 999 of the 3000 characters; the line break
    // is added after the cut.
    int length = cLog::Instance()->Report(kLogInfo, "f", 1, "%s", longText.c_str());
    EXPECT_EQ(length, 999);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0], std::string(999, 'q') + "\n");
}

TEST_F(LogOutput, SourceStaysUntilTheNextCallerSetsIt) {
    cLog* log = cLog::Instance();
    log->SetSource(kLogError, "keep.cpp", 5);
    log->Printf("one");
    log->Printf("two");
    // A null file name prints as nothing in front of "(6)".
    log->SetSource(kLogError, nullptr, 6);
    log->Printf("three");
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(written[1], "keep.cpp(5): Error: two\n");
    EXPECT_EQ(written[2], "(6): Error: three\n");
}

TEST(LogTime, HasTheCtimeForm) {
    // A second boundary between the two time calls forces a retry; if all three tries straddle
    // one, the test checks nothing.
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::time_t before = std::time(nullptr);
        std::string text = cLog::TimeText();
        std::time_t after = std::time(nullptr);
        if (before != after)
            continue; // a second boundary passed in between
        // ctime's text ends in a line break, which is removed before comparing.
        std::string expected = std::ctime(&before);
        expected.pop_back();
        EXPECT_EQ(text, expected);
        return;
    }
}

// Aborts if the exit teardown ever reaches it.
class MustNotBeDestroyed : public cSingletonInstance<MustNotBeDestroyed> {
public:
    // Aborting would end the child with a code other than 1, so the exit check fails if exit
    // teardown runs this destructor.
    ~MustNotBeDestroyed() override { std::abort(); }
};

TEST(LogFatal, EndsTheProcessWithAFailureCodeWithoutDestructors) {
    // The threadsafe style runs the death test in a freshly started copy of the test program.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The pattern is matched against the child's standard error; exit code 1 rather than 0 shows
    // that the fatal Report ends the process before std::exit(0) is reached.
    EXPECT_EXIT(
        {
            MustNotBeDestroyed::Instance();
            cLog::Instance()->Open(false);
            cLog::Instance()->Report(kLogFatal, "a.cpp", 7, "boom %d", 1);
            std::exit(0); // not reached
        },
        ::testing::ExitedWithCode(1), "a\\.cpp\\(7\\): PROGRAM ABORTING! boom 1\n");
}

} // namespace
