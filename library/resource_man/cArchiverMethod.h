// A compression method of the archiver: a name and a whole-buffer compress and decompress.
#pragma once

#include "framework/cMemoryStream.h"
#include "framework/cStream.h"

#include <string>

class cArchiverMethod {
public:
    virtual std::string GetName() const = 0;
    virtual ~cArchiverMethod() = default;
    // Both read the whole source from its start and replace the target's contents; false on failure.
    virtual bool Compress(cStream& source, cMemoryStream& target) = 0;
    virtual bool Decompress(cStream& source, cMemoryStream& target) = 0;
};
