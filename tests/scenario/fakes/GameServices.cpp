// Recording stand-ins of the inventory, the location change, the registered popups and the screen fade.
#include "fakes/GameServices.h"

#include "bench/ScenarioBench.h"

#include "sources/framework/cAddInventoryForm.h"
#include "sources/framework/cGameLogic.h"
#include "sources/framework/cLocationForm.h"
#include "sources/framework/cScreenFade.h"
#include "sources/framework/cSublocationList.h"
#include "sources/panels/cInventoryPanel.h"
#include "sources/panels/cInventorySlot.h"

#include <algorithm>

namespace fakes {

// One record for the whole test program, made on first use.
GameServices& Services() {
    static GameServices services;
    return services;
}

} // namespace fakes

using fakes::Services;

// Unknown names are ignored, and the count never falls below zero: holding 3 and dropping 5 leaves
// 0.
void cInventoryPanel::DropItem(const std::string& name, int32_t count) {
    auto found = scenariotest::FakeInventory().find(name);
    if (found != scenariotest::FakeInventory().end())
        found->second = std::max(0, found->second - count);
}

// Each call replaces the list from the last one.
void cInventoryPanel::Combine(const std::vector<std::string>& names) {
    Services().combined = names;
}

cInventorySlot* cInventoryPanel::FindSlot(const std::string&) {
    return nullptr;
}

// A missing item starts from zero, so flying 2 of a new item leaves 2.
void FlyItemToInventory(cLocationForm*, const cInventoryAdd& request) {
    Services().flown.push_back(request);
    scenariotest::FakeInventory()[request.itemName] += request.count;
}

// With no location only the request is recorded. Each call overwrites the pending name and
// argument.
void SetPendingLocation(cLocationForm* location, const std::string& next, const std::string& argument) {
    if (location)
        location->logic->runner.interrupt = true;
    Services().pendingLocation = next;
    Services().pendingArgument = argument;
    ++Services().locationRequests;
}

void cScreenFade::StartExit() {
    ++Services().exits;
}

cGameForm* cSublocationList::Find(const std::string& name) {
    auto found = Services().forms.find(name);
    return found == Services().forms.end() ? nullptr : found->second;
}

// Every name is recorded, even unknown ones. Only registered forms become modal, and nothing here
// makes them stop being modal.
cGameForm* cSublocationList::Show(const std::string& name) {
    Services().shown.push_back(name);
    cGameForm* form = Find(name);
    if (form)
        Services().modal.insert(name);
    return form;
}

bool cSublocationList::IsFormModal(const std::string& name) {
    return Services().modal.count(name) != 0;
}

cAddInventoryForm::cAddInventoryForm(const std::string& name, cLocationForm* parent) : cLocationForm(name, parent) {
}

// Each call adds its whole list as one entry.
void cAddInventoryForm::SetItems(cLocationForm*, const std::vector<cInventoryAdd>& items) {
    Services().popupItems.push_back(items);
}
