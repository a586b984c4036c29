// Crash reports: real faults in a child process write the report to the log (debugger output) and to the
// report file; the fault texts name the fault and where it happened.
#include "cTempFolder.h"
#include "debug/crash.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;

class CrashReportTest : public ::testing::Test {
protected:
    // The one report file the crash left.
    std::string ReportText() {
        std::string text;
        for (const auto& entry : fs::directory_iterator(folder_.Path())) {
            const std::string name = entry.path().filename().string();
            EXPECT_EQ(name.rfind("crash_log_", 0), 0u) << name;
            EXPECT_EQ(entry.path().extension(), ".txt");
            std::ifstream in(entry.path());
            std::stringstream all;
            all << in.rdbuf();
            text = all.str();
        }
        return text;
    }
    // The crash report goes to the current folder.
    cTempFolder folder_{"karvel_crash_", true};
};

struct Base {
    Base() { Call(); }
    virtual ~Base() = default;
    void Call() { Pure(); }
    virtual void Pure() = 0;
};
struct Derived : Base {
    void Pure() override {}
};

volatile bool g_deeper = true;

[[gnu::noinline]] int Recurse(int depth) {
    volatile char pad[4096];
    pad[0] = static_cast<char>(depth);
    return g_deeper ? Recurse(depth + 1) + pad[0] : 0;
}

// A write to a page that may not be touched: a real fault, not one the sanitizers see first.
void TouchForbiddenPage() {
    void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    *static_cast<volatile int*>(page) = 1;
}

[[gnu::noinline]] void Throw() {
    throw std::runtime_error("boom");
}
void ThrowThroughNoexcept() noexcept {
    Throw();
}

TEST_F(CrashReportTest, AccessViolationWritesReportToLogAndFile) {
    EXPECT_DEATH(TouchForbiddenPage(),
                 "==========CRASH==========\nDate: [0-9][0-9]-[0-9][0-9]-[0-9][0-9] .*   0x[0-9A-F]+ - /.*"
                 "caused an EXCEPTION_ACCESS_VIOLATION in module .*RIP=.*Stack trace \\(DBGHELP.dll\\):\n[0-9A-F]{4}:");
    const std::string report = ReportText();
    EXPECT_NE(report.find("==========CRASH=========="), std::string::npos);
    EXPECT_NE(report.find("EXCEPTION_ACCESS_VIOLATION"), std::string::npos);
    EXPECT_NE(report.find("Stack trace (DBGHELP.dll):"), std::string::npos);
    EXPECT_NE(report.find("debug_tests"), std::string::npos); // the executable among the modules
}

TEST_F(CrashReportTest, PureVirtualCallIsReportedLikeAFault) {
    EXPECT_DEATH({ Derived d; }, "==========CRASH==========.*caused an pure virtual function call in module");
    EXPECT_NE(ReportText().find("pure virtual function call"), std::string::npos);
}

TEST_F(CrashReportTest, UncaughtExceptionNamesItsTypeAndText) {
    EXPECT_DEATH(ThrowThroughNoexcept(), "caused an unhandled exception std::runtime_error: boom in module");
}

TEST_F(CrashReportTest, StackOverflowIsAnnouncedBeforeTheReport) {
    EXPECT_DEATH({ Recurse(0); }, "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!\nEXCEPTION_STACK_OVERFLOW occurred\n"
                                  "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!\n.*caused an EXCEPTION_STACK_OVERFLOW");
}

TEST(CrashTexts, UnnamedSignalUsesTheSystemText) {
    plat::CrashInfo info;
    info.kind = plat::CrashKind::Signal;
    info.signal = SIGABRT;
    info.code = plat::FaultCode::Other;
    info.instruction = reinterpret_cast<const void*>(&::getpid);
    const std::string text = DescribeFault(info);
    EXPECT_NE(text.find(" caused an Aborted in module libc.so"), std::string::npos) << text;
    EXPECT_NE(text.find("getpid "), std::string::npos) << text; // right at the start of that function
}

TEST(CrashTexts, ReportCallbackMustBeCode) {
    EXPECT_FALSE(SetReportCallback(nullptr));
    EXPECT_FALSE(SetReportCallback(reinterpret_cast<CrashReportCallback>(uintptr_t{16})));
    EXPECT_TRUE(SetReportCallback(CrashWriter));
}

} // namespace
