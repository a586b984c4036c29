// Reading a resource's bytes from its pack entry or its loose file.
#include "resource_man/cResourceSource.h"

#include "framework/cFileStream.h"
#include "framework/cMemoryStream.h"
#include "resource_man/cArchiver.h"

#include <memory>

namespace {
// Reading (open existing, read access, share read).
constexpr int kReadMode = 3;
constexpr int kReadAccess = 2;
constexpr int kReadShare = 2;
} // namespace

cResourceSource::cResourceSource(const cSharedPtr<cStream>& stream, const std::string& path, const std::string& method,
                                 bool declared)
    : stream(stream), path(path), method(method), declared(declared) {
}

uint32_t cResourceSource::GetSize() {
    if (stream)
        return stream->GetSize();
    if (path.empty())
        return 0;
    cFileStream file(path, kReadMode, kReadAccess, kReadShare);
    return file.GetSize();
}

cStream* cResourceSource::OpenStream() {
    if (!stream && !path.empty())
        stream.Reset(new cFileStream(path, kReadMode, kReadAccess, kReadShare));
    return stream.Get();
}

bool cResourceSource::Fetch(cMemoryStream& target) {
    target.SetSize(0);
    target.Seek(0, cStream::kSeekBegin);
    if (stream) {
        if (!method.empty()) {
            if (!cArchiver::Instance()->DecompressToMemory(*stream, target, method) || target.GetSize() == 0)
                return false;
        } else {
            target.CopyFrom(*stream, cStream::kWholeStream);
        }
    } else if (!path.empty()) {
        cFileStream file(path, kReadMode, kReadAccess, kReadShare);
        // A missing file has already been reported by the file layer; it is not an empty resource.
        if (!file.HasFile())
            return false;
        target.CopyFrom(file, cStream::kWholeStream);
    } else {
        return false;
    }
    target.Seek(0, cStream::kSeekBegin);
    return true;
}
