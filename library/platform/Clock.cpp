// The monotonic clock on steady_clock in nanoseconds, or the source a test put in its place.
#include "platform/Clock.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>

#include <unistd.h>

namespace plat {

namespace {
std::mutex g_clockMutex;
constexpr int64_t kRealFrequency = 1000000000;
std::function<int64_t()> g_source;
int64_t g_frequency = kRealFrequency;
} // namespace

int64_t QueryCounter() {
    {
        std::lock_guard lock(g_clockMutex);
        if (g_source)
            return g_source();
    }
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int64_t QueryFrequency() {
    std::lock_guard lock(g_clockMutex);
    return g_frequency;
}

void SetCounterSource(std::function<int64_t()> source, int64_t frequency) {
    std::lock_guard lock(g_clockMutex);
    g_frequency = source && frequency > 0 ? frequency : kRealFrequency;
    g_source = std::move(source);
}

double SecondsSinceProcessStart() {
    // Field 22 of /proc/self/stat is the start time in clock ticks after boot; the command name (field 2) may hold
    // blanks and parentheses, so the fields are counted from its closing parenthesis.
    std::FILE* file = std::fopen("/proc/self/stat", "r");
    if (!file)
        return -1.0;
    char text[1024];
    const size_t length = std::fread(text, 1, sizeof(text) - 1, file);
    std::fclose(file);
    text[length] = '\0';
    const char* at = std::strrchr(text, ')');
    unsigned long long startTicks = 0;
    // After ")": state (3), then fields 4 to 21, then the start time (22).
    if (!at || std::sscanf(at + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d %*d %llu",
                           &startTicks) != 1)
        return -1.0;
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    timespec now{};
    if (ticksPerSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0)
        return -1.0;
    const double sinceBoot = static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    return sinceBoot - static_cast<double>(startTicks) / static_cast<double>(ticksPerSecond);
}

} // namespace plat
