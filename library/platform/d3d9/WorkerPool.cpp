// A small pool of threads that runs one job as numbered parts and waits for all of them.
#include "platform/d3d9/WorkerPool.h"

#include <algorithm>

#include <sched.h>

namespace plat::d3d9 {

namespace {

// The processors this process may run on: a process held to fewer than the machine has (taskset, a container's
// limit) would only switch between more threads than it can run.
unsigned UsableProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0 && CPU_COUNT(&set) > 0)
        return unsigned(CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

} // namespace

WorkerPool::WorkerPool(unsigned threads) {
    if (threads == 0)
        threads = UsableProcessors();
    for (unsigned i = 1; i < threads; ++i)
        workers_.emplace_back([this] { WorkerMain(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& worker : workers_)
        worker.join();
}

unsigned WorkerPool::TakeParts(const std::function<void(unsigned)>& job, unsigned parts) {
    unsigned done = 0;
    for (unsigned i = next_.fetch_add(1); i < parts; i = next_.fetch_add(1)) {
        job(i);
        ++done;
    }
    return done;
}

void WorkerPool::Run(unsigned parts, const std::function<void(unsigned)>& job) {
    if (parts == 0)
        return;
    if (workers_.empty() || parts == 1) {
        for (unsigned i = 0; i < parts; ++i)
            job(i);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        job_ = &job;
        parts_ = parts;
        next_.store(0);
        finished_ = 0;
        ++generation_;
    }
    wake_.notify_all();
    unsigned done = TakeParts(job, parts);
    std::unique_lock lock(mutex_);
    finished_ += done;
    // Waiting for the workers to leave the job too keeps a late one from taking parts of the next job.
    done_.wait(lock, [&] { return finished_ == parts_ && active_ == 0; });
    job_ = nullptr;
}

void WorkerPool::WorkerMain() {
    unsigned seen = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || (generation_ != seen && job_ != nullptr); });
        if (stopping_)
            return;
        seen = generation_;
        const auto* job = job_;
        unsigned parts = parts_;
        ++active_;
        lock.unlock();
        unsigned done = TakeParts(*job, parts);
        lock.lock();
        finished_ += done;
        --active_;
        if (finished_ == parts_ && active_ == 0)
            done_.notify_all();
    }
}

} // namespace plat::d3d9
