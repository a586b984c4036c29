// The scriptable objects of a location and their index by name.
#include "sources/framework/cScriptableObjects.h"

#include "scene/core/cGameObject.h"

#include <algorithm>

namespace {

const std::vector<cGameObject*> kNone;

} // namespace

cScriptableObjects::~cScriptableObjects() = default;

bool cScriptableObjects::Add(cGameObject* object) {
    if (!object || !members_.insert(object).second)
        return false;
    objects_.push_back(object);
    byName_[object->name].push_back(object);
    return true;
}

const std::vector<cGameObject*>* cScriptableObjects::Lookup(std::string_view name) const {
    const auto found = byName_.find(name);
    if (found == byName_.end())
        return nullptr;
    for (const cGameObject* object : found->second)
        if (object->name != name)
            return nullptr;
    return &found->second;
}

const std::vector<cGameObject*>& cScriptableObjects::Named(std::string_view name) {
    if (const std::vector<cGameObject*>* objects = Lookup(name))
        return *objects;
    // Not indexed under that name: either there is none, or an object was renamed since it was registered. The
    // list is asked, and a hit means the index is out of date.
    const bool renamed = std::any_of(objects_.begin(), objects_.end(),
                                     [name](const cGameObject* object) { return object->name == name; }) ||
                         byName_.count(name) != 0;
    if (!renamed)
        return kNone;
    Reindex();
    const std::vector<cGameObject*>* objects = Lookup(name);
    return objects ? *objects : kNone;
}

cGameObject* cScriptableObjects::FirstNamed(std::string_view name) {
    const std::vector<cGameObject*>& objects = Named(name);
    return objects.empty() ? nullptr : objects.front();
}

void cScriptableObjects::Reindex() {
    byName_.clear();
    for (cGameObject* object : objects_)
        byName_[object->name].push_back(object);
}

void cScriptableObjects::OnObjectDeleted(cGameObject* object) {
    if (!members_.erase(object))
        return;
    std::erase(objects_, object);
    // Only the address of an object being deleted may be read: its entry is found by pointer.
    for (auto entry = byName_.begin(); entry != byName_.end(); ++entry) {
        if (std::erase(entry->second, object) == 0)
            continue;
        if (entry->second.empty())
            byName_.erase(entry);
        break;
    }
}
