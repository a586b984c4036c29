// An open file with the creation, access and sharing meaning of the system the engine was written for,
// on POSIX descriptors. Paths may be written with "\", which becomes "/" here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

// Error codes of the file calls, with the numeric values the engine logs.
constexpr uint32_t kErrorNone = 0;
constexpr uint32_t kErrorFileNotFound = 2;
constexpr uint32_t kErrorPathNotFound = 3;
constexpr uint32_t kErrorAccessDenied = 5;
constexpr uint32_t kErrorInvalidHandle = 6;
constexpr uint32_t kErrorGeneralFailure = 0x1F;
constexpr uint32_t kErrorSharingViolation = 0x20;
constexpr uint32_t kErrorFileExists = 0x50;
constexpr uint32_t kErrorInvalidParameter = 0x57;
constexpr uint32_t kErrorDiskFull = 0x70;
constexpr uint32_t kErrorNegativeSeek = 0x83;
constexpr uint32_t kErrorAlreadyExists = 0xB7;

// The error of the calling thread's last failed file or folder call.
uint32_t LastFileError();
void SetLastFileError(uint32_t code);
// Maps a POSIX errno value to the codes above.
uint32_t ErrorFromErrno(int err);

// "\" becomes "/"; nothing else changes.
std::string ToNativePath(std::string_view path);

// What to do when the file exists or is missing.
enum class Creation {
    CreateAlways, // create, or truncate an existing file
    CreateNew,    // fail when the file exists
    OpenAlways,   // open, or create when missing; never truncated
    OpenExisting, // fail when the file is missing
};

// Access bits and share bits. A second open of the same file (in this process) fails with a sharing
// violation when it asks for access that an open handle does not share, or when it does not share
// access that an open handle holds; deleting needs every open handle to share delete.
enum : uint32_t {
    kAccessRead = 1,
    kAccessWrite = 2,
};
enum : uint32_t {
    kShareRead = 1,
    kShareWrite = 2,
    kShareDelete = 4,
};

enum class SeekOrigin { Begin, Current, End };

class File {
public:
    File() = default;
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Opens path; on failure returns false and LastFileError tells why.
    bool Open(std::string_view path, Creation creation, uint32_t access, uint32_t share);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }

    // Bytes read (0 at the end, on failure or without read access).
    uint32_t Read(void* buffer, uint32_t count);
    // Bytes written (0 on failure or without write access).
    uint32_t Write(const void* data, uint32_t count);
    // The new position, or -1 when it would lie before the start (the position is then unchanged).
    int64_t Seek(int64_t offset, SeekOrigin origin);
    // Ends the file at the current position.
    bool SetEnd();
    // Waits until what was written is on the disk (fsync), so a file about to replace another is whole.
    bool Sync();
    // The file's size in bytes, 0 without an open file.
    uint64_t Size() const;

private:
    int fd_ = -1;
    uint32_t access_ = 0;
    uint32_t share_ = 0;
    uint64_t device_ = 0;
    uint64_t inode_ = 0;
};

// True when no open File of this process holds the file at path without sharing delete.
bool OpenFilesAllowDelete(std::string_view path);

} // namespace plat
