// The id registry of scene objects.
#include "scene/core/cGUIDHandler.h"

#include "framework/cLog.h"

// A duplicate id is reported but leaves byId unchanged, and entry then points at the pair already
// stored for that id.
const cGuid* cGUIDHandler::Register(const cGuid& id, cGameObject* object) {
    auto [entry, inserted] = byId.emplace(id, object);
    if (!inserted)
        cLog::Instance()->Report(kLogFatal, "cGUIDHandler", 11, "guid already exist");
    // The returned pointer is the key inside the byId node; map nodes never move, so it stays
    // valid until Unregister erases that entry.
    const cGuid* stored = &entry->first;
    byObject[object] = stored;
    return stored;
}

void cGUIDHandler::Unregister(cGameObject* object) {
    auto found = byObject.find(object);
    if (found == byObject.end())
        return;
    // byId is erased first, while the key is still reachable through this byObject entry.
    byId.erase(*found->second);
    byObject.erase(found);
}

cGameObject* cGUIDHandler::Find(const cGuid& id) const {
    auto found = byId.find(id);
    return found == byId.end() ? nullptr : found->second;
}
