// The three process-wide window launchers: the game's main menu, the bonus-content window and the strategy guide.
// The in-game shell gives them their names, parents and handlers.
#pragma once

#include "scene/menus/cOptionsLauncher.h"

extern cOptionsLauncher mainMenuLauncher;
extern cOptionsLauncher extraContentLauncher;
extern cOptionsLauncher strategyGuideLauncher;
