// The points of a chapter where the player stands at rest between two steps: nothing held at the mouse, no drag or
// transition under way, the last step's result in. A player who waits there may click about, press Esc or open the
// menu; a run that plays that player sets the hook, and the chapter's next step must work all the same. The one run
// sets none, so these points cost it nothing.
#pragma once

#include <functional>
#include <string>

namespace e2e {

// Called at a point of rest with the step's name and the path of the thing the step has just used (empty when a
// second click on it would take the player elsewhere, as an exit's would).
using RestHook = std::function<void(const std::string& step, const std::string& justUsed)>;

inline RestHook& CurrentRestHook() {
    static RestHook hook;
    return hook;
}

inline void AtRest(const std::string& step, const std::string& justUsed = {}) {
    if (CurrentRestHook())
        CurrentRestHook()(step, justUsed);
}

// The hook for the life of a scope.
class ScopedRestHook {
public:
    explicit ScopedRestHook(RestHook hook) { CurrentRestHook() = std::move(hook); }
    ~ScopedRestHook() { CurrentRestHook() = nullptr; }
    ScopedRestHook(const ScopedRestHook&) = delete;
    ScopedRestHook& operator=(const ScopedRestHook&) = delete;
};

} // namespace e2e
