// The inventory strip.
#include "sources/panels/cInventoryPanel.h"

#include "scene/core/cSceneManager.h"

#include <mutex>

cInventoryPanel::cInventoryPanel(const std::string& name, cGameObject* parent) : cGameObject(name, parent) {
}

void cInventoryPanel::Clear() {
    // No slots yet: the strip holds nothing to drop.
    std::lock_guard<plat::CriticalSection> lock(cSceneManager::Instance()->sceneLock);
}
