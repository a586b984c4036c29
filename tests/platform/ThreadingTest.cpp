// Suspended threads, events and the 15-bit generator.
#include "platform/Event.h"
#include "platform/Random.h"
#include "platform/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// The thread is created suspended, so the 20 ms wait on the event has to time out and the counter
// has to stay 0 until Resume; after Resume the body runs once, Join waits for it, and HasEnded
// then reports true.
TEST(PlatThread, RunsOnlyAfterResume) {
    std::atomic<int> runs{0};
    // Per the event test below, (true, false) makes a manual-reset event that starts unsignalled,
    // so Wait succeeds only after the body calls Set.
    plat::Event started(true, false);
    // Ctx carries both pointers through the thread's single void* argument; it lives on this stack
    // frame, so it has to outlive the thread, which the Join below ensures.
    struct Ctx {
        std::atomic<int>* runs;
        plat::Event* started;
    } ctx{&runs, &started};
    plat::Thread thread(
        [](void* p) -> unsigned {
            auto* c = static_cast<Ctx*>(p);
            c->runs->fetch_add(1);
            c->started->Set();
            return 0;
        },
        &ctx);
    // This is only a timing check: a body that ran before Resume would most likely be seen within
    // 20 ms, but not certainly.
    EXPECT_FALSE(started.Wait(20));
    EXPECT_EQ(runs.load(), 0);
    thread.Resume();
    EXPECT_TRUE(started.Wait(plat::kInfinite));
    thread.Join();
    EXPECT_TRUE(thread.HasEnded());
    EXPECT_EQ(runs.load(), 1);
}

// A thread that is never resumed still runs its body once when it is destroyed at the end of the
// inner scope; the body's exit code is the counter's old value, 0.
TEST(PlatThread, NeverResumedStillRunsOnDestruction) {
    std::atomic<int> runs{0};
    {
        plat::Thread thread([](void* p) -> unsigned { return static_cast<std::atomic<int>*>(p)->fetch_add(1); }, &runs);
    }
    EXPECT_EQ(runs.load(), 1);
}

TEST(PlatEvent, AutoResetWakesOnceManualStaysSignalled) {
    plat::Event autoEvent(false, true);
    // An auto-reset event that starts signalled: the first zero-timeout wait consumes the signal
    // and the second finds it cleared.
    EXPECT_TRUE(autoEvent.Wait(0));
    EXPECT_FALSE(autoEvent.Wait(0));

    plat::Event manual(true, false);
    EXPECT_FALSE(manual.Wait(0));
    manual.Set();
    EXPECT_TRUE(manual.Wait(0));
    EXPECT_TRUE(manual.Wait(0));
    manual.Reset();
    EXPECT_FALSE(manual.Wait(0));
}

TEST(PlatRandom, FifteenBitsAndRepeatableFromSeed) {
    // Seeding with 7 twice has to give the same eight draws, each within 0..kRandMax.
    plat::SeedRand(7);
    int first[8];
    for (int& v : first) {
        v = plat::Rand();
        EXPECT_GE(v, 0);
        EXPECT_LE(v, plat::kRandMax);
    }
    plat::SeedRand(7);
    for (int v : first)
        EXPECT_EQ(plat::Rand(), v);
}

// Each thread draws from its own state, starting as if seeded with 1: a thread drawing (or seeding) in the middle
// of the main thread's seeded sequence leaves it as it was.
TEST(PlatRandom, EachThreadHasItsOwnSequence) {
    plat::SeedRand(1);
    std::vector<int> fromOne(8);
    for (int& v : fromOne)
        v = plat::Rand();
    plat::SeedRand(7);
    std::vector<int> fromSeven(8);
    for (int& v : fromSeven)
        v = plat::Rand();

    // The main thread draws 4 values from seed 7, then the other thread draws 8 and reseeds, then
    // the main thread draws 4 more; the 8 main draws must equal the uninterrupted seed-7 run and
    // the other thread's draws must equal the seed-1 run.
    plat::SeedRand(7);
    std::vector<int> mainDraws;
    for (int i = 0; i < 4; ++i)
        mainDraws.push_back(plat::Rand());
    std::vector<int> threadDraws;
    std::thread other([&] {
        for (int i = 0; i < 8; ++i)
            threadDraws.push_back(plat::Rand());
        plat::SeedRand(99);
        for (int i = 0; i < 1000; ++i)
            plat::Rand();
    });
    other.join();
    for (int i = 0; i < 4; ++i)
        mainDraws.push_back(plat::Rand());
    EXPECT_EQ(mainDraws, fromSeven);
    EXPECT_EQ(threadDraws, fromOne);
}

} // namespace
