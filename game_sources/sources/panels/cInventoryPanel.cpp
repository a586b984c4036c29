// The inventory strip.
#include "sources/panels/cInventoryPanel.h"

#include "graphics/mesh/cDeviceMeshInstance.h"
#include "scene/core/cSceneManager.h"
#include "sources/framework/cGameCursorManager.h"
#include "sources/panels/cGamePanel.h"

#include <mutex>

cInventoryPanel::cInventoryPanel(cGamePanel* owner) : owner(owner) {
}

void cInventoryPanel::ClearCursorItem() {
    if (owner && owner->cursorManager)
        owner->cursorManager->SetAttachedImage(nullptr);
    selectedItem.clear();
}

void cInventoryPanel::Clear() {
    std::lock_guard<plat::CriticalSection> lock(cSceneManager::Instance()->sceneLock);
    selectedItem.clear();
}
