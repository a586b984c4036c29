// The inventory strip.
#include "sources/panels/cInventoryPanel.h"

#include "scene/core/cSceneManager.h"

#include <mutex>

cInventoryPanel::cInventoryPanel(cGamePanel* owner) : owner(owner) {
}

void cInventoryPanel::Clear() {
    std::lock_guard<plat::CriticalSection> lock(cSceneManager::Instance()->sceneLock);
    selectedItem.clear();
}
