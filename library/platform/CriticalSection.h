// A recursive lock, as the engine's critical sections are: the owner may enter again.
#pragma once

#include <mutex>

namespace plat {

class CriticalSection {
public:
    void Enter() { mutex_.lock(); }
    bool TryEnter() { return mutex_.try_lock(); }
    void Leave() { mutex_.unlock(); }

    // Lets std::lock_guard and std::unique_lock hold it.
    void lock() { Enter(); }
    bool try_lock() { return TryEnter(); }
    void unlock() { Leave(); }

private:
    std::recursive_mutex mutex_;
};

} // namespace plat
