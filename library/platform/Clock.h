// The high-resolution clock (a performance counter and its frequency), replaceable in tests.
#pragma once

#include <cstdint>
#include <functional>

namespace plat {

// Ticks of the monotonic clock since an arbitrary start.
int64_t QueryCounter();
// Ticks per second of QueryCounter.
int64_t QueryFrequency();

// Replaces the clock's tick source and the ticks per second that go with it (a frequency at or below 0 keeps the
// real clock's); an empty function restores the real source and frequency.
void SetCounterSource(std::function<int64_t()> source, int64_t frequency = 1000000000);

// Seconds of real time since the kernel started this process (exec), to the kernel's clock tick (10 ms); below 0
// when that cannot be read. Not affected by SetCounterSource.
double SecondsSinceProcessStart();

} // namespace plat
