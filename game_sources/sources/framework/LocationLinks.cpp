// Until the panel and the game profile exist in this tree: no panel to reach and nothing found.
#include "sources/framework/LocationLinks.h"

void KeepGamePanelIn() {
}

bool IsGamePanelWindowOpen() {
    return false;
}

bool IsMouseOverGamePanel() {
    return false;
}

void AddToInventory(const cInventoryAdd&) {
}

int FoundMorphingObjects() {
    return 0;
}

cGameCursorManager* GameCursorManager() {
    return nullptr;
}

std::string* ProfileVariable(const std::string&) {
    return nullptr;
}

std::vector<std::string>* PersistentSounds() {
    return nullptr;
}

void IspyHandleInput(cGameObject*) {
}

bool IspyFoundItemThisFrame() {
    return false;
}

bool IspyHasOpenScene() {
    return false;
}

bool InventorySlotTookPress() {
    return false;
}

bool IsPickOverInventoryStrip() {
    return false;
}

std::string HeldInventoryItem() {
    return std::string();
}

void SelectInventoryItem(const std::string&) {
}

bool IsDiaryOpen() {
    return false;
}

bool IsMinigameRunning() {
    return false;
}

bool IsHelpRefused() {
    return false;
}

bool IsHintDollShown() {
    return false;
}

bool IsPanelOptionsWindowShown() {
    return false;
}

bool IsGamePanelBusy() {
    return false;
}
