// The real sound thread beside the application service, made first as the game makes it: the thread ticks for a
// while and the services go at exit, oldest first. The ThreadSanitizer run of the suite runs this test.
#include "framework/cSingleton.h"
#include "framework/cThread.h"
#include "framework/win32/cWin32Application.h"
#include "platform/Thread.h"
#include "sound/cSoundManager.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(SoundThread, TicksBesideTheApplicationFromStartToExit) {
    cSingleton::DestroyAll();
    cWin32Application::Instance();
    cSoundManager::Instance();
    // The thread ticks at once and then every 200 ms.
    plat::SleepMilliseconds(450);
    const auto threads = cThread::GetThreads();
    EXPECT_TRUE(std::any_of(threads.begin(), threads.end(), [](const cThread* thread) { return thread->IsRunning(); }));
    cSingleton::DestroyAll();
}
