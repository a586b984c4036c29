// What the minigames ask of the panel's hint part, which has no home for it yet.
#pragma once

// The current profile's hint charge emptied; nothing without a profile.
void EmptyHintCharge();
// The hint doll of the panel's hint part ("panel_hint/doll") shown or hidden; nothing without a panel.
void ShowHintDoll(bool show);
