#include "platform/window/Desktop.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <vector>

extern char** environ;

namespace plat {

namespace {

std::mutex g_mutex;
std::function<int(const std::string&)> g_setter;

int RunSettingsTool(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return errno;
    std::string uri = "file://" + path;
    std::vector<std::string> args = {"gsettings", "set", "org.gnome.desktop.background", "picture-uri", uri};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = ::posix_spawnp(&pid, "gsettings", nullptr, nullptr, argv.data(), environ);
    if (spawned != 0)
        return spawned;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return errno;
    }
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    return EINTR;
}

} // namespace

int SetDesktopWallpaper(const std::string& path) {
    std::function<int(const std::string&)> setter;
    {
        std::lock_guard lock(g_mutex);
        setter = g_setter;
    }
    return setter ? setter(path) : RunSettingsTool(path);
}

void SetWallpaperSetter(std::function<int(const std::string&)> setter) {
    std::lock_guard lock(g_mutex);
    g_setter = std::move(setter);
}

} // namespace plat
