// Pack entry windows read under the resource lock.
#include "framework/cPackEntryStream.h"

#include <mutex>

cPackEntryStream::cPackEntryStream(cStream* stream, uint32_t offset, uint32_t size, plat::CriticalSection& lock)
    : cSubStream(stream, offset, size), lock_(lock) {
}

uint32_t cPackEntryStream::Read(void* buffer, uint32_t count) {
    std::lock_guard hold(lock_);
    return cSubStream::Read(buffer, count);
}
