// Method registry and the choice between compressing and storing.
#include "resource_man/cArchiver.h"

#include "framework/cLog.h"
#include "resource_man/cZlibArchiver.h"

// This is the first method registered, so the zlib method's name becomes defaultMethod_.
cArchiver::cArchiver() {
    RegisterMethod(cSharedPtr<cArchiverMethod>(new cZlibArchiver()));
}

cArchiver::~cArchiver() = default;

bool cArchiver::RegisterMethod(cSharedPtr<cArchiverMethod> method) {
    if (!method)
        return false;
    const std::string name = method->GetName();
    // The default is chosen before inserting, so only the very first registration sets it.
    // Registering that name again later swaps the method behind it but keeps the default.
    if (methods_.empty())
        defaultMethod_ = name;
    methods_[name] = method;
    return true;
}

void cArchiver::GetMethodNames(std::vector<std::string>& names) const {
    // The empty name comes first and stands for storing, the same name Compress returns when it
    // copies the plain bytes.
    names.emplace_back();
    for (const auto& entry : methods_)
        names.push_back(entry.first);
}

cArchiverMethod* cArchiver::Find(const std::string& method) const {
    const auto found = methods_.find(method);
    return found == methods_.end() ? nullptr : found->second.Get();
}

std::string cArchiver::Compress(cStream& source, cStream& target, int mode) {
    if (mode == kModeDefault) {
        if (cArchiverMethod* method = Find(defaultMethod_)) {
            cMemoryStream packed;
            // The method writes into a scratch stream, so a failed compress leaves target
            // untouched before the plain copy below.
            if (method->Compress(source, packed)) {
                target.CopyFrom(packed, cStream::kWholeStream);
                return defaultMethod_;
            }
        }
        target.CopyFrom(source, cStream::kWholeStream);
        return std::string();
    }
    if (mode == kModeSmallest) {
        // best starts as the plain bytes, so a result must be strictly smaller to win. With 100
        // plain bytes and methods giving 100 and 80, the 80-byte result is kept. With results of
        // 100 and 100, the bytes are stored and "" is returned.
        cMemoryStream best(source);
        std::string bestName;
        for (const auto& [name, method] : methods_) {
            cMemoryStream packed;
            // Each method reads the whole source from its start. Because the test is strict, among
            // equal-sized results the one whose name comes first in the map's ascending order
            // stays.
            if (method->Compress(source, packed) && packed.GetSize() < best.GetSize()) {
                best = packed;
                bestName = name;
            }
        }
        target.CopyFrom(best, cStream::kWholeStream);
        return bestName;
    }
    // Reached by kModeStore and by any mode value not handled above.
    target.CopyFrom(source, cStream::kWholeStream);
    return std::string();
}

bool cArchiver::Decompress(cStream& source, cStream& target, const std::string& method) {
    // An empty method means the bytes were stored, so they are copied without any lookup.
    if (method.empty()) {
        target.CopyFrom(source, cStream::kWholeStream);
        return true;
    }
    // A scratch buffer keeps target unchanged when the method fails partway.
    cMemoryStream plain;
    if (!DecompressToMemory(source, plain, method))
        return false;
    target.CopyFrom(plain, cStream::kWholeStream);
    return true;
}

bool cArchiver::DecompressToMemory(cStream& source, cMemoryStream& target, const std::string& method) {
    if (method.empty()) {
        target.CopyFrom(source, cStream::kWholeStream);
        return true;
    }
    cArchiverMethod* found = Find(method);
    if (!found) {
        KLOG(kLogError, "archiver method not found ");
        return false;
    }
    return found->Decompress(source, target);
}
