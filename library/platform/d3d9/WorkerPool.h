// A small pool of threads that runs one job as numbered parts and waits for all of them.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace plat::d3d9 {

class WorkerPool {
public:
    // threads: total threads taking part, the caller's included (0 = one per processor the process may use).
    explicit WorkerPool(unsigned threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    unsigned Threads() const { return static_cast<unsigned>(workers_.size()) + 1; }
    // Runs job(0) .. job(parts - 1), spread over the threads; returns when all have finished.
    void Run(unsigned parts, const std::function<void(unsigned)>& job);

private:
    void WorkerMain();
    unsigned TakeParts(const std::function<void(unsigned)>& job, unsigned parts);

    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    const std::function<void(unsigned)>* job_ = nullptr;
    unsigned parts_ = 0;
    std::atomic<unsigned> next_{0};
    unsigned finished_ = 0;
    unsigned active_ = 0; // workers inside the current job
    unsigned generation_ = 0;
    bool stopping_ = false;
};

} // namespace plat::d3d9
