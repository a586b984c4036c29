// A system event with automatic or manual reset, for threads that wait on each other.
#pragma once

#include "platform/Event.h"

#include <cstdint>

class cWin32Event {
public:
    // Manual-reset exactly when autoReset is false; signalled at start when initialState is true. Events are
    // process-local here, so a name is accepted and not used.
    cWin32Event(bool initialState, bool autoReset, const char* name = nullptr);
    cWin32Event(const cWin32Event&) = delete;
    cWin32Event& operator=(const cWin32Event&) = delete;

    void Set() { event_.Set(); }
    void Reset() { event_.Reset(); }
    // True when signalled within the timeout (milliseconds, plat::kInfinite for none).
    bool Wait(uint32_t timeoutMs) { return event_.Wait(timeoutMs); }
    plat::Event& GetHandle() { return event_; }

private:
    plat::Event event_;
};
