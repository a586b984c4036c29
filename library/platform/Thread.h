// Threads that start suspended, as the engine's thread objects expect, on std::thread.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace plat {

using ThreadFunction = unsigned (*)(void* argument);

// A system thread created suspended: it runs its function only after Resume. Destroying a handle whose
// thread never ran starts it first, so the function always gets to run (and sees its owner's stop flag).
class Thread {
public:
    Thread(ThreadFunction function, void* argument);
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    void Resume();
    // Waits for the thread function to return; calling it from the thread itself returns at once.
    void Join();
    uint32_t GetId() const { return id_; }
    bool IsCurrent() const;
    bool HasEnded() const;

    static uint32_t CurrentId();

private:
    void Main(ThreadFunction function, void* argument);

    std::mutex mutex_;
    std::condition_variable gate_;
    bool resumed_ = false;
    bool ended_ = false;
    uint32_t id_;
    std::thread thread_;
};

// Gives up the rest of the time slice (Sleep(0)).
void YieldThread();
void SleepMilliseconds(unsigned milliseconds);

} // namespace plat
