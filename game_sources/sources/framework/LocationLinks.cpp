// The profile's parts the locations use; until the panel is complete in this tree, no panel to reach.
#include "sources/framework/LocationLinks.h"

#include "sources/framework/cGameProfile.h"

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
    return currentGameProfile ? currentGameProfile->morphingFound : 0;
}

cGameCursorManager* GameCursorManager() {
    return nullptr;
}

std::string* ProfileVariable(const std::string& name) {
    return currentGameProfile ? &currentGameProfile->GetVariable(name) : nullptr;
}

std::vector<std::string>* PersistentSounds() {
    return currentGameProfile ? &currentGameProfile->persistentSounds : nullptr;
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
    return currentGameProfile && currentGameProfile->noHelp;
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
