// The inventory strip of the in-game panel: a row of item slots in a clipping frame, scrolled a slot at a time,
// kept in step with the item counts of the current profile; items picked up onto the cursor, names shown as
// tooltips, received items flown in, and several items combined into one.
#pragma once

#include "framework/cDelegate.h"
#include "resource_man/cResourceHandle.h"
#include "sources/panels/cSlotAnimator.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class cGameObject;
class cGamePanel;
class cInventorySlot;
struct cInventoryAdd;

class cInventoryPanel {
public:
    // Slots visible in the frame at once.
    static constexpr int32_t kVisibleSlots = 6;

    explicit cInventoryPanel(cGamePanel* owner);
    ~cInventoryPanel();
    cInventoryPanel(const cInventoryPanel&) = delete;
    cInventoryPanel& operator=(const cInventoryPanel&) = delete;

    // Once per frame from the panel's input; false.
    bool OnInput();
    void Update(float dt);
    // On the panel's Show.
    void Reset();
    // "hand" over either arrow.
    bool GetCursor(std::string& name);

    // Counts the item into the profile and shows it, flying in from the request's start when it has one.
    void AddItem(const cInventoryAdd& request);
    void DropItem(const std::string& name, int32_t count);
    // The "command" command's (key, value) pairs: the first value is the result, the values name the parts.
    void Combine(const std::vector<std::pair<std::string, std::string>>& parameters);
    // Empties the strip; the profile is left alone.
    void Clear();
    // Some flight is still on its way.
    bool IsAnimating() const;
    void SetCursorItem(const std::string& name);
    void ClearCursorItem();

    void UpdateArrows();
    void ScrollLeft(cGameObject* = nullptr);
    void ScrollRight(cGameObject* = nullptr);
    void RevealStep();
    bool TestInView(cGameObject* slot);
    void RefreshInView(void* = nullptr);
    // The first shown slot holding the item, or null.
    cInventorySlot* FindSlot(const std::string& item) const;

    void OnSlotClick(cGameObject* slot);
    void OnSlotSelect(cGameObject* slot);
    void OnSlotDrop(cGameObject* slot);
    void OnSlotFreed(cGameObject* object);
    void OnCombineArrived(void* = nullptr);
    void OnCheckVisible(cGameObject* slot) { TestInView(slot); }
    void OnReindex(void*) {}

    int32_t firstShown = 0;
    std::string scrollClip;
    cGamePanel* owner;
    cGameObject* clipFrame = nullptr;
    cGameObject* leftArrow = nullptr;
    cGameObject* rightArrow = nullptr;
    cGameObject* combineEffect = nullptr;
    cSlotAnimator animator;
    std::vector<cInventorySlot*> shownSlots;
    std::vector<cInventorySlot*> slotObjects;
    cResourceHandle combineSound;
    cInventorySlot* selectedSlot = nullptr;
    std::string selectedItem;
    cInventorySlot* combineTarget = nullptr;
    std::string combineResult;
    std::string revealRequest;
    bool clearCursorPending = false;
    bool lastScrollLeft = false;
    bool underMouse = false;
    bool justSelected = false;
    bool scrollPending = false;
    bool scrolling = false;
    bool scrollLocked = false;

private:
    void AttachCursorImage(const std::string& item);
    void DeleteCursorImage();
    bool IsShown(const cInventorySlot* slot) const;
    void EraseShown(const cInventorySlot* slot);
};

// The current profile holds the item with at least that count.
bool HasInventoryItem(const std::string& name, int32_t minimum);
