// The process-wide registry of compression methods, through which packed files compress and decompress. The
// empty method name means the bytes are stored unchanged.
#pragma once

#include "framework/cMemoryStream.h"
#include "framework/cSharedPtr.h"
#include "framework/cSingletonInstance.h"
#include "framework/cStream.h"
#include "resource_man/cArchiverMethod.h"

#include <map>
#include <string>
#include <vector>

class cArchiver : public cSingletonInstance<cArchiver> {
public:
    // Compress modes.
    enum { kModeDefault = 0, kModeSmallest = 1, kModeStore = 2 };

    // Registers "Zlib", which so becomes the default method.
    cArchiver();
    ~cArchiver() override;

    // The first method registered becomes the default; a method registered again under a name replaces (and
    // releases) the one before. False for a null method.
    bool RegisterMethod(cSharedPtr<cArchiverMethod> method);
    // Appends "" (stored), then every registered name in ascending order.
    void GetMethodNames(std::vector<std::string>& names) const;

    // Appends the source, compressed or stored, to the target and returns the method used ("" when stored).
    // kModeDefault: the default method; kModeSmallest: every method, keeping a result only when strictly
    // smaller than the plain bytes; kModeStore (and any other mode): stored. Never fails: a method that fails
    // falls back to storing.
    std::string Compress(cStream& source, cStream& target, int mode);
    // Appends the plain bytes to the target; false (logged) for an unknown method or damaged data.
    bool Decompress(cStream& source, cStream& target, const std::string& method);
    // As Decompress, the method writing the target directly (its contents are replaced).
    bool DecompressToMemory(cStream& source, cMemoryStream& target, const std::string& method);

private:
    cArchiverMethod* Find(const std::string& method) const;

    std::map<std::string, cSharedPtr<cArchiverMethod>> methods_;
    std::string defaultMethod_;
};
