// A scenario thread: a small call stack of command trees, advanced one step per frame on the main thread.
#pragma once

#include "sources/framework/cObjectFader.h"

#include <deque>

class cCommand;
class cLocationForm;
class cThreadCmd;

class cScenarioThread {
public:
    // One frame of the call stack: the state declaration it runs and the command it continues at.
    struct Frame {
        cCommand* root = nullptr;
        cCommand* current = nullptr;
    };

    cScenarioThread(cLocationForm* location, cCommand* root);
    cScenarioThread(const cScenarioThread&) = delete;
    cScenarioThread& operator=(const cScenarioThread&) = delete;

    // One step of the top frame; a frame whose tree is done is popped and its caller continues in the same step.
    void Step();
    // Frees the commands the thread was waiting in, and their ancestors.
    void Abort();
    // A single frame back at its root: the thread's state has run once and is done.
    bool IsFinished() const;

    std::deque<Frame> frames;
    cObjectFader fader;
    cThreadCmd* owner = nullptr;
    bool killed = false;
};
