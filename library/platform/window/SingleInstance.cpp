/*
 * Keeps one running instance per lock file. Acquire takes an exclusive, non-blocking flock on the
 * lock file; on success it listens on an abstract Unix socket derived from the lock path and adds
 * the lock to a global list. A later instance fails the flock and uses AskFirstToRaise to connect
 * to that socket. The event pump calls ServeInstanceRequests, which drains those connections and
 * raises the window of the stored class; the destructor unregisters the lock and closes both
 * descriptors, which releases the flock.
 */
#include "platform/window/SingleInstance.h"

#include "platform/window/Window.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

namespace plat {

namespace {

// Guards g_locks only; each lock's descriptors are used outside it.
std::mutex g_instanceMutex;
std::vector<InstanceLock*> g_locks;

std::string LockPath(const std::string& folder, const std::string& name) {
    // Backslashes become slashes, and a slash is added unless the folder is empty: folder a\b with
    // name g gives a/b/g.lock, and an empty folder gives g.lock.
    std::string path = folder;
    std::replace(path.begin(), path.end(), '\\', '/');
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path + name + ".lock";
}

// An abstract socket (no file) named after the lock file, so each profile folder has its own.
sockaddr_un SocketAddress(const std::string& lockPath, socklen_t& length) {
    // The socket name is a 64-bit multiply-xor hash of the path's bytes, written in hex, so the
    // same lock path always yields the same socket name.
    uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : lockPath)
        hash = (hash ^ c) * 1099511628211ull;
    char name[64];
    const int n = std::snprintf(name, sizeof name, "karvel-instance-%016llx", static_cast<unsigned long long>(hash));
    // Zeroing leaves sun_path[0] as the NUL that makes the name abstract. The length counts that
    // byte and the name but no terminator, because abstract names are matched by length.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, name, static_cast<size_t>(n));
    length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + static_cast<size_t>(n));
    return address;
}

} // namespace

std::unique_ptr<InstanceLock> InstanceLock::Acquire(const std::string& folder, const std::string& name,
                                                    const std::string& windowClass, Result& result) {
    const std::string path = LockPath(folder, name);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        result = Result::Failed;
        return nullptr;
    }
    // The flock belongs to this open file. EWOULDBLOCK means another process holds it; any other
    // error is reported as Failed.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        result = errno == EWOULDBLOCK ? Result::Second : Result::Failed;
        ::close(fd);
        return nullptr;
    }
    std::unique_ptr<InstanceLock> lock(new InstanceLock);
    lock->lockFd_ = fd;
    lock->windowClass_ = windowClass;
    socklen_t length = 0;
    const sockaddr_un address = SocketAddress(path, length);
    // Non-blocking, so accept4 in ServeRequests returns at once when nobody is waiting.
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (s >= 0 && ::bind(s, reinterpret_cast<const sockaddr*>(&address), length) == 0 && ::listen(s, 4) == 0) {
        lock->socketFd_ = s;
    } else if (s >= 0) {
        // Without the socket the instance is still the only one; it just cannot be raised.
        ::close(s);
    }
    {
        std::lock_guard guard(g_instanceMutex);
        g_locks.push_back(lock.get());
    }
    result = Result::First;
    return lock;
}

bool InstanceLock::AskFirstToRaise(const std::string& folder, const std::string& name) {
    socklen_t length = 0;
    const sockaddr_un address = SocketAddress(LockPath(folder, name), length);
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return false;
    bool ok = ::connect(s, reinterpret_cast<const sockaddr*>(&address), length) == 0;
    if (ok) {
        static const char request[] = "raise\n";
        // MSG_NOSIGNAL stops a closed peer from raising SIGPIPE. The request counts only if all
        // six bytes went out.
        ok = ::send(s, request, sizeof request - 1, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof request - 1);
    }
    ::close(s);
    return ok;
}

InstanceLock::~InstanceLock() {
    {
        std::lock_guard guard(g_instanceMutex);
        // Unregistered before the descriptors close, so later ServeInstanceRequests calls no
        // longer reach this lock.
        g_locks.erase(std::remove(g_locks.begin(), g_locks.end(), this), g_locks.end());
    }
    if (socketFd_ >= 0)
        ::close(socketFd_);
    if (lockFd_ >= 0)
        ::close(lockFd_); // closing releases the lock; the file stays for the next start
}

bool InstanceLock::ServeRequests() {
    if (socketFd_ < 0)
        return false;
    bool asked = false;
    for (;;) {
        // Drains every waiting connection, so several requests made since the last call lead to a
        // single raise.
        const int peer = ::accept4(socketFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (peer < 0)
            break;
        // Any connection is a request; what it says does not matter.
        ::close(peer);
        asked = true;
    }
    if (!asked)
        return false;
    const WindowHandle window = FindWindow(windowClass_);
    // When no window of the class exists yet, the requests are still consumed and the call returns
    // false.
    if (window == 0)
        return false;
    ShowWindow(window, IsMinimized(window) ? kShowRestore : kShow);
    UpdateWindow(window);
    SetForegroundWindow(window);
    SetFocus(window);
    return true;
}

bool ServeInstanceRequests() {
    std::vector<InstanceLock*> locks;
    {
        std::lock_guard guard(g_instanceMutex);
        // The list is copied so that ServeRequests, which calls the window functions, runs without
        // holding the instance mutex.
        locks = g_locks;
    }
    bool raised = false;
    for (InstanceLock* lock : locks)
        raised = lock->ServeRequests() || raised;
    return raised;
}

} // namespace plat
