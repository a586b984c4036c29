// The single-instance check: the first instance holds a lock on a file in the profile folder and listens on a
// local socket; a second instance finds the lock taken, asks the first to raise its window, and ends.
// The second instance writes nothing: the lock file already exists, and the socket has no file.
#pragma once

#include <memory>
#include <string>

namespace plat {

class InstanceLock {
public:
    enum class Result { First, Second, Failed };

    // Tries to become the one instance named `name`, with the lock file `name`.lock in `folder`. On First
    // the lock is returned and held until it is destroyed; while it lives, raise requests from later
    // instances bring the first window of `windowClass` to the front.
    static std::unique_ptr<InstanceLock> Acquire(const std::string& folder, const std::string& name,
                                                 const std::string& windowClass, Result& result);
    // Asks the instance holding the lock to raise its window; false when none answered.
    static bool AskFirstToRaise(const std::string& folder, const std::string& name);

    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Handles waiting raise requests; true when there was one. The event pump calls this for every lock.
    bool ServeRequests();

private:
    InstanceLock() = default;

    int lockFd_ = -1;
    int socketFd_ = -1;
    std::string windowClass_;
};

// Serves the requests of every live lock; true when a window was raised.
bool ServeInstanceRequests();

} // namespace plat
