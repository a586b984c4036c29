// A stream over an open file. Without a file (the open failed) it reads and writes nothing and has size 0.
#pragma once

#include "framework/cFile.h"
#include "framework/cStream.h"

#include <string>

class cFileStream : public cStream, public cFile {
public:
    // See cWin32File for mode, access and share; reading is (3, 2, 2), writing in place (2, 6, 2),
    // recreating (0, 6, 2).
    cFileStream(const std::string& path, int mode, int access, int share);
    ~cFileStream() override;

    // Always false: the end of a file is found by reading.
    bool IsEof() override;
    uint32_t GetSize() override;
    // Moves to size and ends the file there.
    bool SetSize(uint32_t size) override;
    uint32_t Read(void* buffer, uint32_t count) override;
    uint32_t Write(const void* data, uint32_t count) override;
    // kSeekEnd and every unknown origin count from the end of the file.
    uint32_t Seek(int32_t offset, int origin) override;
};
