// Writes a packed resource file (see PackFile.h) in one pass, without the resource manager: the header and a
// directory to fill, the entries' stored bytes in order, then the directory again.
#pragma once

#include "resource_man/PackFile.h"

#include <cstdint>
#include <string>
#include <vector>

class cStream;

class cPackWriter {
public:
    // Empties the target and writes the magic, the tables (stored with mode 2, compressed with the default method
    // otherwise) and a directory of entryCount entries to be filled.
    cPackWriter(cStream& target, const std::vector<std::string>& methods, const std::vector<std::string>& types,
                const std::vector<std::string>& names, size_t entryCount, int mode);
    cPackWriter(const cPackWriter&) = delete;
    cPackWriter& operator=(const cPackWriter&) = delete;

    // Appends the stored bytes of the next entry (the whole of stored) with its table indices.
    void WriteEntry(cStream& stored, uint32_t typeIndex, uint32_t nameIndex, uint32_t methodIndex);
    // Writes the filled directory over the first one.
    void Finish();

private:
    cStream& target_;
    uint32_t directoryPosition_ = 0;
    std::vector<cPackEntry> entries_;
    size_t written_ = 0;
};
