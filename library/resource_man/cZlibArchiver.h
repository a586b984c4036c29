// The "Zlib" method: a 4-byte plain size, then one zlib stream (RFC 1950) of the plain bytes.
#pragma once

#include "resource_man/cArchiverMethod.h"

class cZlibArchiver : public cArchiverMethod {
public:
    std::string GetName() const override;
    // Fails (logged) when the zlib form needs more than the plain size + 996 bytes; the archiver then stores.
    bool Compress(cStream& source, cMemoryStream& target) override;
    // An empty source fails silently. A stored size that the stream could not hold, a damaged stream or one
    // that gives a different size than stored fails with a log line and leaves the target empty.
    bool Decompress(cStream& source, cMemoryStream& target) override;
};
