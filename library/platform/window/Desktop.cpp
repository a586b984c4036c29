/*
 * Sets the desktop wallpaper by running gsettings directly through posix_spawnp, or through a
 * replacement setter that tests install. SetDesktopWallpaper copies the setter under the mutex and
 * calls it after the lock is released, so a setter can itself call SetWallpaperSetter without
 * deadlocking. RunSettingsTool checks that the file exists, turns the path into a percent-encoded
 * file URI, and writes it to the picture-uri key and then to picture-uri-dark, ignoring the second
 * result.
 */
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

std::mutex g_desktopMutex;
std::function<int(const std::string&)> g_setter;

// Runs the settings tool (no shell) with the arguments; its exit code, or the error that kept it from running.
int RunTool(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp returns its error number directly rather than through errno, so that value is
    // passed back unchanged.
    const int spawned = ::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (spawned != 0)
        return spawned;
    int status = 0;
    // waitpid is retried when a signal interrupts it; any other failure returns its errno.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return errno;
    }
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    // A child ended by a signal rather than by exiting is reported as EINTR.
    return EINTR;
}

int RunSettingsTool(const std::string& path) {
    struct stat info {};
    // A missing picture fails here with stat's errno (for example ENOENT) before any tool runs.
    if (::stat(path.c_str(), &info) != 0)
        return errno;
    const std::string uri = FileUri(path);
    const int error = RunTool({"gsettings", "set", "org.gnome.desktop.background", "picture-uri", uri});
    if (error != 0)
        return error;
    // A dark desktop shows its own key; older desktops lack it, which is no failure.
    RunTool({"gsettings", "set", "org.gnome.desktop.background", "picture-uri-dark", uri});
    return 0;
}

} // namespace

std::string FileUri(const std::string& path) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    // Bytes are read as unsigned so the hex digits below come out right for UTF-8 bytes, e.g. 0xC3
    // gives "%C3".
    for (unsigned char c : path) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~' || c == '/') {
            uri += char(c);
        } else {
            uri += '%';
            // High nibble, then low nibble: a blank (0x20) becomes "%20".
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri;
}

int SetDesktopWallpaper(const std::string& path) {
    std::function<int(const std::string&)> setter;
    {
        std::lock_guard lock(g_desktopMutex);
        setter = g_setter;
    }
    return setter ? setter(path) : RunSettingsTool(path);
}

void SetWallpaperSetter(std::function<int(const std::string&)> setter) {
    std::lock_guard lock(g_desktopMutex);
    g_setter = std::move(setter);
}

} // namespace plat
