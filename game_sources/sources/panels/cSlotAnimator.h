// A pooled row of slot objects: taking one places it at the next slot with an appear clip, removing one plays a
// clip and hands it back, and every update slides the row towards the slots of its ranks, closing gaps.
#pragma once

#include "framework/cDelegate.h"
#include "framework/cMatrix.h"
#include "framework/cSharedPtr.h"

#include <cstdint>
#include <string>
#include <vector>

class cGameObject;

// One object in use.
struct cSlotEntry {
    enum : int32_t { kAppearing = 1, kIdle = 2, kDisappearing = 3, kDone = 4, kHeld = 5, kFlying = 6 };

    int32_t slot = 0;
    // The object a flying entry goes to.
    cGameObject* target = nullptr;
    int32_t state = kAppearing;
    // The appear or disappear clip the entry waits for.
    std::string clip;
    cGameObject* object = nullptr;
};

// What the re-index callback receives (by pointer).
struct cSlotReindex {
    int32_t newSlot = 0;
    int32_t oldSlot = 0;
    uint8_t flag = 0;
};

class cSlotAnimator {
public:
    // Units of the slot positions' space per second.
    static constexpr float kSpeed = 250.0f;

    cSlotAnimator() = default;
    cSlotAnimator(const cSlotAnimator&) = delete;
    cSlotAnimator& operator=(const cSlotAnimator&) = delete;

    // The objects become the pool and their local matrices the slot positions; the entries are dropped without
    // handing their objects back (the pool was just replaced).
    void SetSlots(const std::vector<cGameObject*>& objects);
    // The last free object, placed at the next slot and playing the clip; null when the pool is empty.
    cGameObject* AddSlot(const std::string& clip);
    // The entry of the object plays the clip and disappears; nothing when no entry holds it.
    void RemoveSlot(cGameObject* object, const std::string& clip);
    void Update(float dt);
    // Every object hidden and back in the pool; no callback.
    void Clear();

    // The entry holding the object, or null.
    cSlotEntry* FindEntry(cGameObject* object);

    std::vector<cGameObject*> freeObjects;
    std::vector<cMatrix> slotPositions;
    std::vector<cSlotEntry> entries;
    // Invoked with a cSlotReindex* when an entry's slot changes.
    cSharedPtr<cDelegate> reindexCallback;
    // Invoked (with null) when an update changed the number of entries.
    cSharedPtr<cDelegate> countChangedCallback;
    // Invoked (with null) when an update clears the moving flag.
    cSharedPtr<cDelegate> allArrivedCallback;
    // Invoked with the cGameObject* of each entry that is freed.
    cSharedPtr<cDelegate> freedCallback;
    // Set by the owner when it sends entries flying or holds them.
    bool moving = false;

private:
    // False when the entry is finished and must be removed.
    bool StepEntry(cSlotEntry& entry, int32_t rank, float stepLength);
};
