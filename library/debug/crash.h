// Crash reports: an unhandled fault, an uncaught exception or a pure virtual call writes the date, the loaded
// modules, the fault, the registers and a stack trace to the log and to a report file in the log folder.
#pragma once

#include "platform/Crash.h"

// The report writer's signature; its result is what the top-level filter returns.
using CrashReportCallback = int (*)(const plat::CrashInfo& info);

// Thrown by PureVirtualFunctionCallHandler; nothing catches it, so it ends in the crash report.
class PureVirtualCallError {};

// Installs the pure-virtual handler and the crash writer; a static initialiser calls it before main.
bool InstallCrashHandler();
// False for a callback that is not code of this process; installs the top-level filter on first success.
bool SetReportCallback(CrashReportCallback callback);
// The filter every crash reaches: announces a stack overflow, then runs the report callback guarded.
int TopLevelFilter(const plat::CrashInfo& info);
[[noreturn]] void PureVirtualFunctionCallHandler();

// The texts below share one 1024-byte buffer: each call overwrites the previous text.
const char* DescribeFault(const plat::CrashInfo& info);
// Null when the machine's registers are not known.
const char* DescribeRegisters(const plat::CrashInfo& info);

// Stack-trace options (bits).
enum : int {
    kFrameParameters = 1, // the first stack parameters (none on this machine: arguments travel in registers)
    kFrameModule = 2,
    kFrameSymbol = 4,
    kFrameSourceLine = 8, // no line tables are read here, so this adds nothing
};
// One frame of the stack walk as text; null at the end of the walk.
const char* FirstStackFrameText(int options, const plat::CrashInfo& info);
const char* NextStackFrameText(int options, const plat::CrashInfo& info);

// The engine's report: the log lines and the report file "crash_log_<time>.txt" in the log folder.
int CrashWriter(const plat::CrashInfo& info);
