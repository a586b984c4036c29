// The C runtime's 15-bit random generator (0..32767), seedable, shared by all threads.
#pragma once

#include <cstdint>

namespace plat {

constexpr int kRandMax = 32767;

int Rand();
void SeedRand(uint32_t seed);

} // namespace plat
