// A window onto one entry of a packed resource file. All entries of a pack share one file stream and are read
// from the loader thread and the main thread, so each read holds the resource lock around its seek and read.
#pragma once

#include "framework/cSubStream.h"
#include "platform/CriticalSection.h"

class cPackEntryStream : public cSubStream {
public:
    cPackEntryStream(cStream* stream, uint32_t offset, uint32_t size, plat::CriticalSection& lock);

    uint32_t Read(void* buffer, uint32_t count) override;

private:
    plat::CriticalSection& lock_;
};
