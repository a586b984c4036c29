// The base of every resource: a named, reference-counted object of a registered type that loads its data on
// its first reference and unloads it on its last release; the object itself lives as long as its source.
#pragma once

#include "resource_man/cResourceSource.h"
#include "resource_man/cResourceTable.h"

#include <atomic>
#include <cstdint>
#include <string>

class XmlNode;

// What GetInfo reports of a resource.
struct cResourceInfo {
    std::string name;
    uint32_t size = 0;
};

class cResource {
public:
    // Count 0, not loaded; the source is copied (its stream shared).
    cResource(const std::string& name, const cResourceSource& source);
    cResource(const cResource&) = delete;
    cResource& operator=(const cResource&) = delete;

    virtual bool Load() = 0;
    virtual bool Unload() = 0;
    // Enters the resource in its type's name table; the base uses the common table.
    virtual void AddToTable();
    // Takes the resource's own entry out of its type's table; the base uses the common table.
    virtual void RemoveFromTable();
    // Writes the bytes a pack stores for the resource; the base copies the source's bytes.
    virtual void WriteToStream(cStream& target);
    // Reads the resource from its element in a declaration file; the base does nothing.
    virtual void LoadFromXml(const XmlNode& element);
    // Name and size in bytes of the source.
    virtual void GetInfo(cResourceInfo& info);
    virtual bool IsCompressible();
    // False when the pack builder must load the resource to write it (WriteToStream converts it).
    virtual bool IsRawCopy();
    virtual std::string GetTypeName() = 0;
    virtual ~cResource();

    // Adds a reference. The first one loads the resource under the resource lock, exactly once even when
    // threads race; a failed load still counts as referenced. Returns the new count.
    int AddRef();
    // Drops a reference; the last one unloads (under the resource lock, so a racing first reference waits).
    // A count below 1 is returned unchanged and nothing happens. The object is never deleted here.
    int Release();

    int GetRefCount() const { return refCount_.load(std::memory_order_acquire); }
    const std::string& GetName() const { return name_; }
    cResourceSource& GetSource() { return source_; }

protected:
    // Table helpers for the types' own AddToTable and RemoveFromTable: entering replaces whatever resource
    // held the name; removing erases the name only while it still belongs to this resource, and not at all
    // while the table is empty or the resource manager is being destroyed.
    void EnterTable(cResourceTable& table);
    void LeaveTable(cResourceTable& table);

private:
    // Reads the resource's element from its declaration file (LoadFromXml of the first element whose "name"
    // attribute equals the resource's name).
    void LoadDeclared();

    std::atomic<int> refCount_{0};
    std::string name_;
    cResourceSource source_;
};
