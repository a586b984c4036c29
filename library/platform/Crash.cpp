// Fatal signals, std::terminate and pure-virtual calls funnel into one filter. The signal path runs on an
// alternate stack and avoids what it can of the allocator; the report itself is the filter's business.
#include "platform/Crash.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <setjmp.h>
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <mutex>

namespace plat {

namespace {

// Each thread's alternate signal stack is 256 KiB, mapped by EnsureCrashStackForThisThread and
// unmapped with the same size by ReleaseCrashStackForThisThread.
constexpr size_t kAltStackSize = 256 * 1024;
// Install routes these signals to SignalHandler; any other signal keeps its earlier disposition.
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS};

std::atomic<CrashFilter> g_filter{nullptr};
std::atomic<void (*)()> g_pureVirtualHandler{nullptr};
// Set by the first handler to start a report and never cleared, so any later fault, terminate or
// pure-virtual call, on any thread, counts as happening during that report.
std::atomic<bool> g_reporting{false};
// Set by __cxa_pure_virtual before it calls the installed handler, so a terminate reached from
// that handler is reported as PureVirtualCall.
std::atomic<bool> g_pureVirtualCalled{false};
std::once_flag g_installOnce;
// Filled by ExecutableName, which Install calls up front, and used by DescribeAddress when the
// loader gives an empty module name.
char g_exePath[512];
// The innermost RunGuarded jump buffer of this thread; null outside RunGuarded.
thread_local sigjmp_buf* t_guard = nullptr;
thread_local bool t_hasAltStack = false;
thread_local void* t_altStack = nullptr; // the stack this module mapped for the thread, if any

// Reads the program counter from a signal's ucontext_t. Without a context, or on an architecture
// not handled here, it gives null, and CaptureStackTrace then starts at its own caller.
const void* InstructionOf(const void* context) {
    if (!context)
        return nullptr;
    const auto* uc = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
    return reinterpret_cast<const void*>(uc->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    return reinterpret_cast<const void*>(uc->uc_mcontext.pc);
#else
    (void)uc;
    return nullptr;
#endif
}

// Reads the stack pointer from the context. On an unhandled architecture it gives 0, and Classify
// then never chooses StackOverflow.
uintptr_t StackPointerOf(const void* context) {
    const auto* uc = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
    return static_cast<uintptr_t>(uc->uc_mcontext.gregs[REG_RSP]);
#elif defined(__aarch64__)
    return static_cast<uintptr_t>(uc->uc_mcontext.sp);
#else
    (void)uc;
    return 0;
#endif
}

FaultCode Classify(int signal, const siginfo_t* si, const void* context) {
    switch (signal) {
    case SIGSEGV: {
        // A fault right at the stack pointer is the stack running into its guard.
        const uintptr_t sp = StackPointerOf(context);
        const auto address = reinterpret_cast<uintptr_t>(si->si_addr);
        // Example: with sp at 0x70000000, any address from 0x6FFF0000 (64 KiB below) up to
        // 0x70001000 (4 KiB above) counts as an overflow.
        if (sp != 0 && address + 65536 >= sp && address <= sp + 4096)
            return FaultCode::StackOverflow;
        return FaultCode::AccessViolation;
    }
    case SIGBUS:
        // BUS_ADRALN is an alignment fault; every other SIGBUS code becomes InPageError.
        return si->si_code == BUS_ADRALN ? FaultCode::DatatypeMisalignment : FaultCode::InPageError;
    case SIGILL:
        return (si->si_code == ILL_PRVOPC || si->si_code == ILL_PRVREG) ? FaultCode::PrivInstruction
                                                                        : FaultCode::IllegalInstruction;
    case SIGFPE:
        // Each known si_code maps to one FaultCode, with FPE_FLTSUB (subscript out of range) going
        // to ArrayBoundsExceeded. Unknown codes give Other, which SystemText describes.
        switch (si->si_code) {
        case FPE_INTDIV:
            return FaultCode::IntDivideByZero;
        case FPE_INTOVF:
            return FaultCode::IntOverflow;
        case FPE_FLTDIV:
            return FaultCode::FltDivideByZero;
        case FPE_FLTOVF:
            return FaultCode::FltOverflow;
        case FPE_FLTUND:
            return FaultCode::FltUnderflow;
        case FPE_FLTRES:
            return FaultCode::FltInexactResult;
        case FPE_FLTINV:
            return FaultCode::FltInvalidOperation;
        case FPE_FLTSUB:
            return FaultCode::ArrayBoundsExceeded;
        default:
            return FaultCode::Other;
        }
    case SIGTRAP:
        // Only breakpoint and trace traps get their own codes; SIGSYS and any other trap fall to
        // Other.
        if (si->si_code == TRAP_BRKPT)
            return FaultCode::Breakpoint;
        if (si->si_code == TRAP_TRACE)
            return FaultCode::SingleStep;
        return FaultCode::Other;
    default:
        return FaultCode::Other;
    }
}

// Ends the process with the signal itself, so the parent sees death by that signal. The default
// action is restored and the signal unblocked before raise. If raise returns, _exit uses 128 plus
// the signal, e.g. SIGSEGV (11) gives 139.
[[noreturn]] void EndWithSignal(int signal) {
    struct sigaction sa {};
    sa.sa_handler = SIG_DFL;
    sigemptyset(&sa.sa_mask);
    sigaction(signal, &sa, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(signal);
    _exit(128 + signal);
}

void SignalHandler(int signal, siginfo_t* si, void* context) {
    // exchange tests and claims the report in one step, so only the first fault reaches the
    // filter.
    if (g_reporting.exchange(true)) {
        // A fault while reporting ends the guarded step, or the report.
        if (t_guard)
            siglongjmp(*t_guard, 1);
        EndWithSignal(signal);
    }
    CrashInfo info;
    info.kind = CrashKind::Signal;
    info.signal = signal;
    info.signalCode = si->si_code;
    info.faultAddress = si->si_addr;
    info.context = context;
    info.instruction = InstructionOf(context);
    info.code = Classify(signal, si, context);
    // The filter's return value is ignored: once it returns, the process always ends with the
    // original signal.
    if (CrashFilter filter = g_filter.load())
        filter(info);
    EndWithSignal(signal);
}

// getcontext records this function's own registers, so FormatRegisters has something to show for
// terminate and pure-virtual crashes, which have no signal context.
[[noreturn]] void ReportAndAbort(CrashInfo& info) {
    ucontext_t context;
    getcontext(&context);
    info.context = &context;
    if (CrashFilter filter = g_filter.load())
        filter(info);
    EndWithSignal(SIGABRT);
}

[[noreturn]] void TerminateHandler() {
    // A second terminate while a report runs skips the filter and aborts at once.
    if (g_reporting.exchange(true))
        EndWithSignal(SIGABRT);
    CrashInfo info;
    info.kind = g_pureVirtualCalled.load() ? CrashKind::PureVirtualCall : CrashKind::Terminate;
    info.instruction = __builtin_return_address(0);
    info.exceptionType = abi::__cxa_current_exception_type();
    if (info.exceptionType) {
        // Rethrowing the current exception is the only way to reach its what(). An exception not
        // derived from std::exception leaves exceptionText null.
        try {
            throw;
        } catch (const std::exception& e) {
            info.exceptionText = e.what();
        } catch (...) {
        }
    }
    ReportAndAbort(info);
}

// Prepares what the handlers need while the process is still healthy, then registers them; runs
// once, on the thread that first calls SetCrashFilter.
void Install() {
    // Load the unwinder now: the first backtrace may allocate, which a crashing process should not.
    void* warm[4];
    backtrace(warm, 4);
    // Reads the time-zone settings now rather than during a report.
    tzset();
    ExecutableName();
    // SA_ONSTACK only takes effect on threads that have an alternate stack. A thread without one
    // runs the handler on its own stack, which a stack overflow has used up.
    EnsureCrashStackForThisThread();
    struct sigaction sa {};
    sa.sa_sigaction = SignalHandler;
    sigemptyset(&sa.sa_mask);
    // No deferral: a fault inside the report must reach the handler again to end its guarded step.
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
    for (int signal : kSignals)
        sigaction(signal, &sa, nullptr);
    std::set_terminate(TerminateHandler);
}

} // namespace

// The first call installs the handlers. Passing null later leaves them installed, and crashes then
// end without a report.
CrashFilter SetCrashFilter(CrashFilter filter) {
    std::call_once(g_installOnce, Install);
    return g_filter.exchange(filter);
}

void EnsureCrashStackForThisThread() {
    // Repeated calls on one thread keep the first stack. A failed mmap or sigaltstack silently
    // leaves the thread without one.
    if (t_hasAltStack)
        return;
    void* memory = mmap(nullptr, kAltStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return;
    stack_t stack{};
    stack.ss_sp = memory;
    stack.ss_size = kAltStackSize;
    if (sigaltstack(&stack, nullptr) != 0) {
        munmap(memory, kAltStackSize);
        return;
    }
    t_hasAltStack = true;
    t_altStack = memory;
}

void ReleaseCrashStackForThisThread() {
    // Only a stack mapped here is released. It is disabled before munmap, so no signal can be
    // delivered onto freed memory.
    if (!t_hasAltStack || !t_altStack)
        return;
    stack_t disable{};
    disable.ss_flags = SS_DISABLE;
    sigaltstack(&disable, nullptr);
    munmap(t_altStack, kAltStackSize);
    t_altStack = nullptr;
    t_hasAltStack = false;
}

void SetPureVirtualHandler(void (*handler)()) {
    g_pureVirtualHandler = handler;
}

// Only catches faults that arrive while a report is under way. The first fault goes to the filter;
// only a later one jumps back here.
bool RunGuarded(void (*fn)(void*), void* argument) {
    sigjmp_buf buffer;
    sigjmp_buf* previous = t_guard;
    // The second argument saves the signal mask, so jumping out of the handler restores it. Guards
    // nest because the previous buffer is put back on both paths.
    if (sigsetjmp(buffer, 1) == 0) {
        t_guard = &buffer;
        fn(argument);
        t_guard = previous;
        return true;
    }
    t_guard = previous;
    return false;
}

void SystemText(const CrashInfo& info, char* buffer, size_t size) {
    if (size == 0)
        return;
    switch (info.kind) {
    case CrashKind::Signal: {
        const char* text = sigdescr_np(info.signal);
        std::snprintf(buffer, size, "%s", text ? text : "unknown signal");
        break;
    }
    case CrashKind::PureVirtualCall:
        std::snprintf(buffer, size, "pure virtual function call");
        break;
    case CrashKind::Terminate:
        if (!info.exceptionType) {
            std::snprintf(buffer, size, "termination without an active exception");
        } else {
            int status = 0;
            // __cxa_demangle returns a malloc'd name or null. On null the raw mangled type name is
            // printed, and free of null does nothing. Example output: unhandled exception
            // std::runtime_error: disk gone.
            char* name = abi::__cxa_demangle(info.exceptionType->name(), nullptr, nullptr, &status);
            std::snprintf(buffer, size, "unhandled exception %s%s%s", name ? name : info.exceptionType->name(),
                          info.exceptionText ? ": " : "", info.exceptionText ? info.exceptionText : "");
            std::free(name);
        }
        break;
    }
}

// Only x86-64 is formatted; other machines return false even when there is a context.
bool FormatRegisters(const CrashInfo& info, char* buffer, size_t size) {
    if (!info.context || size == 0)
        return false;
#if defined(__x86_64__)
    const auto* uc = static_cast<const ucontext_t*>(info.context);
    const greg_t* r = uc->uc_mcontext.gregs;
    auto u = [&](int index) { return static_cast<unsigned long long>(r[index]); };
    // The CSGSFS slot packs CS in bits 0-15, GS in 16-31 and FS in 32-47, hence FS from a shift of
    // 32 and GS from a shift of 16.
    const auto segments = static_cast<unsigned long long>(r[REG_CSGSFS]);
    std::snprintf(buffer, size,
                  "RAX=%016llX  RBX=%016llX  RCX=%016llX  RDX=%016llX\n"
                  "RSI=%016llX  RDI=%016llX  RBP=%016llX  RSP=%016llX\n"
                  "R8=%016llX   R9=%016llX   R10=%016llX  R11=%016llX\n"
                  "R12=%016llX  R13=%016llX  R14=%016llX  R15=%016llX\n"
                  "RIP=%016llX  FLG=%08X\n"
                  "CS=%04X   FS=%04X  GS=%04X",
                  u(REG_RAX), u(REG_RBX), u(REG_RCX), u(REG_RDX), u(REG_RSI), u(REG_RDI), u(REG_RBP), u(REG_RSP),
                  u(REG_R8), u(REG_R9), u(REG_R10), u(REG_R11), u(REG_R12), u(REG_R13), u(REG_R14), u(REG_R15),
                  u(REG_RIP), static_cast<unsigned>(r[REG_EFL]), static_cast<unsigned>(segments & 0xFFFF),
                  static_cast<unsigned>((segments >> 32) & 0xFFFF), static_cast<unsigned>((segments >> 16) & 0xFFFF));
    return true;
#else
    (void)buffer;
    return false;
#endif
}

bool DescribeAddress(const void* address, AddressInfo& out) {
    Dl_info dl{};
    // out is cleared first, so on false every field is null or 0.
    out = AddressInfo{};
    if (!address || dladdr(address, &dl) == 0 || !dl.dli_fname)
        return false;
    out.moduleBase = dl.dli_fbase;
    // dladdr may report an empty file name for the main executable; the path cached at install is
    // used instead.
    out.modulePath = dl.dli_fname[0] ? dl.dli_fname : g_exePath;
    if (dl.dli_sname && dl.dli_saddr) {
        out.symbol = dl.dli_sname;
        // Example: address 0x401234 inside a symbol starting at 0x401200 gives offset 0x34.
        out.symbolOffset =
            static_cast<size_t>(static_cast<const char*>(address) - static_cast<const char*>(dl.dli_saddr));
    }
    return true;
}

// Captures at most 128 frames. The frames above the crash (the handler, the signal trampoline,
// this function) are cut by finding the recorded instruction among them.
size_t CaptureStackTrace(const CrashInfo& info, void** frames, size_t maxFrames) {
    void* raw[128];
    const int count = backtrace(raw, 128);
    int start = 1; // this function
    // Start at the faulting instruction, or at the code that called the crash hook.
    for (int i = 0; i < count; ++i) {
        // For a signal this is the faulting PC. For the hooks it is their return address, so the
        // trace starts at the code that triggered them. When it is not found, only this function's
        // frame is skipped.
        if (info.instruction && raw[i] == info.instruction) {
            start = i;
            break;
        }
    }
    size_t n = 0;
    for (int i = start; i < count && n < maxFrames; ++i)
        frames[n++] = raw[i];
    return n;
}

// Reads /proc/self/maps with open and read in 4 KiB chunks, split into lines of at most 1023
// characters; the rest of a longer line is dropped.
bool ListModules(void (*fn)(const void* base, const char* path, void* argument), void* argument) {
    const int fd = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char chunk[4096];
    char line[1024];
    char last[1024] = "";
    size_t used = 0;
    ssize_t got = 0;
    auto handleLine = [&](char* text) {
        // start-end perms offset dev inode path
        unsigned long long start = 0, offset = 0;
        int pathAt = 0;
        char perms[8];
        // The format skips the end address, device and inode, and %n stores where the path column
        // begins. The 3 counts start, perms and offset, because %n adds nothing to the result.
        if (std::sscanf(text, "%llx-%*x %7s %llx %*s %*s %n", &start, perms, &offset, &pathAt) < 3 || pathAt == 0)
            return;
        const char* path = text + pathAt;
        // Anonymous mappings and entries such as [heap] do not start with '/'. Only the previous
        // path is compared, so a file mapped in consecutive segments is reported once, at its
        // first and lowest start.
        if (path[0] != '/' || std::strcmp(path, last) == 0)
            return;
        std::snprintf(last, sizeof last, "%s", path);
        fn(reinterpret_cast<const void*>(start), path, argument);
    };
    while ((got = read(fd, chunk, sizeof chunk)) > 0) {
        for (ssize_t i = 0; i < got; ++i) {
            if (chunk[i] == '\n') {
                line[used] = '\0';
                handleLine(line);
                used = 0;
            } else if (used + 1 < sizeof line) {
                line[used++] = chunk[i];
            }
        }
    }
    close(fd);
    return true;
}

const char* ExecutableName() {
    if (!g_exePath[0]) {
        // readlink does not terminate the string, so its returned length places the terminator. On
        // failure the name stays empty and is tried again on the next call.
        const ssize_t n = readlink("/proc/self/exe", g_exePath, sizeof g_exePath - 1);
        g_exePath[n > 0 ? n : 0] = '\0';
    }
    return BaseName(g_exePath);
}

const char* BaseName(const char* path) {
    if (!path)
        return "";
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

} // namespace plat

// The runtime calls this when a pure virtual function is called through an object under construction or
// destruction. The installed handler may throw to reach std::terminate; otherwise the call is reported here.
// Declared as <cxxabi.h> declares it (GNU noreturn, no noexcept; clang insists on the match), so the handler is called
// through a noexcept lambda: what it throws still ends in std::terminate and never unwinds into the caller.
extern "C" __attribute__((noreturn)) void __cxa_pure_virtual() {
    // Set first, so a handler that throws and ends in TerminateHandler is reported as
    // PureVirtualCall.
    plat::g_pureVirtualCalled = true;
    if (auto handler = plat::g_pureVirtualHandler.load())
        [handler]() noexcept { handler(); }();
    // With no filter, the message goes straight to stderr through write, and then the process
    // aborts.
    if (!plat::g_filter.load()) {
        static const char message[] = "pure virtual method called\n";
        [[maybe_unused]] ssize_t ignored = write(2, message, sizeof message - 1);
        std::abort();
    }
    // A pure-virtual call during a report ends the process without calling the filter again.
    if (plat::g_reporting.exchange(true))
        plat::EndWithSignal(SIGABRT);
    plat::CrashInfo info;
    info.kind = plat::CrashKind::PureVirtualCall;
    info.instruction = __builtin_return_address(0);
    plat::ReportAndAbort(info);
}
