// The minigames' links to the panel, the profile, the location and the dialogues. The services these reach are
// being built alongside; until each is there its steps do nothing, as they do for a minigame opened without a
// location.
#include "sources/minigames/MinigameLinks.h"

#include "sources/framework/GamePanelLink.h"
#include "sources/framework/cDialogManager.h"
#include "sources/minigames/cMinigame.h"
#include "sources/panels/cHintPanel.h"

namespace {

// The hint panel's skip button wins the running minigame; the panel library reaches it only through this hook.
void SkipCurrentMinigame() {
    if (cMinigame* minigame = cMinigame::GetCurrent()) {
        minigame->result = "win";
        minigame->PlayEndSequence();
    }
}

const bool skipHooked = (cHintPanel::skipMinigame = &SkipCurrentMinigame, true);

} // namespace

void EnterMinigamePanel(const std::string&) {
}

void LeaveMinigamePanel() {
}

void PlayPanelEndEffect() {
}

bool PanelEndEffectAllowsClose() {
    return true;
}

void ParkLocationForMinigame(cLocationForm*, cGameObject*) {
}

void UnparkLocationAfterMinigame(cLocationForm*) {
}

void ShowMinigameDialog(const std::string& locationName, const std::string& dialogName) {
    if (!dialogManager)
        return;
    if (dialogManager->dialogLength == 1)
        dialogManager->Clear();
    if (dialogManager->IsBusy())
        return;
    ClearPanelTooltip();
    dialogManager->ShowDialog(locationName, dialogName);
}

bool IsDialogBusy() {
    return dialogManager && dialogManager->IsBusy();
}

void AttachMeshToCursor(cGameObject*) {
}

void DetachMeshFromCursor() {
}
