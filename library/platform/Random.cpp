// A linear congruential generator with the classic 15-bit output, so that code dividing by 32767 keeps its range.
#include "platform/Random.h"

namespace plat {

namespace {
// Per thread: particles updated on a loader or device thread must not disturb the main thread's sequence, which a
// seeded run relies on to repeat its frames.
thread_local uint32_t t_state = 1;
} // namespace

int Rand() {
    t_state = t_state * 214013u + 2531011u;
    return static_cast<int>((t_state >> 16) & 0x7FFF);
}

void SeedRand(uint32_t seed) {
    t_state = seed;
}

} // namespace plat
