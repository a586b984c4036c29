// The location's game logic: its runner and its event commands.
#include "sources/framework/cGameLogic.h"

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
    if (gamePanel)
        gamePanel->inventoryPanel->selectedItem = name;
}

void cGameLogic::AddRandomAnimation(const std::string& name, float weight) {
    randomAnimations.emplace_back(name, weight);
    randomTotalWeight += weight;
}
