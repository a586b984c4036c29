/*
 * A mutex-guarded flag with a condition variable. It wakes all waiters for manual reset, and one
 * for auto reset, where the successful wait clears the flag.
 */
#include "platform/Event.h"

#include <chrono>

namespace plat {

Event::Event(bool manualReset, bool initialState) : manualReset_(manualReset), signalled_(initialState) {
}

void Event::Set() {
    std::lock_guard lock(mutex_);
    signalled_ = true;
    if (manualReset_)
        signal_.notify_all();
    else
        signal_.notify_one();
}

void Event::Reset() {
    std::lock_guard lock(mutex_);
    signalled_ = false;
}

bool Event::Wait(uint32_t timeoutMs) {
    std::unique_lock lock(mutex_);
    auto ready = [this] { return signalled_; };
    // The predicate form absorbs spurious wakeups.
    if (timeoutMs == kInfinite)
        signal_.wait(lock, ready);
    else if (!signal_.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready))
        return false;
    if (!manualReset_)
        signalled_ = false;
    return true;
}

} // namespace plat
