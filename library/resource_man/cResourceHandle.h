// A holder of one reference to a resource. Assigning adds the new reference before releasing the old one, so
// assigning the resource already held never unloads it; the destructor releases.
#pragma once

#include "resource_man/cResourceTable.h"

#include <string>
#include <vector>

class cResource;

class cResourceHandle {
public:
    cResourceHandle() = default;
    // Adds a reference to the other's resource.
    cResourceHandle(const cResourceHandle& other);
    cResourceHandle(cResourceHandle&& other) noexcept;
    cResourceHandle& operator=(const cResourceHandle& other);
    cResourceHandle& operator=(cResourceHandle&& other) noexcept;
    ~cResourceHandle();

    // Holds the resource (a counted reference, loading it on its first one), or nothing for null.
    void Set(cResource* resource);
    // Holds the resource of that name in the table; an empty name or one the table lacks leaves the handle
    // empty. Every typed assignment below is this with its type's table.
    void AssignFromTable(const cResourceTable& table, const std::string& name);
    // Releases the held resource through the resource manager and empties the handle.
    void Release();

    // "xml" resources.
    void AssignByName(const std::string& name);
    // "scene_resource" resources.
    void AssignScene(const std::string& name);
    // "sound" resources (the movie module also enters "ogv" resources there).
    void AssignSound(const std::string& name);
    // "ogv" movies.
    void AssignMovie(const std::string& name);
    // "particle" resources.
    void AssignParticle(const std::string& name);
    // "emitter" resources.
    void AssignEmitter(const std::string& name);
    // "gscene" resources; AssignText is the same for a C string.
    void Assign(const std::string& name);
    void AssignText(const char* name);
    // The texture types.
    void AssignTexture(const std::string& name);
    // "fx" resources.
    void AssignEffect(const std::string& name);

    cResource* Get() const { return resource_; }
    // The held resource as its own type; the caller knows the type from the table it assigned from.
    template <class T> T* GetAs() const { return static_cast<T*>(resource_); }
    explicit operator bool() const { return resource_ != nullptr; }

private:
    cResource* resource_ = nullptr;
};

// The C-string forms of the typed assignments.
void AssignXmlByName(cResourceHandle& handle, const char* name);
void AssignSceneByName(cResourceHandle& handle, const char* name);
void AssignSoundByName(cResourceHandle& handle, const char* name);
void AssignEffectByName(cResourceHandle& handle, const char* name);

// Releases every handle of [first, last).
void ReleaseResourceRange(cResourceHandle* first, cResourceHandle* last);

// A list of handles; Clear releases every element and frees the storage.
class cResourceHandleVector : public std::vector<cResourceHandle> {
public:
    void Clear();
};
