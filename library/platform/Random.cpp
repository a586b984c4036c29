// A linear congruential generator with the classic 15-bit output, so that code dividing by 32767 keeps its range.
#include "platform/Random.h"

#include <atomic>

namespace plat {

namespace {
std::atomic<uint32_t> g_state{1};

uint32_t Next(uint32_t state) {
    return state * 214013u + 2531011u;
}
} // namespace

int Rand() {
    uint32_t state = g_state.load(std::memory_order_relaxed);
    uint32_t next = Next(state);
    while (!g_state.compare_exchange_weak(state, next, std::memory_order_relaxed))
        next = Next(state);
    return static_cast<int>((next >> 16) & 0x7FFF);
}

void SeedRand(uint32_t seed) {
    g_state.store(seed, std::memory_order_relaxed);
}

} // namespace plat
