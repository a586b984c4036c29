// Inventory slots: item, count and badge, the mouse inside the strip's frame, and the centred, hover-scaled image.
#include "sources/panels/cInventorySlot.h"

#include "framework/cInputManager.h"
#include "graphics/directx/cDirectXGraphics.h"
#include "graphics/mesh/cDeviceMeshInstance.h"
#include "sources/panels/cInventoryAdd.h"
#include "sources/panels/cSlotFlyLayer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

// The event slots are looked up by the names the panel attaches its handlers to. The slot draws
// through its embedded meshModel, and its fly layer sits 300 units along local z.
cInventorySlot::cInventorySlot(const std::string& name, cGameObject* parent)
    : cGameObject(name, parent), meshModel(false) {
    clickEvent = GetEventSlot("click");
    selectEvent = GetEventSlot("select");
    dropEvent = GetEventSlot("drop");
    checkVisibleEvent = GetEventSlot("check_visible");
    model = &meshModel;
    meshModel.AttachToOwner(this);
    flyLayer = new cSlotFlyLayer(this, "fly");
    cMatrix local;
    local.InitTranslation({0.0f, 0.0f, -300.0f});
    flyLayer->transform.SetLocalMatrix(local);
}

cInventorySlot::~cInventorySlot() {
    image.reset();
    item.clear();
    // The children go in the base destructor; none of them may find the embedded model then.
    model = nullptr;
    transform.collision.Clear();
}

void cInventorySlot::OnLoaded() {
    ApplyPendingModel();
}

// The colour goes back to white and the item is hidden until ApplyAdd shows it or a flight lands.
// A non-empty item moves to z -40 and loads the image "inventory." plus its name.
void cInventorySlot::SetItem(const std::string& itemName) {
    transform.SetLocalColour({1.0f, 1.0f, 1.0f, 1.0f});
    item = itemName;
    count = 0;
    shown = false;
    if (cGameObject* badge = node.FindChild("count"))
        badge->properties.active = false;
    if (itemName.empty()) {
        image.reset();
        return;
    }
    transform.localMatrix.m[3][2] = -40.0f;
    transform.localMatrixChanged = true;
    image = std::make_unique<cDeviceMeshInstance>("inventory." + itemName);
}

void cInventorySlot::ApplyAdd(const cInventoryAdd& request) {
    // A positive count with a start point flies in and leaves the shown flag as it was. Any other
    // request shows the item at once. Only a fall from above zero empties the slot: for example,
    // count 1 with request -1 clamps to 0, drops the image and fires "drop".
    const int32_t old = count;
    count = old + request.count;
    if (request.count > 0 && request.hasStart) {
        flyLayer->SpawnTrail(image.get(), request);
        flyLayer->properties.active = true;
    } else {
        shown = true;
    }
    if (old > 0 && count <= 0) {
        count = 0;
        image.reset();
        FireSlot(dropEvent);
    }
    UpdateCountText();
}

void cInventorySlot::AddCount(int32_t delta) {
    cInventoryAdd request;
    request.count = delta;
    ApplyAdd(request);
}

void cInventorySlot::SetItemSpec(const std::string& spec) {
    // "gem#3" sets the item "gem" and then adds 3 without a start, so it shows at once. Without
    // "#", substr takes the whole spec.
    const size_t hash = spec.find('#');
    const int32_t specCount = hash == std::string::npos ? 1 : std::atoi(spec.c_str() + hash + 1);
    SetItem(spec.substr(0, hash));
    AddCount(specCount);
}

void cInventorySlot::ClearImage() {
    image.reset();
    flyLayer->trails.clear();
}

void cInventorySlot::UpdateCountText() {
    // Only names containing "!" get a badge. A count of 1 shows an empty text, while 2 or more
    // shows the digits.
    if (item.find('!') == std::string::npos)
        return;
    cGameObject* badge = node.FindChild("count");
    if (!badge)
        return;
    badge->properties.active = false;
    if (count <= 0)
        return;
    badge->properties.active = true;
    char text[16] = "";
    if (count >= 2)
        std::snprintf(text, sizeof(text), "%i", int(count));
    badge->properties.SetProperty("text", text);
}

bool cInventorySlot::OnInput() {
    // Hover is tested only inside the frame, so slots scrolled out of the strip do not respond. A
    // click needs mouse button 0 to go down.
    if (count <= 0)
        return false;
    hovered = false;
    if (clipFrame && clipFrame->HitTestPickRay()) {
        hovered = HitTestPickRay();
        if (hovered) {
            FireSlot(selectEvent);
            if (cInputManager::Instance()->GetRecord(cInputManager::kMouse).WentDown(0))
                FireSlot(clickEvent);
        }
    }
    return false;
}

int cInventorySlot::Update(float dt) {
    cGameObject::Update(dt);
    // The scale moves by dt each second between 1 and 1.12, so a full grow from 1 takes 0.12 s.
    hoverScale = std::clamp(hovered ? hoverScale + dt : hoverScale - dt, 1.0f, kMaxHoverScale);
    return 0;
}

void cInventorySlot::Draw() {
    cDirectXGraphics* graphics = cDirectXGraphics::Instance();
    // The scissor state is saved first and put back after drawing.
    const bool scissor = graphics->IsScissorTestEnabled();
    if (image && shown && image->GetMesh()) {
        std::vector<cMeshPart>& parts = image->GetParts();
        if (!parts.empty())
            if (cSharedPtr<cMaterial> material = parts.front().GetMaterial())
                material->SetFilter(1);
        // The image is centred on the slot by its mesh box.
        cMatrix placed = transform.worldMatrix;
        const cBoundingBox& box = image->GetMesh()->box;
        // Subtracting the mesh box's centre puts the image's middle on the slot's origin.
        placed.m[3][0] -= (box.min.x + box.max.x) * 0.5f;
        placed.m[3][1] -= (box.min.y + box.max.y) * 0.5f;
        cMatrix scale;
        scale.InitScaleTranslation({0.0f, 0.0f, 0.0f}, {hoverScale, hoverScale, hoverScale});
        cMatrix world;
        scale.Multiply(world, placed);
        graphics->SetWorldTransform(world);
        image->Draw(transform.worldColour);
    }
    graphics->EnableScissorTest(scissor);
}
