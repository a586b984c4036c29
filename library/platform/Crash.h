// Crash interception: fatal signals on an alternate stack, std::terminate and pure-virtual calls all reach one
// filter with a description of the fault, its registers, a stack trace and the loaded modules.
#pragma once

#include <cstddef>
#include <cstdint>
#include <typeinfo>

namespace plat {

// What went wrong, in the categories the crash report names.
enum class FaultCode {
    AccessViolation,
    DatatypeMisalignment,
    Breakpoint,
    SingleStep,
    ArrayBoundsExceeded,
    FltDenormalOperand,
    FltDivideByZero,
    FltInexactResult,
    FltInvalidOperation,
    FltOverflow,
    FltStackCheck,
    FltUnderflow,
    IntDivideByZero,
    IntOverflow,
    PrivInstruction,
    InPageError,
    IllegalInstruction,
    NoncontinuableException,
    StackOverflow,
    InvalidDisposition,
    GuardPage,
    InvalidHandle,
    Other, // described by SystemText
};

enum class CrashKind { Signal, Terminate, PureVirtualCall };

struct CrashInfo {
    CrashKind kind = CrashKind::Signal;
    FaultCode code = FaultCode::Other;
    int signal = 0;
    int signalCode = 0;
    const void* faultAddress = nullptr;            // the address accessed, for memory faults
    const void* instruction = nullptr;             // where it happened
    const void* context = nullptr;                 // the machine context (ucontext_t)
    const std::type_info* exceptionType = nullptr; // the uncaught exception at terminate, if any
    const char* exceptionText = nullptr;           // its what(), if it is a std::exception
};

// The crash filter returns what the report asks for; the process ends either way.
using CrashFilter = int (*)(const CrashInfo& info);

// Installs the signal handlers (once) and the filter. The handlers run on an alternate stack, so a stack
// overflow can still be reported. Returns the filter set before.
CrashFilter SetCrashFilter(CrashFilter filter);
// Gives the calling thread its own alternate signal stack (the installing thread gets one by itself).
void EnsureCrashStackForThisThread();
// Takes back the calling thread's alternate stack before the thread ends.
void ReleaseCrashStackForThisThread();
// Called instead of the runtime's message when a pure virtual function is called. If it returns, the call
// is reported as a crash of its own kind.
void SetPureVirtualHandler(void (*handler)());

// Runs fn(argument); a fault inside it while a crash is being reported ends fn and gives false.
bool RunGuarded(void (*fn)(void*), void* argument);

// The text of a fault that has no name of its own: the signal's description, or the uncaught exception.
void SystemText(const CrashInfo& info, char* buffer, size_t size);
// The registers of the context as text; false when the machine's registers are not known here.
bool FormatRegisters(const CrashInfo& info, char* buffer, size_t size);

struct AddressInfo {
    const void* moduleBase = nullptr;
    const char* modulePath = nullptr; // null when the address lies in no module
    const char* symbol = nullptr;     // mangled name, null when none covers the address
    size_t symbolOffset = 0;
};
bool DescribeAddress(const void* address, AddressInfo& out);

// Return addresses from the faulting frame outwards (from the caller of the crash hooks for the others).
size_t CaptureStackTrace(const CrashInfo& info, void** frames, size_t maxFrames);

// Calls fn for each file mapped into the process, with its lowest address, in address order; false when
// the list cannot be read.
bool ListModules(void (*fn)(const void* base, const char* path, void* argument), void* argument);

// The executable's file name without its folder.
const char* ExecutableName();
// The part of a path after its last '/'.
const char* BaseName(const char* path);

} // namespace plat
