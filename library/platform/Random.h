// The C runtime's 15-bit random generator (0..32767), seedable. Each thread has its own state, starting from seed 1
// as the runtime's does, so one thread's draws never shift another's sequence.
#pragma once

#include <cstdint>

namespace plat {

constexpr int kRandMax = 32767;

// Draws from the calling thread's state.
int Rand();
// Seeds the calling thread's state only.
void SeedRand(uint32_t seed);

} // namespace plat
