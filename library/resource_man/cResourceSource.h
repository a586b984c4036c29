// Where a resource's bytes come from: a pack entry (a shared stream and the method that stored it), a loose file,
// or the declaration file that names the resource.
#pragma once

#include "framework/cSharedPtr.h"
#include "framework/cStream.h"

#include <cstdint>
#include <string>

class cMemoryStream;

class cResourceSource {
public:
    cResourceSource() = default;
    cResourceSource(const cSharedPtr<cStream>& stream, const std::string& path, const std::string& method,
                    bool declared);

    // The stream's size; without one the size of the file at the path; 0 when there is neither.
    uint32_t GetSize();
    // The existing stream; without one and with a path, a file stream opened for reading is made and kept.
    // Null when there is neither.
    cStream* OpenStream();
    // Empties target and fills it with the resource's bytes (a compressed entry is decompressed), rewound to 0.
    // False when the bytes cannot be had.
    bool Fetch(cMemoryStream& target);

    // A pack entry's stream (empty for loose files until OpenStream).
    cSharedPtr<cStream> stream;
    // The loose file, or the declaration file of a declared resource; empty for pack entries.
    std::string path;
    // The archiver method of a pack entry; empty when stored unchanged.
    std::string method;
    // True when path names a declaration file rather than the resource's own file.
    bool declared = false;
};
