// Files on POSIX descriptors, with a process-wide table of open files that gives opens their sharing rules.
#include "platform/File.h"

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace plat {

namespace {

// Kept per thread, so one thread's failure never overwrites another's. Failing calls set it; only
// a successful Open clears it.
thread_local uint32_t t_lastError = kErrorNone;

// One entry per open File: which file, what it may do, what it lets others do.
struct OpenEntry {
    // Device and inode identify the file itself, so different paths or links to one file share the
    // same rules.
    uint64_t device;
    uint64_t inode;
    uint32_t access;
    uint32_t share;
    // Close finds its own entry by this pointer.
    const File* owner;
};

std::mutex g_openMutex;
std::vector<OpenEntry> g_openFiles;

// A new open conflicts when it wants access the holder does not share, or when the holder has
// access the new open does not share. Example: a holder with read access that shares only read
// blocks a new writer, and also a new reader that does not share read.
bool Conflicts(const OpenEntry& held, uint32_t access, uint32_t share) {
    if ((access & kAccessRead) && !(held.share & kShareRead))
        return true;
    if ((access & kAccessWrite) && !(held.share & kShareWrite))
        return true;
    if ((held.access & kAccessRead) && !(share & kShareRead))
        return true;
    if ((held.access & kAccessWrite) && !(share & kShareWrite))
        return true;
    return false;
}

} // namespace

uint32_t LastFileError() {
    return t_lastError;
}

void SetLastFileError(uint32_t code) {
    t_lastError = code;
}

// Folds errno values into the file error codes; anything not listed becomes kErrorGeneralFailure.
uint32_t ErrorFromErrno(int err) {
    switch (err) {
    case 0:
        return kErrorNone;
    case ENOENT:
        return kErrorFileNotFound;
    case ENOTDIR:
        return kErrorPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
        return kErrorAccessDenied;
    case EBADF:
        return kErrorInvalidHandle;
    case EEXIST:
        return kErrorFileExists;
    case EINVAL:
    case ENAMETOOLONG:
        return kErrorInvalidParameter;
    case ENOSPC:
    case EDQUOT:
        return kErrorDiskFull;
    default:
        return kErrorGeneralFailure;
    }
}

// Only turns backslashes into slashes, so dir\a.txt becomes dir/a.txt; case and drive letters are
// left as they are.
std::string ToNativePath(std::string_view path) {
    std::string native(path);
    for (char& c : native) {
        if (c == '\\')
            c = '/';
    }
    return native;
}

File::~File() {
    Close();
}

bool File::Open(std::string_view path, Creation creation, uint32_t access, uint32_t share) {
    Close();
    const std::string native = ToNativePath(path);
    if (native.empty()) {
        SetLastFileError(kErrorPathNotFound);
        return false;
    }
    int flags = O_CLOEXEC;
    // Access 0 falls to O_RDONLY.
    if ((access & kAccessRead) && (access & kAccessWrite))
        flags |= O_RDWR;
    else if (access & kAccessWrite)
        flags |= O_WRONLY;
    else
        flags |= O_RDONLY;
    switch (creation) {
    case Creation::CreateAlways:
    // OpenAlways and CreateAlways both create a missing file; CreateAlways empties an existing one
    // only after the sharing check below.
    case Creation::OpenAlways:
        flags |= O_CREAT;
        break;
    case Creation::CreateNew:
        flags |= O_CREAT | O_EXCL;
        break;
    case Creation::OpenExisting:
        break;
    }
    // New files get mode 0666 less the process umask.
    const int fd = ::open(native.c_str(), flags, 0666);
    if (fd < 0) {
        // A missing parent folder is a missing path, not a missing file.
        uint32_t code = ErrorFromErrno(errno);
        if (code == kErrorFileNotFound) {
            // Example: /data/missing/a.txt fails with ENOENT, stat of /data/missing also fails, so
            // the error is kErrorPathNotFound. A path with no slash, or only a leading one, keeps
            // kErrorFileNotFound.
            const size_t slash = native.rfind('/');
            struct stat parent {};
            if (slash != std::string::npos && slash > 0 && ::stat(native.substr(0, slash).c_str(), &parent) != 0)
                code = kErrorPathNotFound;
        }
        SetLastFileError(code);
        return false;
    }
    struct stat info {};
    // Opening a directory read-only succeeds on POSIX, so it is rejected here as access denied.
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        ::close(fd);
        SetLastFileError(kErrorAccessDenied);
        return false;
    }
    {
        // The check and the insert happen under one lock, so two opens racing on the same file
        // cannot both pass.
        std::lock_guard lock(g_openMutex);
        for (const OpenEntry& held : g_openFiles) {
            if (held.device == info.st_dev && held.inode == info.st_ino && Conflicts(held, access, share)) {
                ::close(fd);
                SetLastFileError(kErrorSharingViolation);
                return false;
            }
        }
        g_openFiles.push_back(
            {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino), access, share, this});
    }
    // The entry is already in the table, so the Close below on a failed truncate removes it again.
    fd_ = fd;
    access_ = access;
    share_ = share;
    device_ = info.st_dev;
    inode_ = info.st_ino;
    // Truncate only once the sharing rules allowed the open.
    if (creation == Creation::CreateAlways && ::ftruncate(fd_, 0) != 0) {
        const uint32_t code = ErrorFromErrno(errno);
        Close();
        SetLastFileError(code);
        return false;
    }
    SetLastFileError(kErrorNone);
    return true;
}

void File::Close() {
    // Closing a File that is not open does nothing, which lets Open and the destructor call it
    // freely.
    if (fd_ < 0)
        return;
    {
        std::lock_guard lock(g_openMutex);
        for (auto it = g_openFiles.begin(); it != g_openFiles.end(); ++it) {
            if (it->owner == this) {
                g_openFiles.erase(it);
                break;
            }
        }
    }
    ::close(fd_);
    fd_ = -1;
    access_ = share_ = 0;
}

uint32_t File::Read(void* buffer, uint32_t count) {
    if (fd_ < 0 || !(access_ & kAccessRead)) {
        SetLastFileError(fd_ < 0 ? kErrorInvalidHandle : kErrorAccessDenied);
        return 0;
    }
    uint32_t done = 0;
    auto* out = static_cast<char*>(buffer);
    // Reads until count bytes, end of file or an error. A short return means one of the last two,
    // and only an error sets the error code.
    while (done < count) {
        const ssize_t got = ::read(fd_, out + done, count - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            SetLastFileError(ErrorFromErrno(errno));
            break;
        }
        if (got == 0)
            break;
        done += static_cast<uint32_t>(got);
    }
    return done;
}

uint32_t File::Write(const void* data, uint32_t count) {
    if (fd_ < 0 || !(access_ & kAccessWrite)) {
        SetLastFileError(fd_ < 0 ? kErrorInvalidHandle : kErrorAccessDenied);
        return 0;
    }
    uint32_t done = 0;
    const auto* in = static_cast<const char*>(data);
    while (done < count) {
        const ssize_t put = ::write(fd_, in + done, count - done);
        if (put < 0 && errno == EINTR)
            continue;
        // A write that returns 0 is treated as a full disk.
        if (put <= 0) {
            SetLastFileError(put < 0 ? ErrorFromErrno(errno) : kErrorDiskFull);
            break;
        }
        done += static_cast<uint32_t>(put);
    }
    return done;
}

int64_t File::Seek(int64_t offset, SeekOrigin origin) {
    if (fd_ < 0) {
        SetLastFileError(kErrorInvalidHandle);
        return -1;
    }
    const int whence = origin == SeekOrigin::Begin ? SEEK_SET : origin == SeekOrigin::Current ? SEEK_CUR : SEEK_END;
    // The start position for the check: 0, the current offset, or the size. Example: at size 100
    // with SeekOrigin::End, offset -150 gives -50 and fails with kErrorNegativeSeek without
    // moving.
    const off_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? ::lseek(fd_, 0, SEEK_CUR) : Size();
    if (base + offset < 0) {
        SetLastFileError(kErrorNegativeSeek);
        return -1;
    }
    const off_t now = ::lseek(fd_, offset, whence);
    if (now < 0) {
        SetLastFileError(ErrorFromErrno(errno));
        return -1;
    }
    return now;
}

bool File::SetEnd() {
    if (fd_ < 0 || !(access_ & kAccessWrite)) {
        SetLastFileError(fd_ < 0 ? kErrorInvalidHandle : kErrorAccessDenied);
        return false;
    }
    const off_t here = ::lseek(fd_, 0, SEEK_CUR);
    // ftruncate cuts or extends the file to the current position.
    if (here < 0 || ::ftruncate(fd_, here) != 0) {
        SetLastFileError(ErrorFromErrno(errno));
        return false;
    }
    return true;
}

bool File::Sync() {
    if (fd_ < 0) {
        SetLastFileError(kErrorInvalidHandle);
        return false;
    }
    // fsync is retried whenever a signal interrupts it.
    while (::fsync(fd_) != 0) {
        if (errno != EINTR) {
            SetLastFileError(ErrorFromErrno(errno));
            return false;
        }
    }
    return true;
}

uint64_t File::Size() const {
    struct stat info {};
    // A closed File or a failed fstat gives 0, the same as an empty file.
    if (fd_ < 0 || ::fstat(fd_, &info) != 0)
        return 0;
    return static_cast<uint64_t>(info.st_size);
}

bool OpenFilesAllowDelete(std::string_view path) {
    struct stat info {};
    // A path that cannot be stat'ed, for example one already gone, counts as deletable.
    if (::stat(ToNativePath(path).c_str(), &info) != 0)
        return true;
    std::lock_guard lock(g_openMutex);
    // Every open File on the same device and inode must share delete; one that does not forbids
    // the delete.
    for (const OpenEntry& held : g_openFiles) {
        if (held.device == static_cast<uint64_t>(info.st_dev) && held.inode == static_cast<uint64_t>(info.st_ino) &&
            !(held.share & kShareDelete))
            return false;
    }
    return true;
}

} // namespace plat
