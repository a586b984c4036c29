// Time spent stepping and drawing particle effects, summed over the process while switched on: the frame
// benchmark's share of particles. Off, a scope costs one test of a flag.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

struct cParticleClock {
    static inline std::atomic<bool> enabled{false};
    static inline std::atomic<int64_t> nanoseconds{0};

    class Scope {
    public:
        Scope() : on_(enabled.load(std::memory_order_relaxed)) {
            if (on_)
                start_ = std::chrono::steady_clock::now();
        }
        ~Scope() {
            if (on_)
                nanoseconds +=
                    std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start_)
                        .count();
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        bool on_;
        std::chrono::steady_clock::time_point start_;
    };
};
