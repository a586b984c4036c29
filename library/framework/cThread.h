// Base of every worker thread: created suspended, entered in a process-wide list, stepped until stopped.
#pragma once

#include "platform/Thread.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

// A derived class whose Step, Wake or OnExit use its own members calls Stop() in its own destructor: by the time
// this base destructor runs, the derived part is already gone.
class cThread {
public:
    // Creates the system thread suspended and appends the object to the thread list.
    cThread();
    cThread(const cThread&) = delete;
    cThread& operator=(const cThread&) = delete;

    // Called by a stopper before it waits, so that a thread blocked in Step returns.
    virtual void Wake() {}
    // Called on the thread after its loop has ended.
    virtual void OnExit() {}
    // Leaves the thread list, then stops the thread unless called on the thread itself.
    virtual ~cThread();
    // One unit of work; false ends the loop.
    virtual bool Step() = 0;

    // Starts the suspended thread; each owner calls it once.
    void Resume();
    // Sets the stop flag. From another thread it also wakes and resumes the thread and waits until its function
    // has returned (OnExit included); on the thread itself it returns at once. A second call does nothing.
    void Stop();
    // Stops every listed thread in order (the calling thread and threads already stopped only get the flag),
    // then empties the list.
    static void StopAll();
    // A copy of the thread list, in order of construction.
    static std::vector<cThread*> GetThreads();

    bool IsStopping() const { return stop_.load(); }
    bool IsRunning() const { return running_.load(); }
    uint32_t GetId() const { return id_; }

private:
    static unsigned ThreadMain(void* argument);
    // Stop with the flag already set by the caller.
    void FinishStop();

    std::unique_ptr<plat::Thread> handle_;
    uint32_t id_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<bool> running_{false};
};
