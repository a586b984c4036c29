// Resource handles and their typed assignments by name.
#include "resource_man/cResourceHandle.h"

#include "resource_man/cResourceManager.h"

#include <utility>

// The handle starts empty and takes its own reference through Set.
cResourceHandle::cResourceHandle(const cResourceHandle& other) {
    Set(other.resource_);
}

// The reference moves and no count changes; the other handle is left empty.
cResourceHandle::cResourceHandle(cResourceHandle&& other) noexcept
    : resource_(std::exchange(other.resource_, nullptr)) {
}

// Self-assignment keeps the resource loaded, because Set adds the reference before it releases.
cResourceHandle& cResourceHandle::operator=(const cResourceHandle& other) {
    Set(other.resource_);
    return *this;
}

cResourceHandle& cResourceHandle::operator=(cResourceHandle&& other) noexcept {
    // Without this check a self-move would release the reference and leave the handle empty.
    if (this != &other) {
        Release();
        resource_ = std::exchange(other.resource_, nullptr);
    }
    return *this;
}

cResourceHandle::~cResourceHandle() {
    Release();
}

void cResourceHandle::Set(cResource* resource) {
    // The new reference comes first: when it is the resource already held, the count never touches 0.
    if (resource)
        resource->AddRef();
    // resource_ already holds the new resource before the old one's release, which may unload it.
    cResource* old = std::exchange(resource_, resource);
    // The free ReleaseResource returns -1 and changes no count when no manager is alive, so
    // handles outliving the manager leave counts as they are.
    if (old)
        ReleaseResource(old);
}

void cResourceHandle::AssignFromTable(const cResourceTable& table, const std::string& name) {
    // An empty name skips the lookup. A name missing from the table gives null, which still
    // releases the old resource.
    Set(name.empty() ? nullptr : FindInTable(table, name));
}

// On an empty handle this does nothing.
void cResourceHandle::Release() {
    if (cResource* old = std::exchange(resource_, nullptr))
        ReleaseResource(old);
}

void cResourceHandle::AssignByName(const std::string& name) {
    AssignFromTable(cResourceManager::GetXmlTable(), name);
}

void cResourceHandle::AssignScene(const std::string& name) {
    AssignFromTable(cResourceManager::GetSceneTable(), name);
}

void cResourceHandle::AssignSound(const std::string& name) {
    AssignFromTable(cResourceManager::GetSoundTable(), name);
}

void cResourceHandle::AssignMovie(const std::string& name) {
    AssignFromTable(cResourceManager::GetMovieTable(), name);
}

void cResourceHandle::AssignParticle(const std::string& name) {
    AssignFromTable(cResourceManager::GetParticleTable(), name);
}

void cResourceHandle::AssignEmitter(const std::string& name) {
    AssignFromTable(cResourceManager::GetEmitterTable(), name);
}

// The unqualified Assign looks names up in the gscene table.
void cResourceHandle::Assign(const std::string& name) {
    AssignFromTable(cResourceManager::GetGSceneTable(), name);
}

// A null C string becomes an empty name, which empties the handle.
void cResourceHandle::AssignText(const char* name) {
    Assign(name ? std::string(name) : std::string());
}

void cResourceHandle::AssignTexture(const std::string& name) {
    AssignFromTable(cResourceManager::GetTextureTable(), name);
}

void cResourceHandle::AssignEffect(const std::string& name) {
    AssignFromTable(cResourceManager::GetEffectTable(), name);
}

// As in AssignText, null becomes an empty name and empties the handle.
void AssignXmlByName(cResourceHandle& handle, const char* name) {
    handle.AssignByName(name ? std::string(name) : std::string());
}

void AssignSceneByName(cResourceHandle& handle, const char* name) {
    handle.AssignScene(name ? std::string(name) : std::string());
}

void AssignSoundByName(cResourceHandle& handle, const char* name) {
    handle.AssignSound(name ? std::string(name) : std::string());
}

void AssignEffectByName(cResourceHandle& handle, const char* name) {
    handle.AssignEffect(name ? std::string(name) : std::string());
}

// The handles stay in place and can be assigned again; only their references go.
void ReleaseResourceRange(cResourceHandle* first, cResourceHandle* last) {
    for (; first != last; ++first)
        first->Release();
}

// clear() destroys each handle and so releases its reference. shrink_to_fit then asks for the
// storage back.
void cResourceHandleVector::Clear() {
    clear();
    shrink_to_fit();
}
