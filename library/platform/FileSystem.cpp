// Folder and file-name operations on POSIX.
#include "platform/FileSystem.h"

#include "platform/File.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

// Only "*" and "?" make a last part a wildcard; a part with neither is looked up directly.
bool HasWildcard(std::string_view text) {
    return text.find_first_of("*?") != std::string_view::npos;
}

// Each "?" takes one character and a "*" takes any run; on a mismatch after a "*", the star takes
// one more character and matching resumes after it. For "ab.txt" and "*.txt" the star is recorded
// at p 0, "a" and then "b" fail against "." and go to the star, ".txt" matches, and p ends at 5,
// the pattern's size, so the result is true.
bool MatchFrom(std::string_view name, std::string_view pattern) {
    // Iterative matcher with one backtrack point for the last "*".
    size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Stars left at the end of the pattern match the empty rest of the name.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

// stat follows symbolic links, so a link to a folder counts as a folder; a path that cannot be
// stat'ed counts as no folder.
bool IsDirectory(const std::string& native) {
    struct stat info {};
    return ::stat(native.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

// For "README" and "*.*" the first match fails for want of a "."; because the name has no ".", "*"
// is tried next and matches.
bool MatchesWildcard(std::string_view name, std::string_view pattern) {
    if (MatchFrom(name, pattern))
        return true;
    // A pattern ending in ".*" also takes names that have no extension at all ("*.*" takes everything).
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" && name.find('.') == std::string_view::npos)
        return MatchFrom(name, pattern.substr(0, pattern.size() - 2));
    return false;
}

// Backslashes become "/" first, then the pattern is split at its last "/": "data\*.pak" gives
// folder "data" and last part "*.pak", and a bare "*.pak" gives folder ".".
std::vector<DirectoryEntry> ListDirectory(std::string_view pattern) {
    std::vector<DirectoryEntry> entries;
    const std::string native = ToNativePath(pattern);
    const size_t slash = native.rfind('/');
    // A pattern in the root folder ("/x") keeps "/" as its folder.
    const std::string folder = slash == std::string::npos ? std::string(".") : native.substr(0, slash == 0 ? 1 : slash);
    const std::string last = slash == std::string::npos ? native : native.substr(slash + 1);
    // A pattern ending in a separator has an empty last part, and "." or ".." alone names nothing
    // listable.
    if (last.empty() || last == "." || last == "..")
        return entries;

    // Without a wildcard the whole path is stat'ed and its last part becomes the entry's name; a
    // missing path gives an empty list and leaves LastFileError untouched.
    if (!HasWildcard(last)) {
        struct stat info {};
        if (::stat(native.c_str(), &info) == 0)
            entries.push_back({last, S_ISDIR(info.st_mode)});
        return entries;
    }

    DIR* dir = ::opendir(folder.c_str());
    if (!dir) {
        SetLastFileError(ErrorFromErrno(errno));
        return entries;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == ".." || !MatchesWildcard(name, last))
            continue;
        bool isDir = false;
        // Some file systems report DT_UNKNOWN, and a link's own type says nothing of its target,
        // so both are resolved with stat on the folder plus the name.
        if (entry->d_type == DT_DIR)
            isDir = true;
        else if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK)
            isDir = IsDirectory(folder + "/" + std::string(name));
        entries.push_back({std::string(name), isDir});
    }
    ::closedir(dir);
    // readdir returns names in no set order; std::string's operator< sorts them in byte order.
    std::sort(entries.begin(), entries.end(),
              [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
    return entries;
}

bool CreateFolder(std::string_view path) {
    const std::string native = ToNativePath(path);
    // The umask narrows mode 0777. EEXIST and a missing parent (ENOENT) get their own codes; other
    // errors go through ErrorFromErrno.
    if (::mkdir(native.c_str(), 0777) != 0) {
        SetLastFileError(errno == EEXIST   ? kErrorAlreadyExists
                         : errno == ENOENT ? kErrorPathNotFound
                                           : ErrorFromErrno(errno));
        return false;
    }
    return true;
}

bool DeleteFile(std::string_view path) {
    const std::string native = ToNativePath(path);
    // The sharing check comes first, so a folder held open without delete sharing reports a
    // sharing violation, not access denied.
    if (!OpenFilesAllowDelete(native)) {
        SetLastFileError(kErrorSharingViolation);
        return false;
    }
    if (IsDirectory(native)) {
        SetLastFileError(kErrorAccessDenied);
        return false;
    }
    if (::unlink(native.c_str()) != 0) {
        SetLastFileError(ErrorFromErrno(errno));
        return false;
    }
    return true;
}

// The source shares only read and the target shares nothing, which limits other opens of either in
// this process during the copy. The loop stops when Read returns 0, and a short write returns
// false.
bool CopyFile(std::string_view from, std::string_view to, bool failIfExists) {
    File source;
    if (!source.Open(from, Creation::OpenExisting, kAccessRead, kShareRead))
        return false;
    File target;
    // With failIfExists, CreateNew makes Open fail on an existing target, and Open sets the error.
    if (!target.Open(to, failIfExists ? Creation::CreateNew : Creation::CreateAlways, kAccessWrite, 0))
        return false;
    char buffer[65536];
    for (;;) {
        const uint32_t got = source.Read(buffer, sizeof buffer);
        if (got == 0)
            break;
        if (target.Write(buffer, got) != got)
            return false;
    }
    return true;
}

bool MoveFile(std::string_view from, std::string_view to) {
    const std::string nativeFrom = ToNativePath(from);
    const std::string nativeTo = ToNativePath(to);
    // RENAME_NOREPLACE makes the existence check part of the rename itself, so a target that
    // appears in between is not overwritten.
    if (::renameat2(AT_FDCWD, nativeFrom.c_str(), AT_FDCWD, nativeTo.c_str(), RENAME_NOREPLACE) != 0) {
        SetLastFileError(errno == EEXIST ? kErrorAlreadyExists : ErrorFromErrno(errno));
        return false;
    }
    return true;
}

bool ReplaceFile(std::string_view from, std::string_view to) {
    const std::string nativeFrom = ToNativePath(from);
    const std::string nativeTo = ToNativePath(to);
    // Only the target is checked, because it is the file that disappears from under its open
    // handles.
    if (!OpenFilesAllowDelete(nativeTo)) {
        SetLastFileError(kErrorSharingViolation);
        return false;
    }
    if (::rename(nativeFrom.c_str(), nativeTo.c_str()) != 0) {
        SetLastFileError(ErrorFromErrno(errno));
        return false;
    }
    // The rename is done; a folder that cannot be synced (some file systems refuse) does not undo it.
    const size_t slash = nativeTo.rfind('/');
    // The target's folder is found as in ListDirectory: "/save.dat" gives "/" and a bare name
    // gives ".".
    const std::string folder =
        slash == std::string::npos ? std::string(".") : nativeTo.substr(0, slash == 0 ? 1 : slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        // fsync is retried only while a signal interrupts it; any other result is dropped.
        while (::fsync(fd) != 0 && errno == EINTR) {
        }
        ::close(fd);
    }
    return true;
}

std::string GetCurrentFolder() {
    // getcwd fails with ERANGE while the buffer is short, so the buffer grows 256, 512, 1024 and
    // so on until the path fits.
    std::string buffer(256, '\0');
    for (;;) {
        if (::getcwd(buffer.data(), buffer.size())) {
            buffer.resize(std::char_traits<char>::length(buffer.c_str()));
            return buffer;
        }
        if (errno != ERANGE) {
            SetLastFileError(ErrorFromErrno(errno));
            return {};
        }
        buffer.resize(buffer.size() * 2);
    }
}

bool SetCurrentFolder(std::string_view path) {
    if (::chdir(ToNativePath(path).c_str()) != 0) {
        SetLastFileError(ErrorFromErrno(errno));
        return false;
    }
    return true;
}

std::string ExecutablePath() {
    std::string buffer(PATH_MAX, '\0');
    // readlink writes no terminating NUL; its returned count sets the length, and a failure gives
    // an empty string.
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length <= 0)
        return {};
    buffer.resize(static_cast<size_t>(length));
    return buffer;
}

std::string ExecutableFolder() {
    const std::string path = ExecutablePath();
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {};
    // A program in the root, "/game", gives "/".
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string AppDataFolder() {
    std::string folder;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored. The fallback is HOME, and when HOME is unset or empty,
    // the user's home folder from the password database.
    if (dataHome && dataHome[0] == '/') {
        folder = dataHome;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !home[0]) {
            const passwd* user = ::getpwuid(::getuid());
            home = user ? user->pw_dir : nullptr;
        }
        if (!home || !home[0])
            return {};
        folder = std::string(home) + "/.local/share";
    }
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    // Made when missing, parents first, as the shell does for this folder.
    for (size_t at = 1; at <= folder.size(); ++at) {
        // Each "/" and the end of the string mark one level, so "/home/u/.local/share" makes
        // "/home", "/home/u", "/home/u/.local" and then itself. mkdir results go unchecked, so
        // levels that exist are passed over; new levels get mode 0700.
        if (at == folder.size() || folder[at] == '/')
            ::mkdir(folder.substr(0, at).c_str(), 0700);
    }
    return folder;
}

} // namespace plat
