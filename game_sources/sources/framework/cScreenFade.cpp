// The screen fade: recording a requested transition.
#include "sources/framework/cScreenFade.h"

cScreenFade::cScreenFade() = default;

cScreenFade::~cScreenFade() = default;

void cScreenFade::StartFromMenu(const std::string& location) {
    if (running)
        return;
    effect = defaultEffect;
    startPending = true;
    running = true;
    nextLocation = location;
    mode = kFromMenu;
    leavingLocation = nullptr;
}

void cScreenFade::Step() {
}
