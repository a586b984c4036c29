// Streams over files.
#include "framework/cFileStream.h"

// The stream rests entirely on cFile's constructor. When the open fails the holder is empty, and
// each method below falls back to 0 or false instead of touching a file.
cFileStream::cFileStream(const std::string& path, int mode, int access, int share) : cFile(path, mode, access, share) {
}

cFileStream::~cFileStream() = default;

bool cFileStream::IsEof() {
    return false;
}

uint32_t cFileStream::GetSize() {
    plat::File* file = GetHandle();
    return file ? static_cast<uint32_t>(file->Size()) : 0;
}

bool cFileStream::SetSize(uint32_t size) {
    plat::File* file = GetHandle();
    // Seeking to size first makes that the position where SetEnd cuts or extends the file. A
    // negative seek result means the move failed, and the file is left alone.
    if (!file || file->Seek(size, plat::SeekOrigin::Begin) < 0)
        return false;
    return file->SetEnd();
}

uint32_t cFileStream::Read(void* buffer, uint32_t count) {
    plat::File* file = GetHandle();
    return file ? file->Read(buffer, count) : 0;
}

uint32_t cFileStream::Write(const void* data, uint32_t count) {
    plat::File* file = GetHandle();
    return file ? file->Write(data, count) : 0;
}

uint32_t cFileStream::Seek(int32_t offset, int origin) {
    plat::File* file = GetHandle();
    if (!file)
        return 0;
    const plat::SeekOrigin from = origin == kSeekBegin     ? plat::SeekOrigin::Begin
                                  : origin == kSeekCurrent ? plat::SeekOrigin::Current
                                                           : plat::SeekOrigin::End;
    // The result is the new absolute position truncated to 32 bits. On a refused seek the position
    // is re-read with a zero move from the current one, and 0 comes back only when that also
    // fails.
    int64_t position = file->Seek(offset, from);
    // A seek before the start is refused and leaves the position where it was.
    if (position < 0)
        position = file->Seek(0, plat::SeekOrigin::Current);
    return position < 0 ? 0 : static_cast<uint32_t>(position);
}
