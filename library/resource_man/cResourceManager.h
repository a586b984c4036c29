// The process-wide registry of resources: resource types with their creators and file extensions, the
// resource sources (data folders and packed resource files), the per-type name tables and the resource lock.
#pragma once

#include "framework/cSingletonInstance.h"
#include "platform/CriticalSection.h"
#include "resource_man/cResource.h"
#include "resource_man/cResourceTable.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class cEventMap;
class cResourcePack;
class cStream;
class XmlNode;

// Makes a resource of one type; it is neither loaded nor in a table yet.
using cResourceCreator = std::unique_ptr<cResource> (*)(const std::string& name, const cResourceSource& source);
// The resources of one source, or of one declaration file while it is parsed.
using cResourceList = std::vector<std::unique_ptr<cResource>>;

class cResourceManager : public cSingletonInstance<cResourceManager> {
public:
    // Registers the type "xml" with its extension and the reader of declaration files.
    cResourceManager();
    // Deletes every source (and so every resource, whatever its count) in path order.
    ~cResourceManager() override;

    // The creator replaces an earlier one of that type name. Types and extensions must be registered before
    // the sources that hold such files are added: a file is typed when its source is scanned.
    bool RegisterType(const std::string& type, cResourceCreator creator);
    bool RegisterExtension(const std::string& extension, const std::string& type);
    // The type of a lower-case extension, or "".
    std::string GetTypeForExtension(const std::string& extension) const;

    // A new resource of the type; a type without a creator gives a "data" resource.
    std::unique_ptr<cResource> CreateResource(const std::string& type, const std::string& name,
                                              const cResourceSource& source);
    std::unique_ptr<cResource> CreateResourceForExtension(const std::string& extension, const std::string& name,
                                                          const cResourceSource& source);

    // Adds the folder or packed file at path (scanned or read at once); a path already added is ignored.
    void AddSource(const std::string& path);
    // Deletes the source with all its resources; an absent path is ignored.
    void RemoveSource(const std::string& path);
    // Writes the source of path as a packed resource file: mode 0 compresses with the default method, 1 tries
    // every method, 2 stores. An absent path writes nothing.
    void SavePack(const std::string& path, cStream& target, int mode);
    // The source added under path, or null.
    cResourcePack* FindSource(const std::string& path) const;

    // Reads the declaration file (of the current folder) and appends the resources it declares to target.
    void ParseResourceList(const std::string& file, cResourceList& target);

    // Drops one reference; the new count, or -1 for null or when the manager is gone.
    int ReleaseResource(cResource* resource);

    enum class DumpOrder { kSmallestFirst, kLargestFirst };
    // Logs the referenced resources of a table in that order of size, with their sizes in millions of bytes.
    static void DumpTable(const cResourceTable& table, const char* label, DumpOrder order = DumpOrder::kSmallestFirst);

    // Recursive for its owner: taken around a first reference and around every read of a pack entry.
    static plat::CriticalSection& GetLock();
    // Set while a manager exists; releases are ignored otherwise.
    static bool IsAlive();
    // Set while the manager is being destroyed; table removals are skipped then.
    static bool IsShuttingDown();

    // The name tables, one per resource type, made on first use.
    static cResourceTable& GetCommonTable();
    static cResourceTable& GetXmlTable();
    static cResourceTable& GetDataTable();
    static cResourceTable& GetSceneTable();
    static cResourceTable& GetGSceneTable();
    static cResourceTable& GetParticleTable();
    static cResourceTable& GetEmitterTable();
    static cResourceTable& GetEffectTable();
    static cResourceTable& GetFontTable();
    static cResourceTable& GetTextureTable();
    static cResourceTable& GetSoundTable();
    // "ogv" movies, which also enter the sound table.
    static cResourceTable& GetMovieTable();

private:
    void OnResourceElement(XmlNode* element);

    std::map<std::string, std::unique_ptr<cResourcePack>> sources_;
    std::map<std::string, cResourceCreator> creators_;
    std::map<std::string, std::string> extensions_;
    std::unique_ptr<cEventMap> declarationParser_;
    cResourceList* parseTarget_ = nullptr;
    std::string parsePath_;
};

// cResourceManager::ReleaseResource through the instance, or -1 when the manager is gone.
int ReleaseResource(cResource* resource);
