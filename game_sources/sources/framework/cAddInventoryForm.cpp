// The item-received form: its slots, its cursor over the close button and the items' flight when it goes.
#include "sources/framework/cAddInventoryForm.h"

#include "framework/cMemberDelegate.h"
#include "resource_man/cResourceHandle.h"
#include "scene/controls/cMouseCursor.h"
#include "sound/cSoundPlayer.h"
#include "sources/framework/LocationLookups.h"
#include "sources/framework/cDialogManager.h"
#include "sources/framework/cGameLogic.h"
#include "sources/framework/cLocationForm.h"
#include "sources/framework/cPopupForm.h"
#include "sources/panels/cInventoryAdd.h"

namespace {

// The slot paths for one, two and three items.
const std::vector<std::vector<const char*>> kSlotPaths = {
    {"form/item2"}, {"form/item21", "form/item22"}, {"form/item1", "form/item2", "form/item3"}};

// Empty strings clear a slot's model and text.
void SetSlot(cGameObject* slot, const std::string& model, const std::string& textId) {
    slot->properties.SetProperty("model", model);
    if (cGameObject* text = slot->node.FindChild("text"))
        text->properties.SetProperty("text_id", textId);
}

} // namespace

cAddInventoryForm::cAddInventoryForm(const std::string& name, cGameObject* parent) : cGameForm(name, parent) {
}

cAddInventoryForm::~cAddInventoryForm() = default;

// Without a "form/close" object there is no click handler, and Show leaves the form non-modal.
void cAddInventoryForm::OnLoaded() {
    cGameForm::OnLoaded();
    closeButton = node.FindByPath("form/close");
    if (closeButton)
        closeButton->SetEventHandler("on_click", MakeDelegate(this, &cAddInventoryForm::OnCloseClicked));
}

void cAddInventoryForm::OnCloseClicked(cGameObject*) {
    Hide();
}

// The previous slots are emptied before the new items are laid out. Two items use item21 and
// item22. More than three items, or none, leave no slots, yet the items are still kept and will
// fly in FlyItems from no slot.
void cAddInventoryForm::SetItems(cLocationForm* from, const std::vector<Item>& list) {
    location = from;
    items = list;
    for (cGameObject* slot : slots)
        if (slot)
            SetSlot(slot, std::string(), std::string());
    slots.clear();
    if (items.empty() || items.size() > kSlotPaths.size())
        return;
    // Slot i shows item i; a slot missing from the scene stays an empty place, so the items after it keep theirs.
    for (const char* path : kSlotPaths[items.size() - 1])
        slots.push_back(node.FindByPath(path));
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i])
            SetSlot(slots[i], "inventory." + items[i].itemName, "inventory\\" + items[i].itemName);
}

// Open dialogue windows are hidden and the sound plays once before the form appears.
void cAddInventoryForm::Show() {
    if (dialogManager)
        dialogManager->HideWindows();
    cResourceHandle sound;
    sound.AssignSound("i_spy_complete");
    if (sound)
        cSoundPlayer::Instance()->PlaySound(sound, false, 0.0f);
    cGameForm::Show();
    SetModal(closeButton != nullptr);
}

bool cAddInventoryForm::OnInput() {
    const bool overClose = closeButton && closeButton->HitTestPickRay();
    cMouseCursor::Instance()->SetCursor(overClose ? "hand" : "cursor");
    return cGameForm::OnInput();
}

// Runs every frame so the in-game panel stays shown while this form is up.
int cAddInventoryForm::Update(float dt) {
    KeepPanelShownFor(this);
    return cGameForm::Update(dt);
}

// The entering flag is read before the base class changes state, so FlyItems runs once per entry
// into kDisappear and not again on a repeated request for the same state.
void cAddInventoryForm::SelectState(int32_t newState) {
    const bool entering = newState != state;
    cGameForm::SelectState(newState);
    if (newState == kIdle || newState == kDisappear || newState == kClosed)
        SetModal(false);
    if (entering && newState == kDisappear)
        FlyItems();
}

// Each slot is made the location's clicked object, so FlyItemToInventory starts that item's flight
// from the slot's centre; a null slot gives a start-less fly-in. Clearing the items and the
// location afterwards means a later disappearance flies nothing.
void cAddInventoryForm::FlyItems() {
    for (size_t i = 0; i < items.size(); ++i) {
        cGameObject* slot = i < slots.size() ? slots[i] : nullptr;
        // Without a slot the item starts where a fly-in without a clicked object starts; without a location too.
        if (location && location->logic)
            location->logic->clickedObject = slot;
        cInventoryAdd request = items[i];
        request.noPause = true;
        LogInventoryChange(request.itemName, request.count, "given", "the reward");
        FlyItemToInventory(location, request);
        if (slot)
            slot->properties.SetProperty("model", std::string());
    }
    items.clear();
    location = nullptr;
}
