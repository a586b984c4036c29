// What the stand-ins record for the tests to read.
#pragma once

namespace fakeworld {

// How often a fader's waits were cleared.
inline int clearWaitsCalls = 0;

} // namespace fakeworld
