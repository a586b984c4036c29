// The "addinventory" command.
#include "sources/scenario/cAddInventory.h"

#include "framework/XmlNode.h"
#include "framework/cLog.h"
#include "resource_man/cResourceHandle.h"
#include "scene/data/cSceneResource.h"
#include "sources/framework/LocationLookups.h"
#include "sources/framework/cAddInventoryForm.h"
#include "sources/framework/cGameLogic.h"
#include "sources/framework/cLocationForm.h"
#include "sources/framework/cSublocationList.h"
#include "sources/panels/cInventoryAdd.h"
#include "sources/panels/cInventoryPanel.h"
#include "sources/scenario/Scenario.h"
#include "sources/scenario/cHintContext.h"
#include "sources/scenario/cHintStep.h"

#include <cstdlib>

namespace {

// Looks the popup up among the location's sub-locations by kFormName. A form of that name that is
// not an add-inventory form counts as missing.
cAddInventoryForm* FindForm(cLocationForm* location) {
    return location ? dynamic_cast<cAddInventoryForm*>(location->sublocations->Find(cAddInventory::kFormName))
                    : nullptr;
}

} // namespace

void cAddInventory::Start() {
    // Cleared before anything else, so Update does not run Start again and OnAttach does not
    // refill the popup.
    startPending = false;
    if (!form) {
        FlyItems();
        return;
    }
    cLocationForm* location = BoundLocation();
    cAddInventoryForm* popup = FindForm(location);
    if (!popup) {
        // Without its popup the items still reach the inventory.
        KLOG(kLogError, "Location '%s' error. Object '%s' not found", location ? location->name.c_str() : "",
             kFormName);
        FlyItems();
        return;
    }
    // Shown before it is filled, with the same items Requests builds for the refill in OnAttach.
    location->sublocations->Show(kFormName);
    popup->SetItems(location, Requests());
}

// Unlike FlyItems, this keeps items with empty names. Each request carries the command's style.
std::vector<cInventoryAdd> cAddInventory::Requests() const {
    std::vector<cInventoryAdd> requests;
    for (const Item& item : items) {
        cInventoryAdd& request = requests.emplace_back(item.name, item.count);
        request.style = style;
    }
    return requests;
}

void cAddInventory::FlyItems() {
    cLocationForm* location = BoundLocation();
    for (const Item& item : items) {
        if (item.name.empty())
            continue;
        // The first object matching the source becomes the logic's clicked object, or null when
        // none matches, so an earlier click's object is not used. Items without a source leave the
        // clicked object as it was.
        if (!item.source.empty() && location) {
            std::vector<cGameObject*> found;
            FindObjectsByName(location, item.source, found);
            location->logic->clickedObject = found.empty() ? nullptr : found.front();
        }
        cInventoryAdd request(item.name, item.count);
        request.style = style;
        LogInventoryChange(item.name, item.count, "given", "addinventory");
        FlyItemToInventory(location, request);
    }
}

int32_t cAddInventory::Update() {
    // Start runs on the first Update rather than when the command is entered.
    if (startPending)
        Start();
    if (!form)
        return 1;
    return IsIdle() ? 1 : 0;
}

void cAddInventory::LoadItem(const XmlNode& element) {
    const std::string name = GetXmlAttribute(&element, "name", std::string());
    std::vector<std::string> parts;
    // The bound includes name.size(), so the piece after the last '=' is read. Empty pieces are
    // dropped: "style==gold" still gives two parts.
    for (size_t begin = 0; begin <= name.size();) {
        size_t end = name.find('=', begin);
        if (end == std::string::npos)
            end = name.size();
        if (end > begin)
            parts.push_back(name.substr(begin, end - begin));
        begin = end + 1;
    }
    // "style=gold" sets the style. Any other two-part name, such as "a=b", is ignored rather than
    // becoming an item.
    if (parts.size() == 2) {
        if (parts[0] == "style")
            style = parts[1];
        return;
    }
    if (name == "form") {
        form = true;
        return;
    }
    Item& item = items.emplace_back();
    const size_t hash = name.find('#');
    item.name = name.substr(0, hash);
    // "key#3" gives item "key" with count 3, and "key" gives count 1. A count that is not a
    // number, as in "key#" or "key#x", gives 0 through atoi.
    item.count = hash == std::string::npos ? 1 : std::atoi(name.c_str() + hash + 1);
    item.source = GetXmlAttribute(&element, "arg", std::string());
}

void cAddInventory::OnAttach() {
    cLocationForm* location = BoundLocation();
    if (!form || !location)
        return;
    // The popup is built once per location, from the "ispy_complete" scene, and registered. Later
    // attaches find it and skip this.
    if (!location->sublocations->Find(kFormName)) {
        cResourceHandle scene;
        scene.AssignScene("ispy_complete");
        const cSceneNode* root = scene ? scene.GetAs<cSceneResource>()->GetRoot() : nullptr;
        if (!root) {
            KLOG(kLogError, "Location '%s' error. Object '%s' not found", location->name.c_str(), "ispy_complete");
            return;
        }
        auto* popup = new cAddInventoryForm(kFormName, location);
        popup->LoadFromNode(*root);
        scene.Release();
        cSublocationList::Register(popup);
    }
    // Only a command that is processing but whose Start has not yet run goes on to refill the
    // popup.
    if (!processing || !startPending)
        return;
    // Restored while the popup was up: show the same items again.
    if (cAddInventoryForm* popup = FindForm(location)) {
        location->sublocations->Show(kFormName);
        popup->SetItems(location, Requests());
        // Cleared so that the first Update does not call Start and show the popup a second time.
        startPending = false;
    }
}

bool cAddInventory::IsIdle() {
    if (!form)
        return cCommand::IsIdle();
    cLocationForm* location = BoundLocation();
    // Idle once the location is gone or the popup is no longer modal, which lets Update return 1.
    return !location || !location->sublocations->IsFormModal(kFormName);
}

const char* cAddInventory::GetTag() const {
    return "addinventory";
}

void cAddInventory::CollectHintSteps(cHintStep& parentStep) {
    // Kind 6 when the hint context names no required item, otherwise 0.
    cHintStep& step = parentStep.subSteps.emplace_back(hintContext.itemName.empty() ? 6 : 0, hintContext.targetName,
                                                       hintContext.position, hintContext.itemName);
    cCommand::CollectHintSteps(step);
}
