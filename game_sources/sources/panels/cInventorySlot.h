// The scene object type "inventory": one slot of the inventory strip, showing its item's image with a hover
// growth and a count badge, reporting hover, click and emptying through events, and owning its fly-in layer.
#pragma once

#include "scene/core/cGameObject.h"
#include "scene/models/cMeshModel.h"

#include <cstdint>
#include <memory>
#include <string>

class cDeviceMeshInstance;
class cSlotFlyLayer;
struct cInventoryAdd;

class cInventorySlot : public cGameObject {
public:
    static constexpr float kMaxHoverScale = 1.12f;

    cInventorySlot(const std::string& name, cGameObject* parent);
    ~cInventorySlot() override;

    void OnLoaded() override;
    bool OnInput() override;
    const char* GetTypeName() override { return "inventory"; }
    void Draw() override;
    int Update(float dt) override;

    // An item with count 0, or a free slot for an empty name.
    void SetItem(const std::string& itemName);
    // Adds the request's count: flies the item in or shows it at once; the slot empties and fires "drop" when
    // its count runs out.
    void ApplyAdd(const cInventoryAdd& request);
    void AddCount(int32_t delta);
    // The item name, "#" and a count (1 without "#").
    void SetItemSpec(const std::string& spec);
    // Deletes the image and every flight.
    void ClearImage();
    // Stackable items (a "!" in the name) show their count on the child "count".
    void UpdateCountText();

    cGameObject* clipFrame = nullptr;
    cSlotFlyLayer* flyLayer = nullptr;
    bool shown = false;
    bool inView = false;
    bool hovered = false;
    cSharedPtr<cDelegate>* clickEvent;
    cSharedPtr<cDelegate>* selectEvent;
    cSharedPtr<cDelegate>* dropEvent;
    cSharedPtr<cDelegate>* checkVisibleEvent;
    cMeshModel meshModel;
    std::string item;
    int32_t count = 0;
    float hoverScale = 1.0f;
    std::unique_ptr<cDeviceMeshInstance> image;
};
