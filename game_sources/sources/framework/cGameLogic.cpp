// The location's game logic: its runner and its event commands.
#include "sources/framework/cGameLogic.h"

#include "scene/core/cGameObject.h"
#include "sources/framework/cLocationForm.h"
#include "sources/panels/cGamePanel.h"
#include "sources/panels/cInventoryPanel.h"
#include "sources/scenario/cEvent.h"

cGameLogic::cGameLogic(cLocationForm* location) : location(location) {
    runner.location = location;
}

cGameLogic::~cGameLogic() = default;

void cGameLogic::FireEvent(const std::string& name) {
    for (cEvent* event : events)
        if (event->eventName == name)
            event->fired = true;
}

void cGameLogic::ResetEvent(const std::string& name) {
    for (cEvent* event : events)
        if (event->eventName == name)
            event->fired = false;
}

void cGameLogic::SelectItem(const std::string& name) {
    if (name.empty()) {
        if (hiddenForItem) {
            cColor colour = hiddenForItem->transform.localColour;
            colour.a = 1.0f;
            hiddenForItem->transform.SetLocalColour(colour);
            hiddenForItem = nullptr;
        }
        for (cLocationForm* form = location; form; form = form->parentLocation)
            if (form->logic)
                form->logic->selectedItem.clear();
        return;
    }
    // The cursor takes the item first: dropping the one held before shows its object again, and must not show
    // the one hidden here.
    if (gamePanel && gamePanel->inventoryPanel)
        gamePanel->inventoryPanel->SetCursorItem(name);
    if (cGameObject* object = location ? location->node.FindDescendant(name) : nullptr) {
        cColor colour = object->transform.localColour;
        colour.a = 0.0f;
        object->transform.SetLocalColour(colour);
        hiddenForItem = object;
    }
    selectedItem = name;
}
