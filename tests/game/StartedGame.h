// A test started through the game's own start-up on the demo data: the whole-game tests' fixture (a temporary
// home, frames of a fixed 1/60 s on injected input, a frame drawn only when something reads it).
#pragma once

#include "../e2e/GameFixture.h"

namespace gametest {

using e2e::kStep;
using StartedGame = e2e::GameTest;

} // namespace gametest
