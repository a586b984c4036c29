#include "platform/Clock.h"

#include <chrono>
#include <mutex>

namespace plat {

namespace {
std::mutex g_mutex;
std::function<int64_t()> g_source;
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
    return 1000000000;
}

void SetCounterSource(std::function<int64_t()> source) {
    std::lock_guard lock(g_mutex);
    g_source = std::move(source);
}

} // namespace plat
