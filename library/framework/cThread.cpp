// Worker threads and the process-wide thread list.
#include "framework/cThread.h"

#include "framework/cContainerUtils.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

// Never destroyed: services torn down at exit may still destroy their threads.
struct ThreadList {
    std::mutex mutex;
    std::vector<cThread*> threads;
};

ThreadList& GetThreadList() {
    union Holder {
        Holder() : list() {}
        ~Holder() {}
        ThreadList list;
    };
    static Holder holder;
    return holder.list;
}

} // namespace

cThread::cThread() {
    handle_ = std::make_unique<plat::Thread>(&cThread::ThreadMain, this);
    id_ = handle_->GetId();
    ThreadList& list = GetThreadList();
    std::lock_guard lock(list.mutex);
    PushBackUnique(list.threads, this);
}

cThread::~cThread() {
    {
        ThreadList& list = GetThreadList();
        std::lock_guard lock(list.mutex);
        auto& threads = list.threads;
        threads.erase(std::remove(threads.begin(), threads.end(), this), threads.end());
    }
    if (!handle_ || !handle_->IsCurrent())
        Stop();
    // Destroying the handle waits for a thread that stopped itself; on the thread itself it lets go.
}

void cThread::Resume() {
    if (handle_)
        handle_->Resume();
}

void cThread::Stop() {
    if (stop_.exchange(true))
        return;
    FinishStop();
}

void cThread::FinishStop() {
    if (!handle_ || handle_->IsCurrent())
        return;
    Wake();
    handle_->Resume();
    // Joining waits past the cleared running flag until OnExit has returned, so the caller may then destroy
    // the object.
    handle_->Join();
    handle_.reset();
}

void cThread::StopAll() {
    std::vector<cThread*> threads;
    {
        ThreadList& list = GetThreadList();
        std::lock_guard lock(list.mutex);
        threads.swap(list.threads);
    }
    for (cThread* thread : threads) {
        if (!thread->stop_.exchange(true))
            thread->FinishStop();
    }
}

std::vector<cThread*> cThread::GetThreads() {
    ThreadList& list = GetThreadList();
    std::lock_guard lock(list.mutex);
    return list.threads;
}

unsigned cThread::ThreadMain(void* argument) {
    auto* self = static_cast<cThread*>(argument);
    self->running_.store(true);
    while (!self->stop_.load() && self->Step()) {
    }
    self->running_.store(false);
    self->OnExit();
    return 0;
}
