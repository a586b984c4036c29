// The minigames' calls into the panel's hint part.
#include "sources/minigames/MinigameLinks.h"

#include "sources/framework/cLocationForm.h"
#include "sources/panels/cGamePanel.h"

// The profile keeps no hint charge yet: the hint part will own it.
void EmptyHintCharge() {
}

void ShowHintDoll(bool show) {
    if (!gamePanel)
        return;
    if (cGameObject* doll = gamePanel->node.FindByPath("panel_hint/doll"))
        doll->properties.active = show;
}
