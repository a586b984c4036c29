// The game's command line: argument 0 may start somewhere other than the main menu (a location, a minigame, a
// form, an effect form, the saved game, an empty screen) or time the loading of the main scenes.
#pragma once

#include "framework/cDelegate.h"
#include "framework/cSharedPtr.h"

#include <string>
#include <vector>

class cGameApplication;

// True when the command line took over the start (no in-game shell is to be made). Options that start play once
// the shell has loaded leave a handler for its "on_complete" in onComplete. "-test_load" ends the process.
bool ParseCommandLine(cGameApplication& application, const std::vector<std::string>& arguments,
                      cSharedPtr<cDelegate>& onComplete);
