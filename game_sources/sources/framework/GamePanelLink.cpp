// Until the panel, the location form and the game profile exist in this tree: none to reach.
#include "sources/framework/GamePanelLink.h"

cGameObject* PanelAsParent(cGamePanel*) {
    return nullptr;
}

void StartPanelEffect(cGamePanel*, const std::string&) {
}

void DropCursorItem() {
}

void ClearPanelTooltip() {
}

void PassClickOn() {
}

TutorialState CurrentTutorialState() {
    return {};
}
