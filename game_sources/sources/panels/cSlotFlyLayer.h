// The child "fly" of an inventory slot: builds, steps and draws the flights of items into the slot.
#pragma once

#include "scene/core/cGameObject.h"
#include "sources/panels/cSlotTrail.h"

#include <memory>
#include <vector>

class cDeviceMeshInstance;
class cInventorySlot;
struct cInventoryAdd;

class cSlotFlyLayer : public cGameObject {
public:
    // Items fly at this many units per second.
    static constexpr float kSpeed = 800.0f;
    // The height of the strip that flights land at.
    static constexpr float kLandingY = 37.7247f;

    cSlotFlyLayer(cInventorySlot* slot, const std::string& name);

    // Appends and builds one flight of the image (may be null: the trail flies alone).
    void SpawnTrail(const cDeviceMeshInstance* image, const cInventoryAdd& request);
    int Update(float dt) override;
    void Draw() override;

    std::vector<cSlotTrail> trails;
    cInventorySlot* slot;

    // The strip centre, where the flights of slots out of view land; set by the inventory panel.
    static inline cGameObject* stripCentre = nullptr;
};
