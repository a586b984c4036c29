// One resource source: a data folder, scanned recursively, or a packed resource file ("RDFZ": a header of string
// tables, a directory of 20-byte entries, the entries' bytes). Also writes a source as a packed file.
#pragma once

#include "resource_man/PackFile.h"
#include "resource_man/cResourceManager.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class cFileStream;
class cPathParts;
class cStream;

class cResourcePack {
public:
    // Opens the source at once.
    explicit cResourcePack(const std::string& path);
    cResourcePack(const cResourcePack&) = delete;
    cResourcePack& operator=(const cResourcePack&) = delete;
    // Takes every resource out of its table and deletes it, whatever its count.
    virtual ~cResourcePack();

    // A folder is scanned, a packed file read (header and directory only); anything else leaves the source
    // empty. A damaged packed file is logged and leaves the source empty.
    void Open(const std::string& path);
    // Appends the resource and enters it in its table.
    void AddResource(std::unique_ptr<cResource> resource);
    // Scans a folder of the current folder (an empty name: the current folder itself): sub-folders first, then
    // the files, each in name order. Folders named exactly ".svn" are skipped.
    void ScanFolder(const std::string& name);
    // Creates the resources of one file of the current folder.
    void RegisterFile(const cPathParts& file);
    // Writes the source as a packed file: mode 0 compresses with the default method, 1 tries every method,
    // 2 stores.
    void Write(cStream& target, int mode);

    const cResourceList& GetResources() const { return resources_; }

private:
    // Reads the packed file's header and directory; false (with a log line) when they are damaged.
    bool ReadPack(const std::string& path);
    void ScanFolder(const std::string& name, int depth);

    cResourceList resources_;
    std::unique_ptr<cFileStream> packStream_;
};
