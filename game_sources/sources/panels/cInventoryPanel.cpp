// The inventory strip: slots taken from and handed back to the animator, scrolling by the panel's clips, the
// cursor item, tooltips, flights in and combining.
#include "sources/panels/cInventoryPanel.h"

#include "framework/cInputManager.h"
#include "framework/cLog.h"
#include "framework/cMemberDelegate.h"
#include "graphics/mesh/cDeviceMeshInstance.h"
#include "particles/cParticleEmitter.h"
#include "resource_man/cTextManager.h"
#include "scene/core/GameObjectUtils.h"
#include "scene/core/cSceneManager.h"
#include "sound/cSoundPlayer.h"
#include "sources/framework/cDialogManager.h"
#include "sources/framework/cEffectsDesc.h"
#include "sources/framework/cGameCursorManager.h"
#include "sources/framework/cGameLogic.h"
#include "sources/framework/cGameProfile.h"
#include "sources/framework/cLocationForm.h"
#include "sources/framework/cScreenFade.h"
#include "sources/panels/cGamePanel.h"
#include "sources/panels/cHintPanel.h"
#include "sources/panels/cInventoryAdd.h"
#include "sources/panels/cInventorySlot.h"
#include "sources/panels/cSlotFlyLayer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {

// The item name and count of a spec "name#count" (1 without "#").
std::pair<std::string, int32_t> SplitSpec(const std::string& spec) {
    // "apple#3" gives {"apple", 3} and "apple" gives {"apple", 1}; a text after "#" that std::atoi
    // cannot read, as in "apple#", gives a count of 0.
    const size_t hash = spec.find('#');
    if (hash == std::string::npos)
        return {spec, 1};
    return {spec.substr(0, hash), int32_t(std::atoi(spec.c_str() + hash + 1))};
}

// Without a current profile nothing is counted. The "before" name is passed through unchanged;
// Combine uses it to say where the result goes.
void AddProfileCount(const std::string& item, int32_t delta, const std::string& before = std::string()) {
    if (cGameProfile* profile = currentGameProfile)
        profile->AddItemCount(item, delta, before);
}

// The player's entry for the item; null when none is held or there is no game.
const cGameProfile::Item* FindProfileItem(const std::string& item) {
    // The pointer points into profile->items, so read it before anything can add to that vector.
    // The first entry with the name wins.
    if (const cGameProfile* profile = currentGameProfile)
        for (const cGameProfile::Item& entry : profile->items)
            if (entry.name == item)
                return &entry;
    return nullptr;
}

// The location restores the scene object it hid for the item that was on the cursor.
void ReleaseLocationSelection() {
    if (currentLocationForm && currentLocationForm->logic)
        currentLocationForm->logic->SelectItem("");
}

// Without a screen fade instance the logic counts as running.
bool LogicFrozen() {
    return cScreenFade::Exists() && cScreenFade::Instance()->IsLogicFrozen();
}

} // namespace

cInventoryPanel::cInventoryPanel(cGamePanel* owner) : owner(owner) {
    cObjectNode& panel = owner->node;
    // The strip cannot work without these: a scene that lacks one ends the program, naming it.
    auto require = [&](const char* path) {
        cGameObject* object = panel.FindByPath(path);
        if (!object)
            KLOG(kLogFatal, "Game panel object '%s' not found\n", path);
        return object;
    };
    // The static centre is shared with the fly layers; the destructor clears it only while it
    // still points at this panel's object.
    cSlotFlyLayer::stripCentre = require("inv_panel/cut_frame/center");
    clipFrame = require("inv_panel/cut_frame");
    leftArrow = require("inv_panel/left");
    rightArrow = require("inv_panel/right");
    if (leftArrow)
        leftArrow->SetEventHandler("on_click", MakeDelegate(this, &cInventoryPanel::ScrollLeft));
    if (rightArrow)
        rightArrow->SetEventHandler("on_click", MakeDelegate(this, &cInventoryPanel::ScrollRight));

    // Only children whose names carry the "inventory_" prefix are collected.
    std::vector<cGameObject*> numbered;
    if (cGameObject* parent = require("inv_panel/cut_frame/slots_parent"))
        parent->node.CollectNumberedChildren(numbered, "inventory_", 0);
    // The strip treats every slot as an inventory slot: one of another type is left out.
    std::vector<cGameObject*> objects;
    for (cGameObject* object : numbered) {
        if (dynamic_cast<cInventorySlot*>(object))
            objects.push_back(object);
        else
            KLOG(kLogError, "gamepanel: \"%s\" is not of type \"inventory\"; the strip leaves it out",
                 object->name.c_str());
    }
    // The callbacks are wired before Clear, which empties the animator. At this point slotObjects
    // is still empty, so Clear's loop over it does nothing here.
    animator.SetSlots(objects);
    animator.reindexCallback = MakeDelegate(this, &cInventoryPanel::OnReindex);
    animator.countChangedCallback = MakeDelegate(this, &cInventoryPanel::RefreshInView);
    animator.allArrivedCallback = MakeDelegate(this, &cInventoryPanel::OnCombineArrived);
    animator.freedCallback = MakeDelegate(this, &cInventoryPanel::OnSlotFreed);
    Clear();

    // Each slot needs the frame so that its own input only reacts to a mouse inside the strip. The
    // event names match those the slot looks up in its constructor.
    for (cGameObject* object : objects) {
        auto* slot = static_cast<cInventorySlot*>(object);
        slotObjects.push_back(slot);
        slot->clipFrame = clipFrame;
        slot->SetEventHandler("click", MakeDelegate(this, &cInventoryPanel::OnSlotClick));
        slot->SetEventHandler("select", MakeDelegate(this, &cInventoryPanel::OnSlotSelect));
        slot->SetEventHandler("drop", MakeDelegate(this, &cInventoryPanel::OnSlotDrop));
        slot->SetEventHandler("check_visible", MakeDelegate(this, &cInventoryPanel::OnCheckVisible));
    }

    // The effect is a hidden child of the owner. If the "item_combine_sfx" scene is missing, it
    // stays an empty object. Update hides it again once neither of its "combine" animations plays.
    combineEffect = new cGameObject("combine", owner);
    cResourceHandle effectScene;
    effectScene.AssignScene("item_combine_sfx");
    if (effectScene)
        LoadFromSceneRoot(combineEffect, effectScene);
    combineEffect->properties.active = false;
    combineSound.AssignSound("combine");
    clearCursorPending = false;
}

cInventoryPanel::~cInventoryPanel() {
    // A newer panel may have set the static since this one was built, so only this panel's own
    // centre object is cleared.
    if (cSlotFlyLayer::stripCentre && owner &&
        cSlotFlyLayer::stripCentre == owner->node.FindByPath("inv_panel/cut_frame/center"))
        cSlotFlyLayer::stripCentre = nullptr;
}

bool cInventoryPanel::IsShown(const cInventorySlot* slot) const {
    return std::find(shownSlots.begin(), shownSlots.end(), slot) != shownSlots.end();
}

void cInventoryPanel::EraseShown(const cInventorySlot* slot) {
    // Removes every occurrence, not just the first.
    std::erase(shownSlots, slot);
}

cInventorySlot* cInventoryPanel::FindSlot(const std::string& item) const {
    for (cInventorySlot* slot : shownSlots)
        if (slot->item == item)
            return slot;
    return nullptr;
}

void cInventoryPanel::UpdateArrows() {
    // n is the count of shown slots from firstShown onward. With 9 slots and firstShown 2, n is 7,
    // so both arrows are on. If removals leave 8 slots with firstShown 3, n is 5, which is below
    // 6, so the strip steps back one slot.
    const int32_t n = int32_t(shownSlots.size()) - firstShown;
    if (leftArrow)
        leftArrow->properties.SetEnabled(n > kVisibleSlots);
    if (rightArrow)
        rightArrow->properties.SetEnabled(firstShown > 0);
    if (firstShown != 0 && n < kVisibleSlots)
        ScrollRight();
}

void cInventoryPanel::ScrollLeft(cGameObject*) {
    // A scroll is ignored while scrolling is locked or while the previous scroll clip still plays.
    // The arrows' enabled states are what keep firstShown in range.
    if (scrollLocked || (!scrollClip.empty() && owner->animation.IsPlaying(scrollClip)))
        return;
    ++firstShown;
    scrolling = true;
    // The clip is named after the new first slot: going from 0 to 1 plays "left1".
    scrollClip = "left" + std::to_string(firstShown);
    lastScrollLeft = true;
    scrollPending = true;
    owner->animation.Play(scrollClip);
    UpdateArrows();
}

void cInventoryPanel::ScrollRight(cGameObject*) {
    if (scrollLocked || (!scrollClip.empty() && owner->animation.IsPlaying(scrollClip)))
        return;
    scrolling = true;
    // The clip is named before the decrement: going from 1 to 0 plays "right1". So "rightK" undoes
    // "leftK".
    scrollClip = "right" + std::to_string(firstShown);
    --firstShown;
    lastScrollLeft = false;
    scrollPending = true;
    owner->animation.Play(scrollClip);
    UpdateArrows();
}

bool cInventoryPanel::OnInput() {
    // DropItem and Combine defer the cursor clear to this point. Because it runs before
    // justSelected is reset, a slot clicked in the previous frame keeps its cursor item and the
    // request is dropped.
    if (clearCursorPending) {
        ClearCursorItem();
        clearCursorPending = false;
    }
    justSelected = false;
    underMouse = false;
    // While the panel's "up" or "down" clip plays, the strip is moving, so the arrows stay off and
    // the in-view flags are refreshed every frame. Once neither clip plays, the arrows are worked
    // out again and the flag clears.
    if (scrollPending) {
        if (owner->animation.IsPlaying("up") || owner->animation.IsPlaying("down")) {
            if (leftArrow)
                leftArrow->properties.SetEnabled(false);
            if (rightArrow)
                rightArrow->properties.SetEnabled(false);
            RefreshInView();
        } else {
            RefreshInView();
            UpdateArrows();
            scrollPending = false;
        }
    }
    // Pointing at an enabled arrow scrolls. The guard in ScrollLeft and ScrollRight drops repeats
    // while the scroll clip plays.
    if (leftArrow && leftArrow->IsEnabled() && leftArrow->HitTestPickRay())
        ScrollLeft();
    if (rightArrow && rightArrow->IsEnabled() && rightArrow->HitTestPickRay())
        ScrollRight();
    return false;
}

void cInventoryPanel::Update(float dt) {
    // RevealStep runs before the animator, so a scroll it starts is seen by the IsPlaying check on
    // the next line.
    RevealStep();
    scrolling = !scrollClip.empty() && owner->animation.IsPlaying(scrollClip);
    if (combineEffect->IsActive() && !combineEffect->modelAnimation.IsPlaying("combine") &&
        !combineEffect->animation.IsPlaying("combine"))
        combineEffect->properties.active = false;
    animator.Update(dt);
}

void cInventoryPanel::RevealStep() {
    // Takes at most one scroll step per frame toward the requested item. The request stays open
    // while no shown slot holds the item, and clears once the slot is in view. For example, an
    // item at index 8 with firstShown 0 scrolls left until its slot overlaps the frame.
    if (revealRequest.empty())
        return;
    const auto found = std::find_if(shownSlots.begin(), shownSlots.end(),
                                    [&](const cInventorySlot* slot) { return slot->item == revealRequest; });
    if (found == shownSlots.end())
        return;
    if (TestInView(*found)) {
        revealRequest.clear();
        return;
    }
    if (int32_t(found - shownSlots.begin()) < firstShown)
        ScrollRight();
    else
        ScrollLeft();
}

bool cInventoryPanel::TestInView(cGameObject* object) {
    // The object must be an inventory slot. Without a frame the result is false and the slot's
    // inView flag is left as it was.
    auto* slot = static_cast<cInventorySlot*>(object);
    if (!clipFrame || !slot)
        return false;
    if (clipFrame->transform.boundsDirty)
        clipFrame->transform.UpdateWorldBounds();
    if (slot->transform.boundsDirty)
        slot->transform.UpdateWorldBounds();
    const cBoundingBox& frame = clipFrame->transform.worldBox;
    const cBoundingBox& box = slot->transform.worldBox;
    // This is an overlap test on the x and y world boxes, so a slot that only touches the frame's
    // edge counts as in view. Combine reads the stored flag.
    slot->inView =
        box.max.x >= frame.min.x && box.min.x <= frame.max.x && box.max.y >= frame.min.y && box.min.y <= frame.max.y;
    return slot->inView;
}

void cInventoryPanel::RefreshInView(void*) {
    for (cInventorySlot* slot : shownSlots)
        TestInView(slot);
}

void cInventoryPanel::AddItem(const cInventoryAdd& request) {
    // The profile is counted first, even when the strip cannot show the item. A full animator
    // returns no slot, and the item then lives in the profile only.
    AddProfileCount(request.itemName, request.count);
    if (cInventorySlot* slot = FindSlot(request.itemName)) {
        slot->ApplyAdd(request);
    } else if (request.count > 0) {
        // A count of 0 or less for an item no slot shows stays in the profile only: no empty slot appears.
        if (auto* slot = static_cast<cInventorySlot*>(animator.AddSlot(""))) {
            shownSlots.push_back(slot);
            cSceneManager::Instance()->RefreshObject(slot);
            TestInView(slot);
            slot->SetItem(request.itemName);
            slot->ApplyAdd(request);
        }
    }
    // The sparks where the item starts; the panel steps, draws and frees them.
    if (request.hasStart && owner->effectsDesc) {
        const cMatrix& start = request.startMatrix;
        owner->AddFlyEffect(owner->effectsDesc->Spawn("fly_effect", start.m[3][0], start.m[3][1], start.m[3][2]));
    }
    // Skipped when a slot was clicked during this frame.
    ClearCursorItem();
    UpdateArrows();
}

void cInventoryPanel::DropItem(const std::string& name, int32_t count) {
    // The profile drops even when no slot shows the item. If the count runs out, the slot fires
    // "drop", which reaches OnSlotDrop.
    AddProfileCount(name, -count);
    cInventorySlot* slot = FindSlot(name);
    if (!slot)
        return;
    cInventoryAdd request(name, -count);
    slot->ApplyAdd(request);
    clearCursorPending = true;
}

void cInventoryPanel::OnSlotDrop(cGameObject* object) {
    // Slots that are already gone from the strip only get their arrows updated.
    auto* slot = static_cast<cInventorySlot*>(object);
    if (IsShown(slot)) {
        ClearCursorItem();
        animator.RemoveSlot(slot, "");
        EraseShown(slot);
    }
    UpdateArrows();
}

void cInventoryPanel::OnSlotFreed(cGameObject* object) {
    // The animator gives the slot back; its item, image and flights are reset so it can be reused.
    auto found = std::find(slotObjects.begin(), slotObjects.end(), object);
    if (found != slotObjects.end()) {
        (*found)->SetItem("");
        (*found)->ClearImage();
        EraseShown(*found);
    }
    ClearCursorItem();
    UpdateArrows();
}

void cInventoryPanel::Combine(const std::vector<std::pair<std::string, std::string>>& parameters) {
    if (parameters.empty())
        return;
    // The first value is the result. The first loop below also matches it against slots, while the
    // unshown pass skips it.
    combineResult = parameters.front().second;
    combineTarget = nullptr;
    // The target is the leftmost matched slot that is in view. For example, parts at x 200 and
    // 350, both in view, make the slot at 200 the target. A slot at 1024 or further right is never
    // chosen by position.
    float bestX = 1024.0f;
    std::vector<cInventorySlot*> matched;
    for (cInventorySlot* slot : shownSlots) {
        const auto pair =
            std::find_if(parameters.begin(), parameters.end(), [&](const auto& p) { return p.second == slot->item; });
        if (pair == parameters.end())
            continue;
        // The slot's whole count leaves the profile, not just one unit.
        AddProfileCount(pair->second, -slot->count);
        matched.push_back(slot);
        const float x = slot->transform.worldMatrix.m[3][0];
        if (slot->inView && x < bestX) {
            combineTarget = slot;
            bestX = x;
        }
    }
    // Parts the player holds that no shown slot holds (a full strip counts them in the profile only) are used up
    // too: the combine is progress, whatever the strip shows at that moment.
    bool unshownPart = false;
    for (auto pair = parameters.begin() + 1; pair != parameters.end(); ++pair) {
        if (pair->second.empty() || FindSlot(pair->second))
            continue;
        const cGameProfile::Item* entry = FindProfileItem(pair->second);
        const int32_t held = entry ? entry->count : 0;
        if (held <= 0)
            continue;
        AddProfileCount(pair->second, -held);
        unshownPart = true;
    }
    // In this case AddItem counts the result into the profile itself, so there is no second
    // AddProfileCount.
    if (matched.empty()) {
        if (!unshownPart)
            return;
        // Nothing to animate: the result simply appears in the strip.
        if (!combineResult.empty()) {
            const auto [item, count] = SplitSpec(combineResult);
            AddItem(cInventoryAdd(item, count));
        }
        clearCursorPending = true;
        return;
    }
    if (!combineTarget)
        combineTarget = matched.front();
    // A single part just turns into the result. With several parts, the others fly to the target
    // and OnCombineArrived swaps in the result when they all arrive.
    if (matched.size() == 1) {
        combineTarget->SetItemSpec(combineResult);
    } else {
        combineEffect->properties.active = true;
        combineEffect->node.SetParent(combineTarget, false);
        combineEffect->modelAnimation.Play("combine");
        combineEffect->animation.Play("combine");
        if (combineSound)
            cSoundPlayer::Instance()->PlaySound(combineSound, false, 0.0f);
        for (cInventorySlot* slot : matched) {
            if (slot == combineTarget)
                continue;
            if (cSlotEntry* entry = animator.FindEntry(slot)) {
                entry->target = combineTarget;
                entry->state = cSlotEntry::kFlying;
            }
        }
        animator.moving = true;
    }
    if (!combineResult.empty()) {
        // The result takes the target's place in the strip, so it takes it in the profile too, which a loaded game
        // lays the strip out from: before the first item after the target that stays.
        std::string before;
        // For shown slots [A, B, C, D] with parts B and D and target B, the walk passes B, which
        // is a part, and stops at C, so the result is placed before "C".
        for (auto it = std::find(shownSlots.begin(), shownSlots.end(), combineTarget); it != shownSlots.end(); ++it)
            if (std::find(matched.begin(), matched.end(), *it) == matched.end()) {
                before = (*it)->item;
                break;
            }
        const auto [item, count] = SplitSpec(combineResult);
        AddProfileCount(item, count, before);
    }
    clearCursorPending = true;
}

void cInventoryPanel::OnCombineArrived(void*) {
    // The target may have been freed or dropped during the flight, in which case it is left alone.
    if (combineTarget && IsShown(combineTarget))
        combineTarget->SetItemSpec(combineResult);
    UpdateArrows();
}

void cInventoryPanel::AttachCursorImage(const std::string& item) {
    if (cGameCursorManager* cursor = owner->cursorManager) {
        // The mesh name is built the same way as the slot's image name.
        cursor->SetAttachedImage(std::make_unique<cDeviceMeshInstance>("inventory." + item));
        cursor->attachedImageOffset = {30.0f, -40.0f, 0.0f};
        cursor->attachedImageScale = {0.8f, 0.8f, 0.8f};
    }
}

void cInventoryPanel::DeleteCursorImage() {
    if (cGameCursorManager* cursor = owner->cursorManager)
        cursor->SetAttachedImage(nullptr);
}

void cInventoryPanel::OnSlotClick(cGameObject* object) {
    // Clicks are ignored while a dialog is busy, unless its length is 1, and while the logic is
    // frozen.
    if (dialogManager && dialogManager->IsBusy() && dialogManager->dialogLength != 1)
        return;
    if (LogicFrozen())
        return;
    underMouse = true;
    auto* slot = static_cast<cInventorySlot*>(object);
    if (!IsShown(slot))
        return;
    // justSelected keeps the new cursor item safe from ClearCursorItem until the next OnInput
    // resets it.
    justSelected = true;
    selectedSlot = slot;
    selectedItem = slot->item;
    AttachCursorImage(selectedItem);
    if (owner->hintPanel)
        owner->hintPanel->SetSelectedItem(selectedItem);
}

void cInventoryPanel::OnSlotSelect(cGameObject* object) {
    if (LogicFrozen())
        return;
    underMouse = true;
    auto* slot = static_cast<cInventorySlot*>(object);
    // The tooltip text is looked up under the item's own name.
    if (IsShown(slot) && owner->cursorManager)
        owner->cursorManager->SetTooltip(cTextManager::Instance()->FindText("default", "inventory", slot->item));
}

void cInventoryPanel::SetCursorItem(const std::string& name) {
    // Reset first so that the clear below is not skipped. selectedSlot ends up null, because this
    // item comes from no slot.
    justSelected = false;
    ClearCursorItem();
    selectedItem = name;
    AttachCursorImage(name);
}

void cInventoryPanel::ClearCursorItem() {
    // Until the next OnInput, a slot click made in this frame wins over any clear.
    if (justSelected)
        return;
    DeleteCursorImage();
    selectedSlot = nullptr;
    selectedItem.clear();
    ReleaseLocationSelection();
}

void cInventoryPanel::Clear() {
    // The lock is held for the whole reset, so code that takes the scene manager's lock does not
    // see a half-emptied strip.
    std::lock_guard<plat::CriticalSection> lock(cSceneManager::Instance()->sceneLock);
    selectedSlot = nullptr;
    selectedItem.clear();
    DeleteCursorImage();
    animator.Clear();
    shownSlots.clear();
    for (cInventorySlot* slot : slotObjects) {
        slot->SetItem("");
        slot->ClearImage();
    }
    // This is the arrow logic of UpdateArrows. With no slots left, n is -firstShown: the left
    // arrow goes off, and any scroll offset steps back.
    const int32_t n = int32_t(shownSlots.size()) - firstShown;
    if (leftArrow)
        leftArrow->properties.SetEnabled(n > kVisibleSlots);
    if (rightArrow)
        rightArrow->properties.SetEnabled(firstShown > 0);
    if (firstShown != 0 && n < kVisibleSlots)
        ScrollRight();
}

void cInventoryPanel::Reset() {
    firstShown = 0;
    // The strip starts at its first slot, so it stands there too: the panel's stored objects (a loaded game, or a
    // panel hidden and shown again) keep the pose of the last scroll, which would leave the first items left of the
    // frame with the right arrow off.
    const std::string firstStep = "left1";
    // A missing clip has length 0, and then the pose is left as it is.
    if (owner->animation.GetClipLength(firstStep) > 0.0f) {
        owner->animation.Play(firstStep);
        owner->animation.Seek(firstStep, 0.0f);
        owner->animation.Stop(firstStep);
    }
    selectedItem.clear();
    selectedSlot = nullptr;
    DeleteCursorImage();
    for (cInventorySlot* slot : shownSlots)
        slot->UpdateCountText();
    cSceneManager::Instance()->RefreshObject(owner);
    for (cInventorySlot* slot : shownSlots)
        TestInView(slot);
    lastScrollLeft = false;
    scrollPending = false;
    UpdateArrows();
}

bool cInventoryPanel::IsAnimating() const {
    // A trail counts only until its track time passes its centreTime; flights beyond that point do
    // not hold up the answer.
    for (const cInventorySlot* slot : shownSlots)
        for (const cSlotTrail& trail : slot->flyLayer->trails)
            if (trail.track.time <= trail.centreTime)
                return true;
    return false;
}

bool cInventoryPanel::GetCursor(std::string& name) {
    // The name is left untouched when this returns false.
    if ((leftArrow && leftArrow->HitTestPickRay()) || (rightArrow && rightArrow->HitTestPickRay())) {
        name = "hand";
        return true;
    }
    return false;
}

bool HasInventoryItem(const std::string& name, int32_t minimum) {
    // Without a profile or an entry this is false, even for a minimum of 0 or less.
    const cGameProfile::Item* item = FindProfileItem(name);
    return item && item->count >= minimum;
}
