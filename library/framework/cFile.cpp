// Shared holds on open files.
#include "framework/cFile.h"

cFile::cFile(const std::string& path, int mode, int access, int share)
    : file_(std::make_shared<cWin32File>(path, mode, access, share)) {
    if (!file_->IsValid())
        file_.reset();
}
