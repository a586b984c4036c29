// The minigames' calls into the panel's hint part.
#include "sources/minigames/MinigameLinks.h"

#include "sources/framework/cLocationForm.h"
#include "sources/minigames/cMinigame.h"
#include "sources/panels/cGamePanel.h"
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

// The profile keeps no hint charge yet: the hint part will own it.
void EmptyHintCharge() {
}

void ShowHintDoll(bool show) {
    if (!gamePanel)
        return;
    if (cGameObject* doll = gamePanel->node.FindByPath("panel_hint/doll"))
        doll->properties.active = show;
}
