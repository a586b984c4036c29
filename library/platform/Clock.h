// The high-resolution clock (a performance counter and its frequency), replaceable in tests.
#pragma once

#include <cstdint>
#include <functional>

namespace plat {

// Ticks of the monotonic clock since an arbitrary start.
int64_t QueryCounter();
// Ticks per second of QueryCounter.
int64_t QueryFrequency();

// Replaces the clock's tick source (ticks in units of QueryFrequency); an empty function restores the real one.
void SetCounterSource(std::function<int64_t()> source);

} // namespace plat
