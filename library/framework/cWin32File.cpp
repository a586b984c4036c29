// Opening a file with the engine's mode, access and share integers.
#include "framework/cWin32File.h"

#include "framework/cLog.h"

// Unknown mode values fall back to opening an existing file.
cWin32File::cWin32File(const std::string& path, int mode, int access, int share) {
    plat::Creation creation;
    switch (mode) {
    case 0:
        creation = plat::Creation::CreateAlways;
        break;
    case 1:
        creation = plat::Creation::CreateNew;
        break;
    case 2:
        creation = plat::Creation::OpenAlways;
        break;
    default:
        creation = plat::Creation::OpenExisting;
        break;
    }
    // Only bits 2 and 4 add access flags, and any other bit is ignored. For example, access 6
    // gives read and write.
    uint32_t fileAccess = 0;
    if (access & 2)
        fileAccess |= plat::kAccessRead;
    if (access & 4)
        fileAccess |= plat::kAccessWrite;
    uint32_t fileShare = 0;
    if (share & 2)
        fileShare |= plat::kShareRead;
    if (share & 4)
        fileShare |= plat::kShareWrite;
    if (share & 1)
        fileShare |= plat::kShareDelete;
    // A failed open does not throw: the object stays constructed with the file closed, so callers
    // check IsValid. The platform error code is logged in hexadecimal.
    if (!file_.Open(path, creation, fileAccess, fileShare))
        KLOG(kLogError, "Could not open file: %s error: %x", plat::ToNativePath(path).c_str(), plat::LastFileError());
}

cWin32File::~cWin32File() = default;
