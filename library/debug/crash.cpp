// The crash reporter. Linux has no minidump, so the report's text goes to a file named as the dump would be,
// with ".txt"; there is no report viewer to start afterwards.
#include "debug/crash.h"

#include "framework/cLog.h"
#include "framework/cSettings.h"
#include "platform/DebugOutput.h"
#include "platform/File.h"
#include "platform/FileSystem.h"

#include <cxxabi.h>

#include <cstdarg>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

// kTextSize sizes g_text and each local text buffer. kMaxModules caps the module lines, and
// kMaxFrames caps the frames one walk captures.
constexpr size_t kTextSize = 1024;
constexpr size_t kMaxModules = 250;
constexpr size_t kMaxFrames = 64;

// Set only through SetReportCallback, after the callback's address has been checked.
CrashReportCallback g_callback = nullptr;
// Makes sure SetCrashFilter runs once, however often the callback is replaced.
bool g_filterInstalled = false;
// Shared by DescribeFault, DescribeRegisters and the stack frame texts. Append always writes after
// the text already in it.
char g_text[kTextSize];

// count is the number of frames FirstStackFrameText captured. next is the index of the frame
// NextStackFrameText returns next.
struct Walk {
    void* frames[kMaxFrames];
    size_t count = 0;
    size_t next = 0;
} g_walk;

// Indexed by the value of plat::FaultCode. The static_assert ties the table's length to Other's
// value, so any code below Other stays inside the table.
const char* const kFaultNames[] = {
    "EXCEPTION_ACCESS_VIOLATION",   "EXCEPTION_DATATYPE_MISALIGNMENT", "EXCEPTION_BREAKPOINT",
    "EXCEPTION_SINGLE_STEP",        "EXCEPTION_ARRAY_BOUNDS_EXCEEDED", "EXCEPTION_FLT_DENORMAL_OPERAND",
    "EXCEPTION_FLT_DIVIDE_BY_ZERO", "EXCEPTION_FLT_INEXACT_RESULT",    "EXCEPTION_FLT_INVALID_OPERATION",
    "EXCEPTION_FLT_OVERFLOW",       "EXCEPTION_FLT_STACK_CHECK",       "EXCEPTION_FLT_UNDERFLOW",
    "EXCEPTION_INT_DIVIDE_BY_ZERO", "EXCEPTION_INT_OVERFLOW",          "EXCEPTION_PRIV_INSTRUCTION",
    "EXCEPTION_IN_PAGE_ERROR",      "EXCEPTION_ILLEGAL_INSTRUCTION",   "EXCEPTION_NONCONTINUABLE_EXCEPTION",
    "EXCEPTION_STACK_OVERFLOW",     "EXCEPTION_INVALID_DISPOSITION",   "EXCEPTION_GUARD_PAGE",
    "EXCEPTION_INVALID_HANDLE",
};
static_assert(sizeof kFaultNames / sizeof kFaultNames[0] == static_cast<size_t>(plat::FaultCode::Other));

// Appends printf-style text to the shared buffer; what does not fit is cut.
void Append(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Append(const char* format, ...) {
    // Callers must clear g_text first, as DescribeFault and NextStackFrameText do. Example: with
    // 1023 bytes used, 1023 + 1 >= 1024, so nothing more is written. Otherwise vsnprintf cuts the
    // text at the space left, terminator included.
    const size_t used = std::strlen(g_text);
    if (used + 1 >= kTextSize)
        return;
    va_list args;
    va_start(args, format);
    std::vsnprintf(g_text + used, kTextSize - used, format, args);
    va_end(args);
}

unsigned CodeSegment(const plat::CrashInfo& info) {
    // The register text starts with the general registers; the code segment is only there on x86-64.
#if defined(__x86_64__)
    char registers[kTextSize];
    if (plat::FormatRegisters(info, registers, sizeof registers)) {
        // The digits after "CS=" are read as hex, so "CS=33" gives 0x33. Without that text the
        // result is 0.
        if (const char* cs = std::strstr(registers, "CS="))
            return static_cast<unsigned>(std::strtoul(cs + 3, nullptr, 16));
    }
#else
    (void)info;
#endif
    return 0;
}

// "name()+0012 byte(s)", or "name " right at its start; the parameter list of a demangled name is left out.
void AppendSymbol(const plat::AddressInfo& where) {
    int status = 0;
    // The demangler returns a heap buffer, or null for a name it cannot demangle. In that case the
    // raw symbol is used, and freeing null does nothing.
    char* demangled = abi::__cxa_demangle(where.symbol, nullptr, nullptr, &status);
    std::string name = demangled ? demangled : where.symbol;
    std::free(demangled);
    // Example: "ns::f(int)" becomes "ns::f". A name that starts with '(' is kept whole.
    if (const size_t paren = name.find('('); paren != std::string::npos && paren > 0)
        name.resize(paren);
    // The offset is printed in decimal, padded to four digits, so 18 gives "+0018".
    if (where.symbolOffset == 0)
        Append("%s ", name.c_str());
    else
        Append("%s()+%04d byte(s)", name.c_str(), static_cast<int>(where.symbolOffset));
}

// The log folder; the current folder when the settings (and so the log folder) do not exist yet.
std::string ReportFolder() {
    std::string folder;
    // Exists is checked before Instance, so a crash before the settings exist never reaches
    // Instance.
    if (cSettings::Exists())
        folder = cSettings::Instance()->GetLogDirectory();
    return folder.empty() ? plat::GetCurrentFolder() : folder;
}

struct Report {
    plat::File file;

    // Every line goes to the log first, then to the file when it is open, ending with a newline.
    void Line(const char* text) {
        cLog::Instance()->Report(kLogInfo, __FILE__, __LINE__, "%s", text);
        if (file.IsOpen()) {
            file.Write(text, static_cast<uint32_t>(std::strlen(text)));
            file.Write("\n", 1);
        }
    }
};

struct ModuleLines {
    Report* report;
    size_t count;
};

void ModuleLine(const void* base, const char* path, void* argument) {
    auto* lines = static_cast<ModuleLines*>(argument);
    // Modules past kMaxModules are dropped without a message, and count counts only the lines
    // written.
    if (lines->count >= kMaxModules)
        return;
    ++lines->count;
    char text[kTextSize];
    // The base is printed with at least eight hex digits. Longer addresses are printed in full.
    std::snprintf(text, sizeof text, "   0x%08llX - %s",
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(base)), path);
    lines->report->Line(text);
}

// Every step of the report runs guarded, so a fault in one step only loses that step.
template <class F> bool Guarded(F&& step) {
    // RunGuarded takes a plain function and a pointer, so the non-capturing lambda calls the step
    // through its address. The result is passed up, and TopLevelFilter treats false as a failed
    // callback.
    return plat::RunGuarded([](void* p) { (*static_cast<F*>(p))(); }, &step);
}

// Installed before main, as early as static initialisation allows.
const bool g_installed = InstallCrashHandler();

} // namespace

bool InstallCrashHandler() {
    // The pure-virtual handler is set before the report callback and the filter that callback
    // brings.
    plat::SetPureVirtualHandler(PureVirtualFunctionCallHandler);
    SetReportCallback(CrashWriter);
    return true;
}

bool SetReportCallback(CrashReportCallback callback) {
    plat::AddressInfo where;
    // A null callback, or an address that DescribeAddress cannot place, returns false and leaves
    // g_callback unchanged.
    if (!callback || !plat::DescribeAddress(reinterpret_cast<const void*>(callback), where))
        return false;
    g_callback = callback;
    // Only the first success installs the filter. Later calls only swap the callback.
    if (!g_filterInstalled) {
        g_filterInstalled = true;
        plat::SetCrashFilter(TopLevelFilter);
    }
    return true;
}

int TopLevelFilter(const plat::CrashInfo& info) {
    // The banner goes to debug output whether or not a callback is set.
    if (info.code == plat::FaultCode::StackOverflow) {
        plat::OutputDebugText("!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!\n");
        plat::OutputDebugText("EXCEPTION_STACK_OVERFLOW occurred\n");
        plat::OutputDebugText("!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!\n");
    }
    if (!g_callback)
        return 0;
    int result = 0;
    // A fault inside the callback gives 0, the same as having no callback. Otherwise the
    // callback's own value is returned, which is 1 for CrashWriter.
    if (!Guarded([&] { result = g_callback(info); }))
        return 0;
    return result;
}

void PureVirtualFunctionCallHandler() {
    // Throwing makes the call reach the crash filter as an exception, which DescribeFault
    // recognises by its type.
    throw PureVirtualCallError();
}

const char* DescribeFault(const plat::CrashInfo& info) {
    // Cleared so that Append starts from an empty text.
    g_text[0] = '\0';
    const char* name = nullptr;
    // Other has no table entry, so the platform's own text is used for it.
    if (info.code != plat::FaultCode::Other)
        name = kFaultNames[static_cast<int>(info.code)];
    char system[256];
    if (!name) {
        // A pure virtual call arrives as the exception its handler threw.
        plat::CrashInfo described = info;
        // Matching the exception's type lets a pure virtual call be described as such, instead of
        // as a generic exception.
        if (info.exceptionType && *info.exceptionType == typeid(PureVirtualCallError))
            described.kind = plat::CrashKind::PureVirtualCall;
        plat::SystemText(described, system, sizeof system);
        name = system;
    }
    plat::AddressInfo where;
    // An address that cannot be placed prints "<UNKNOWN>" as the module and adds no symbol.
    const bool known = plat::DescribeAddress(info.instruction, where);
    // The result reads like "<exe> caused an EXCEPTION_ACCESS_VIOLATION in module <lib> at
    // 0033:<address>", followed by the symbol when one is known.
    Append("%s caused an %s in module %s at %04X:%08llX", plat::ExecutableName(), name,
           known ? plat::BaseName(where.modulePath) : "<UNKNOWN>", CodeSegment(info),
           static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(info.instruction)));
    if (known && where.symbol) {
        Append(", ");
        AppendSymbol(where);
    }
    return g_text;
}

const char* DescribeRegisters(const plat::CrashInfo& info) {
    // The registers are written straight into g_text. On failure null is returned, so CrashWriter
    // writes no register line.
    if (!plat::FormatRegisters(info, g_text, kTextSize))
        return nullptr;
    return g_text;
}

const char* FirstStackFrameText(int options, const plat::CrashInfo& info) {
    // The stack is captured once, with at most kMaxFrames frames. Later calls only step through
    // the captured frames.
    g_walk.count = plat::CaptureStackTrace(info, g_walk.frames, kMaxFrames);
    g_walk.next = 0;
    return NextStackFrameText(options, info);
}

const char* NextStackFrameText(int options, const plat::CrashInfo& info) {
    if (g_walk.next >= g_walk.count)
        return nullptr;
    const void* address = g_walk.frames[g_walk.next++];
    plat::AddressInfo where;
    // A null frame, or one that cannot be placed, ends the walk for good. next is set to count, so
    // later calls also return null.
    if (!address || !plat::DescribeAddress(address, where)) {
        g_walk.next = g_walk.count;
        return nullptr;
    }
    g_text[0] = '\0';
    // Only the module and symbol bits change the text. The parameter and source-line bits are
    // never read.
    Append("%04X:%08llX", CodeSegment(info), static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(address)));
    if (options & kFrameModule)
        Append(" %s", plat::BaseName(where.modulePath));
    if ((options & kFrameSymbol) && where.symbol) {
        Append(", ");
        AppendSymbol(where);
    }
    return g_text;
}

int CrashWriter(const plat::CrashInfo& info) {
    Report report;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char name[64];
    // The file name uses the local time when the report starts, with a four-digit year and
    // two-digit month, day, hour, minute and second.
    std::snprintf(name, sizeof name, "crash_log_%04d%02d%02d-%02d%02d%02d.txt", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    Guarded([&] {
        std::string folder = ReportFolder();
        // A separator is added only when the folder does not already end in one.
        if (!folder.empty() && folder.back() != '/' && folder.back() != '\\')
            folder += '/';
        // A missing folder leaves the file unwritten; the log still gets the report.
        report.file.Open(folder + name, plat::Creation::CreateAlways, plat::kAccessRead | plat::kAccessWrite,
                         plat::kShareRead | plat::kShareWrite);
    });

    // The time is read again for the Date line, so it can differ from the file name by a second.
    now = std::time(nullptr);
    localtime_r(&now, &local);
    char text[kTextSize];
    Guarded([&] { report.Line("==========CRASH=========="); });
    Guarded([&] {
        // The year is printed with two digits through % 100.
        std::snprintf(text, sizeof text, "Date: %02d-%02d-%02d %02d:%02d:%02d", local.tm_mon + 1, local.tm_mday,
                      local.tm_year % 100, local.tm_hour, local.tm_min, local.tm_sec);
        report.Line(text);
    });
    // The module list ends with an empty line, which is written even after the failure message.
    Guarded([&] {
        ModuleLines lines{&report, 0};
        if (!plat::ListModules(ModuleLine, &lines))
            report.Line("Failed getting loaded modules for this process!");
        report.Line("");
    });
    // Each section runs in its own Guarded call, so a fault inside DescribeFault loses only this
    // line.
    Guarded([&] { report.Line(DescribeFault(info)); });
    Guarded([&] {
        if (const char* registers = DescribeRegisters(info))
            report.Line(registers);
    });
    Guarded([&] { report.Line("Stack trace (DBGHELP.dll):"); });
    Guarded([&] {
        const int all = kFrameParameters | kFrameModule | kFrameSymbol | kFrameSourceLine;
        // Every option bit is passed, but only the module and symbol bits change the text. stdout
        // is flushed after each frame.
        for (const char* frame = FirstStackFrameText(all, info); frame; frame = NextStackFrameText(all, info)) {
            report.Line(frame);
            std::fflush(stdout);
        }
    });
    // Returned to TopLevelFilter, which hands it to the platform's filter.
    return 1;
}
