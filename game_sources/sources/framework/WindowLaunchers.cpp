// The launchers live from program start to exit; a window still tracked then is unhooked before it goes.
#include "sources/framework/WindowLaunchers.h"

cOptionsLauncher mainMenuLauncher;
cOptionsLauncher extraContentLauncher;
cOptionsLauncher strategyGuideLauncher;
