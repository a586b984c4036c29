// Scenario threads.
#include "sources/scenario/cScenarioThread.h"

#include "sources/framework/cLocationForm.h"
#include "sources/scenario/cCommand.h"

// The fader is bound to the location. The thread starts with a single frame positioned at its
// root.
cScenarioThread::cScenarioThread(cLocationForm* location, cCommand* root) : fader(location) {
    frames.push_back(Frame{root, root});
}

void cScenarioThread::Step() {
    cCommand* command = frames.back().current;
    if (!command)
        return;
    // When a called frame's tree comes back to its root, the frame is popped and the caller's
    // current command runs in the same step. Example: with two frames, the callee's Run returns
    // its root, so the frame is popped and frames.front().current runs next.
    cCommand* next = command->Run();
    while (frames.size() > 1 && next == frames.back().root) {
        frames.pop_back();
        // A caller frame with a null current ends the step and keeps its null.
        if (!frames.back().current)
            return;
        next = frames.back().current->Run();
    }
    frames.back().current = next;
}

// Only commands in mid-tree are reset. A frame at its root has nothing left waiting.
void cScenarioThread::Abort() {
    for (Frame& frame : frames)
        if (frame.current && frame.current != frame.root)
            frame.current->ResetFlags();
}

bool cScenarioThread::IsFinished() const {
    // A frame that is still running, or a called frame on top, means the thread is not finished.
    return frames.size() == 1 && frames.front().current == frames.front().root;
}
