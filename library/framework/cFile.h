// A shared hold on one open file: copies share the handle, the last one closes it. Empty when the open failed.
#pragma once

#include "framework/cWin32File.h"

#include <memory>
#include <string>

class cFile {
public:
    cFile() = default;
    // Opens the file; on failure the holder stays empty (the failure is logged).
    cFile(const std::string& path, int mode, int access, int share);

    bool HasFile() const { return file_ != nullptr; }
    // The open file, or null.
    plat::File* GetHandle() const { return file_ ? &file_->GetHandle() : nullptr; }
    void Release() { file_.reset(); }

private:
    std::shared_ptr<cWin32File> file_;
};
