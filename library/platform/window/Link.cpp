// Opening a link: the scheme check, then xdg-open as a child process with the link as its one argument.
#include "platform/window/Link.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <mutex>
#include <thread>
#include <vector>

extern char** environ;

namespace plat {

namespace {

std::mutex g_linkMutex;
std::function<bool(const std::string&)> g_opener;

bool IsWebLink(const std::string& link) {
    for (const char* scheme : {"http://", "https://"}) {
        const std::string prefix = scheme;
        if (link.size() > prefix.size() && link.compare(0, prefix.size(), prefix) == 0)
            return true;
    }
    return false;
}

bool RunXdgOpen(const std::string& link) {
    std::string program = "xdg-open";
    std::string argument = link;
    std::vector<char*> argv = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (::posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    // The browser may take its time; the child is reaped off the calling thread.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

} // namespace

bool OpenLink(const std::string& link) {
    if (!IsWebLink(link))
        return false;
    std::function<bool(const std::string&)> opener;
    {
        std::lock_guard lock(g_linkMutex);
        opener = g_opener;
    }
    return opener ? opener(link) : RunXdgOpen(link);
}

void SetLinkOpener(std::function<bool(const std::string&)> opener) {
    std::lock_guard lock(g_linkMutex);
    g_opener = std::move(opener);
}

} // namespace plat
