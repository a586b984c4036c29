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
    ClearPanelTooltip();
}

int32_t cDialog::Update() {
    if (dialogManager && dialogManager->currentDialog == dialogName)
        return 0;
    return 1;
}

void cDialog::LoadItem(const XmlNode& element) {
    dialogName = GetXmlAttribute(&element, "name", std::string());
}

const char* cDialog::GetTag() const {
    return "dialog";
}
