// The pooled slot row: placement, sliding at a fixed speed, and the appear, idle, disappear and flight states.
#include "sources/panels/cSlotAnimator.h"

#include "framework/cVector3.h"
#include "scene/core/cGameObject.h"

#include <algorithm>
#include <cmath>

void cSlotAnimator::SetSlots(const std::vector<cGameObject*>& objects) {
    // Replacing the pool drops the entries without hiding them or handing their objects back.
    freeObjects = objects;
    slotPositions.clear();
    // Slot positions follow the order of the objects, so slot i starts at object i's local matrix.
    for (cGameObject* object : objects)
        slotPositions.push_back(object->transform.localMatrix);
    entries.clear();
}

cGameObject* cSlotAnimator::AddSlot(const std::string& clip) {
    if (freeObjects.empty())
        return nullptr;
    // Objects are taken from the back of the pool, and Clear and StepEntry push freed ones onto
    // the back.
    cGameObject* object = freeObjects.back();
    // The new entry goes one slot past the last entry. With entries in slots 0 and 1 it gets slot
    // 2.
    const int32_t slot = entries.empty() ? 0 : entries.back().slot + 1;
    // The row never holds more entries than there are slot positions, but a slot past them keeps the last one.
    const size_t position = std::min<size_t>(size_t(std::max(slot, 0)), slotPositions.size() - 1);
    freeObjects.pop_back();
    object->properties.active = true;
    object->transform.localMatrix = slotPositions[position];
    object->transform.localMatrixChanged = true;
    // The pose is applied so that the new local matrix takes effect before the first update.
    object->animation.ApplyPose(false);
    cSlotEntry entry;
    entry.slot = slot;
    entry.state = cSlotEntry::kAppearing;
    entry.clip = clip;
    entry.object = object;
    entries.push_back(entry);
    if (!clip.empty()) {
        object->animation.Play(clip);
        object->modelAnimation.Play(clip);
    }
    return object;
}

cSlotEntry* cSlotAnimator::FindEntry(cGameObject* object) {
    for (cSlotEntry& entry : entries)
        if (entry.object == object)
            return &entry;
    return nullptr;
}

void cSlotAnimator::RemoveSlot(cGameObject* object, const std::string& clip) {
    cSlotEntry* entry = FindEntry(object);
    if (!entry)
        return;
    // A disappearing entry keeps its rank in the row until it is done, so the rest of the row
    // closes the gap only after its clip ends.
    entry->state = cSlotEntry::kDisappearing;
    entry->clip = clip;
    if (!clip.empty()) {
        object->animation.Play(clip);
        object->modelAnimation.Play(clip);
    }
}

void cSlotAnimator::Update(float dt) {
    // The distance every entry may cover in this update: at 250 units per second, dt 0.02 gives 5
    // units.
    const float stepLength = kSpeed * dt;
    const size_t before = entries.size();
    int32_t rank = 0;
    // Entries are stepped in row order; a finished one is dropped in place and does not take a rank.
    for (size_t i = 0; i < entries.size();) {
        const bool wasDone = entries[i].state == cSlotEntry::kDone;
        StepEntry(entries[i], rank, stepLength);
        // wasDone is taken before the step, so an entry is erased only after StepEntry has handed
        // its object back. The return value of StepEntry is not used here.
        if (wasDone) {
            entries.erase(entries.begin() + ptrdiff_t(i));
            continue;
        }
        ++rank;
        ++i;
    }
    // The count callback fires once per update, however many entries were removed.
    if (entries.size() != before && countChangedCallback)
        countChangedCallback->Invoke(nullptr);
    // The moving flag is cleared only in the first update in which no entry is held or flying.
    if (moving) {
        const bool anyMoving = std::any_of(entries.begin(), entries.end(), [](const cSlotEntry& entry) {
            return entry.state == cSlotEntry::kHeld || entry.state == cSlotEntry::kFlying;
        });
        if (!anyMoving) {
            moving = false;
            if (allArrivedCallback)
                allArrivedCallback->Invoke(nullptr);
        }
    }
}

bool cSlotAnimator::StepEntry(cSlotEntry& entry, int32_t rank, float stepLength) {
    // The state as it was when the step began: a disappearing entry that turns done below is freed only at its
    // next step, so it never enters the pool twice.
    const int32_t state = entry.state;
    const bool entryMoving = state == cSlotEntry::kHeld || state == cSlotEntry::kFlying;
    // Moving entries change rank without a reindex callback. The flag field is always 0.
    if (rank != entry.slot && !entryMoving && reindexCallback) {
        cSlotReindex change{rank, entry.slot, 0};
        reindexCallback->Invoke(&change);
    }
    entry.slot = rank;

    cGameObject* object = entry.object;
    cVector3 destination;
    // A moving entry with a target heads for the target's local translation; any other entry heads
    // for the slot of its rank. With no slot positions the destination stays at the zero vector.
    if (entryMoving && entry.target) {
        destination = entry.target->transform.localMatrix.GetTranslation();
    } else if (!slotPositions.empty()) {
        const size_t position = std::min<size_t>(size_t(std::max(rank, 0)), slotPositions.size() - 1);
        destination = slotPositions[position].GetTranslation();
    }
    cMatrix& local = object->transform.localMatrix;
    const float dx = destination.x - local.m[3][0];
    const float dy = destination.y - local.m[3][1];
    const float distance = std::sqrt(dx * dx + dy * dy);
    // A flying entry that has arrived turns done here but is freed only at its next step.
    if (state == cSlotEntry::kFlying && distance < 0.00001f)
        entry.state = cSlotEntry::kDone;
    cVector3 direction{dx, dy, 0.0f};
    direction.Normalize();
    // The step is clamped to the remaining distance, so an entry never overshoots. With 3 units
    // left and a step length of 5, it moves 3.
    const float step = std::min(stepLength, distance);
    local.m[3][0] += direction.x * step;
    local.m[3][1] += direction.y * step;
    object->transform.localMatrixChanged = true;
    object->animation.ApplyPose(false);

    switch (state) {
    case cSlotEntry::kAppearing:
        if (!object->animation.IsPlaying(entry.clip) && !object->modelAnimation.IsPlaying(entry.clip))
            entry.state = cSlotEntry::kIdle;
        break;
    case cSlotEntry::kDisappearing:
        if (!object->animation.IsPlaying(entry.clip) && !object->modelAnimation.IsPlaying(entry.clip)) {
            // The object is hidden at once; it returns to the pool at the entry's next step.
            object->properties.active = false;
            entry.state = cSlotEntry::kDone;
        }
        break;
    case cSlotEntry::kDone:
        object->properties.active = false;
        if (freedCallback)
            freedCallback->Invoke(object);
        freeObjects.push_back(object);
        return false;
    default:
        break;
    }
    return true;
}

void cSlotAnimator::Clear() {
    moving = false;
    // Every entry's object goes back to the pool without its clip being stopped and without the
    // freed callback.
    for (cSlotEntry& entry : entries) {
        entry.object->properties.active = false;
        freeObjects.push_back(entry.object);
    }
    entries.clear();
}
