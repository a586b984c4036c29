// The panel's and the profile's parts the locations use.
#include "sources/framework/LocationLinks.h"

#include "sources/framework/cGameProfile.h"
#include "sources/minigames/cMinigame.h"
#include "sources/panels/cDiary.h"
#include "sources/panels/cEffectList.h"
#include "sources/panels/cGamePanel.h"
#include "sources/panels/cInventoryPanel.h"
#include "sources/panels/cIspyPanel.h"

namespace {

// The panel's inventory strip, or null when there is no panel or the panel holds no strip; every
// caller below checks for null before using it.
cInventoryPanel* Strip() {
    return gamePanel ? gamePanel->inventoryPanel.get() : nullptr;
}

// A null object counts as not shown, so a missing "panel_hint/doll" or a panel without an options
// window reads as hidden rather than failing.
bool IsShownObject(const cGameObject* object) {
    return object && object->IsActive();
}

} // namespace

void KeepGamePanelIn() {
    if (gamePanel)
        gamePanel->ShowPanel(true);
}

bool IsGamePanelWindowOpen() {
    return gamePanel && gamePanel->IsWindowOpen();
}

bool IsMouseOverGamePanel() {
    // A panel that is not on screen (hidden by the location) takes no mouse from it.
    return gamePanel && gamePanel->IsActive() && IsMouseOverTree(gamePanel);
}

void AddToInventory(const cInventoryAdd& request) {
    if (cInventoryPanel* strip = Strip())
        strip->AddItem(request);
}

// Without a profile the count is 0, the same as a player who has found nothing.
int FoundMorphingObjects() {
    return currentGameProfile ? currentGameProfile->morphingFound : 0;
}

cGameCursorManager* GameCursorManager() {
    return gamePanel ? gamePanel->cursorManager : nullptr;
}

// The pointer refers to storage in the profile current at the call, so a caller must not keep it
// across a change of profile.
std::string* ProfileVariable(const std::string& name) {
    return currentGameProfile ? &currentGameProfile->GetVariable(name) : nullptr;
}

std::vector<std::string>* PersistentSounds() {
    return currentGameProfile ? &currentGameProfile->persistentSounds : nullptr;
}

void IspyHandleInput(cGameObject* candidate) {
    if (gamePanel && gamePanel->ispyPanel)
        gamePanel->ispyPanel->HandleInput(candidate);
}

bool IspyFoundItemThisFrame() {
    return gamePanel && gamePanel->ispyPanel && gamePanel->ispyPanel->foundThisFrame;
}

bool IspyHasOpenScene() {
    return gamePanel && gamePanel->ispyPanel && gamePanel->ispyPanel->HasOpenScene();
}

// Like IsMouseOverGamePanel, a panel that is not active catches no pick, even when the pick ray
// lies over where its strip would be.
bool IsPickOverInventoryStrip() {
    return gamePanel && gamePanel->IsActive() && IsMouseOverTree(gamePanel->inventoryPage);
}

// Returns a copy. The result is empty both without a strip and with nothing held, and callers
// cannot tell these two cases apart.
std::string HeldInventoryItem() {
    cInventoryPanel* strip = Strip();
    return strip ? strip->selectedItem : std::string();
}

void SelectInventoryItem(const std::string& itemName) {
    if (cInventoryPanel* strip = Strip())
        strip->SetCursorItem(itemName);
}

// Only these three states count as open, so a diary that exists but sits in any other state, such
// as kIdle or kClosed, reads as closed.
bool IsDiaryOpen() {
    const cDiary* diary = cDiary::instance;
    return diary && (diary->state == cGameForm::kAppear || diary->state == cGameForm::kWorking ||
                     diary->state == cGameForm::kDisappear);
}

bool IsMinigameRunning() {
    return cMinigame::GetCurrent() != nullptr;
}

bool IsHelpRefused() {
    return currentGameProfile && currentGameProfile->noHelp;
}

bool IsHintDollShown() {
    return gamePanel && IsShownObject(gamePanel->node.FindByPath("panel_hint/doll"));
}

bool IsPanelOptionsWindowShown() {
    return gamePanel && IsShownObject(gamePanel->optionsWindow);
}

// Busy when any of three sources is busy. A panel with no effect list or no strip takes that
// source as idle, so only the sources present can make it busy.
bool IsGamePanelBusy() {
    if (!gamePanel)
        return false;
    const bool effects = gamePanel->effectList && !gamePanel->effectList->records.empty();
    const bool strip = gamePanel->inventoryPanel && gamePanel->inventoryPanel->IsAnimating();
    return !gamePanel->timedTracks.empty() || effects || strip;
}
