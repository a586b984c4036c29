// Until the panel exists in this tree: no panel to reach.
#include "sources/framework/GamePanelLink.h"

cGameObject* PanelAsParent(cGamePanel*) {
    return nullptr;
}

void StartPanelEffect(cGamePanel*, const std::string&) {
}

void DropCursorItem() {
}
