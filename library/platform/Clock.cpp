// The monotonic clock on steady_clock in nanoseconds, or the source a test put in its place.
#include "platform/Clock.h"

#include <chrono>
#include <mutex>

namespace plat {

namespace {
std::mutex g_mutex;
constexpr int64_t kRealFrequency = 1000000000;
std::function<int64_t()> g_source;
int64_t g_frequency = kRealFrequency;
} // namespace

int64_t QueryCounter() {
    {
        std::lock_guard lock(g_mutex);
        if (g_source)
            return g_source();
    }
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int64_t QueryFrequency() {
    std::lock_guard lock(g_mutex);
    return g_frequency;
}

void SetCounterSource(std::function<int64_t()> source, int64_t frequency) {
    std::lock_guard lock(g_mutex);
    g_frequency = source && frequency > 0 ? frequency : kRealFrequency;
    g_source = std::move(source);
}

} // namespace plat
