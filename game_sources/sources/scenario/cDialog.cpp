// The "dialog" command.
#include "sources/scenario/cDialog.h"

#include "framework/XmlNode.h"
#include "sources/framework/GamePanelLink.h"
#include "sources/framework/cDialogManager.h"
#include "sources/framework/cLocationForm.h"
#include "sources/scenario/Scenario.h"

void cDialog::Start() {
    if (!dialogManager)
        return;
    // A one-line dialog gives way to the next one; a longer one keeps the manager busy and this shows nothing.
    if (!dialogManager->currentDialog.empty() && dialogManager->dialogLength == 1)
        dialogManager->Clear();
    if (!dialogManager->IsBusy()) {
        ClearPanelTooltip();
        cLocationForm* location = scope ? scope->location : nullptr;
        dialogManager->ShowDialog(location ? location->name : std::string(), dialogName);
    }
    shown = true;
    ClearPanelTooltip();
}

int32_t cDialog::Update() {
    // Waiting with no dialogue shown by this run: the wait was restored (a game continued after a quit in the middle
    // of the dialogue, or the scenario bound again) and the dialogue went with the run that showed it. Shown anew from
    // its start, or the player would never read the rest of it.
    if (processing && !shown)
        Start();
    if (dialogManager && dialogManager->currentDialog == dialogName)
        return 0;
    return 1;
}

void cDialog::OnDetach() {
    shown = false;
}

void cDialog::LoadItem(const XmlNode& element) {
    dialogName = GetXmlAttribute(&element, "name", std::string());
}

const char* cDialog::GetTag() const {
    return "dialog";
}
