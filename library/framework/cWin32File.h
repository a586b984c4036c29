// One open file of the system, opened with the engine's three small integers (mode, access, share).
#pragma once

#include "platform/File.h"

#include <string>

class cWin32File {
public:
    // mode: 0 create or truncate, 1 create new only, 2 open or create, 3 (and any other) open existing.
    // access bits: 2 read, 4 write, 1 execute. share bits: 2 read, 4 write, 1 delete.
    // A failed open logs "Could not open file: %s error: %x" and leaves the file invalid.
    cWin32File(const std::string& path, int mode, int access, int share);
    cWin32File(const cWin32File&) = delete;
    cWin32File& operator=(const cWin32File&) = delete;
    ~cWin32File();

    bool IsValid() const { return file_.IsOpen(); }
    plat::File& GetHandle() { return file_; }

private:
    plat::File file_;
};
