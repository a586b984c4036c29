// Worker threads: resume and stop orders, self-ending threads, Wake, StopAll, and the event wrapper.
#include "framework/cThread.h"
#include "framework/cWin32Event.h"

#include "platform/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

// Counts its steps; ends by itself after stepLimit steps (never when negative); OnExit lingers a little so that a
// stopper that only waited for the running flag would return too early.
class CountingThread : public cThread {
public:
    explicit CountingThread(int stepLimit = -1) : stepLimit_(stepLimit) {}
    ~CountingThread() override { Stop(); }

    bool Step() override {
        int done = ++steps;
        if (done == 1)
            firstStep.Set();
        plat::YieldThread();
        return stepLimit_ < 0 || done < stepLimit_;
    }
    void OnExit() override {
        exitThreadId = plat::Thread::CurrentId();
        plat::SleepMilliseconds(20);
        ++exits;
        exited.Set();
    }

    std::atomic<int> steps{0};
    std::atomic<int> exits{0};
    std::atomic<uint32_t> exitThreadId{0};
    cWin32Event firstStep{false, false};
    cWin32Event exited{false, false};

private:
    int stepLimit_;
};

TEST(Thread, NothingRunsBeforeResumeThenStepsUntilStopped) {
    CountingThread thread;
    EXPECT_FALSE(thread.firstStep.Wait(30));
    EXPECT_EQ(thread.steps.load(), 0);
    thread.Resume();
    ASSERT_TRUE(thread.firstStep.Wait(plat::kInfinite));
    thread.Stop();
    // Stop returned only after OnExit finished, on the worker thread.
    EXPECT_EQ(thread.exits.load(), 1);
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_NE(thread.exitThreadId.load(), plat::Thread::CurrentId());
    EXPECT_EQ(thread.exitThreadId.load(), thread.GetId());
    int steps = thread.steps.load();
    plat::SleepMilliseconds(10);
    EXPECT_EQ(thread.steps.load(), steps);
}

TEST(Thread, StopBeforeResumeRunsTheThreadToItsEndWithoutSteps) {
    CountingThread thread;
    thread.Stop();
    EXPECT_EQ(thread.steps.load(), 0);
    EXPECT_EQ(thread.exits.load(), 1);
    thread.Resume(); // a resume after the stop finds nothing to start
    thread.Stop();   // the second stop does nothing
    EXPECT_EQ(thread.exits.load(), 1);
}

TEST(Thread, AThreadThatEndsItselfIsFoundEndedByALaterStop) {
    CountingThread thread(3);
    thread.Resume();
    ASSERT_TRUE(thread.exited.Wait(plat::kInfinite));
    EXPECT_EQ(thread.steps.load(), 3);
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_FALSE(thread.IsStopping());
    thread.Stop();
    EXPECT_EQ(thread.exits.load(), 1);
}

TEST(Thread, DestroyingANeverResumedThreadEndsIt) {
    std::atomic<int> exits{0};
    {
        CountingThread thread;
        (void)thread;
    }
    struct Probe : cThread {
        explicit Probe(std::atomic<int>* out) : exitsOut(out) {}
        ~Probe() override { Stop(); }
        bool Step() override { return true; }
        void OnExit() override { ++*exitsOut; }
        std::atomic<int>* exitsOut;
    };
    { Probe probe(&exits); }
    EXPECT_EQ(exits.load(), 1);
}

// Stops itself from its own step: the stop must not wait for the calling thread.
class SelfStoppingThread : public cThread {
public:
    ~SelfStoppingThread() override { Stop(); }
    bool Step() override {
        Stop();
        stoppedInside.Set();
        return true;
    }
    void OnExit() override { exited.Set(); }
    cWin32Event stoppedInside{false, false};
    cWin32Event exited{false, false};
};

TEST(Thread, StopFromTheThreadItselfReturnsAtOnce) {
    SelfStoppingThread thread;
    thread.Resume();
    ASSERT_TRUE(thread.stoppedInside.Wait(plat::kInfinite));
    ASSERT_TRUE(thread.exited.Wait(plat::kInfinite));
    EXPECT_TRUE(thread.IsStopping());
}

// Blocks in Step until woken: Stop has to call Wake before it waits.
class BlockingThread : public cThread {
public:
    ~BlockingThread() override { Stop(); }
    bool Step() override {
        entered.Set();
        wake.Wait(plat::kInfinite);
        return true;
    }
    void Wake() override {
        ++wakes;
        wake.Set();
    }
    cWin32Event entered{false, false};
    cWin32Event wake{false, true};
    std::atomic<int> wakes{0};
};

TEST(Thread, StopWakesAThreadBlockedInItsStep) {
    BlockingThread thread;
    thread.Resume();
    ASSERT_TRUE(thread.entered.Wait(plat::kInfinite));
    thread.Stop();
    EXPECT_EQ(thread.wakes.load(), 1);
    EXPECT_FALSE(thread.IsRunning());
}

TEST(Thread, StopAllStopsListedThreadsAndEmptiesTheList) {
    cThread::StopAll(); // drop anything earlier tests left listed
    cThread::StopAll(); // an empty list does nothing

    auto gone = std::make_unique<CountingThread>();
    CountingThread first;
    CountingThread second;
    first.Resume();
    EXPECT_EQ(cThread::GetThreads(), (std::vector<cThread*>{gone.get(), &first, &second}));
    gone.reset(); // destroyed threads leave the list, so StopAll never touches them
    EXPECT_EQ(cThread::GetThreads(), (std::vector<cThread*>{&first, &second}));
    ASSERT_TRUE(first.firstStep.Wait(plat::kInfinite));

    cThread::StopAll();
    EXPECT_TRUE(cThread::GetThreads().empty());
    EXPECT_EQ(first.exits.load(), 1);
    EXPECT_EQ(second.exits.load(), 1); // never resumed: started so it could end
    EXPECT_EQ(second.steps.load(), 0);
    EXPECT_TRUE(first.IsStopping());

    CountingThread later; // a thread made after StopAll is listed anew
    later.Resume();
    ASSERT_TRUE(later.firstStep.Wait(plat::kInfinite));
    cThread::StopAll();
    EXPECT_EQ(later.exits.load(), 1);
}

TEST(Win32Event, AutoAndManualResetAndInitialState) {
    struct {
        bool initial;
        bool autoReset;
        bool firstWait;
        bool secondWait;
    } cases[] = {
        {true, true, true, false},
        {true, false, true, true},
        {false, true, false, false},
        {false, false, false, false},
    };
    for (const auto& c : cases) {
        cWin32Event event(c.initial, c.autoReset);
        EXPECT_EQ(event.Wait(0), c.firstWait);
        EXPECT_EQ(event.Wait(0), c.secondWait);
    }
    cWin32Event manual(false, false, "named");
    manual.Set();
    EXPECT_TRUE(manual.Wait(5));
    manual.Reset();
    EXPECT_FALSE(manual.Wait(5));
}

} // namespace
