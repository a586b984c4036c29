// Events with automatic or manual reset and timed waits.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace plat {

constexpr uint32_t kInfinite = 0xFFFFFFFFu;

class Event {
public:
    Event(bool manualReset, bool initialState);
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void Set();
    void Reset();
    // True when the event was signalled within the timeout (milliseconds, kInfinite for no limit).
    // An auto-reset event is reset by the wait that sees it signalled; a timeout of 0 only tests.
    bool Wait(uint32_t timeoutMs);

private:
    std::mutex mutex_;
    std::condition_variable signal_;
    bool manualReset_;
    bool signalled_;
};

} // namespace plat
