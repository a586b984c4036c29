// Suspended-start threads with small sequential ids.
#include "platform/Thread.h"

#include "platform/Crash.h"

#include <atomic>
#include <chrono>

namespace plat {

namespace {
std::atomic<uint32_t> g_nextId{1};
// The main thread and other threads not made here get an id on first ask.
thread_local uint32_t t_currentId = 0;
} // namespace

uint32_t Thread::CurrentId() {
    if (t_currentId == 0)
        t_currentId = g_nextId.fetch_add(1);
    return t_currentId;
}

Thread::Thread(ThreadFunction function, void* argument) : id_(g_nextId.fetch_add(1)) {
    thread_ = std::thread([this, function, argument] { Main(function, argument); });
}

Thread::~Thread() {
    if (thread_.joinable()) {
        if (thread_.get_id() == std::this_thread::get_id()) {
            thread_.detach();
        } else {
            Resume();
            thread_.join();
        }
    }
}

void Thread::Main(ThreadFunction function, void* argument) {
    t_currentId = id_;
    {
        std::unique_lock lock(mutex_);
        gate_.wait(lock, [this] { return resumed_; });
    }
    // Each thread needs its own signal stack, or a stack overflow on it could not be reported.
    EnsureCrashStackForThisThread();
    function(argument);
    ReleaseCrashStackForThisThread();
    std::lock_guard lock(mutex_);
    ended_ = true;
}

void Thread::Resume() {
    std::lock_guard lock(mutex_);
    if (!resumed_) {
        resumed_ = true;
        gate_.notify_all();
    }
}

void Thread::Join() {
    if (!thread_.joinable() || IsCurrent())
        return;
    thread_.join();
}

bool Thread::IsCurrent() const {
    return CurrentId() == id_;
}

bool Thread::HasEnded() const {
    std::lock_guard lock(const_cast<std::mutex&>(mutex_));
    return ended_;
}

void YieldThread() {
    std::this_thread::yield();
}

void SleepMilliseconds(unsigned milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

} // namespace plat
