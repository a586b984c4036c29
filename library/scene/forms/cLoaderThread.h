// The loading screen's worker: creates the message boxes, then runs the screen's load steps until loading is
// done and the logos have gone.
#pragma once

#include "framework/cThread.h"

class cLoadingScreen;

class cLoaderThread : public cThread {
public:
    explicit cLoaderThread(cLoadingScreen* screen) : screen(screen) {}
    ~cLoaderThread() override { Stop(); }

    bool Step() override;

    cLoadingScreen* screen;
    bool firstStepDone = false;
};
