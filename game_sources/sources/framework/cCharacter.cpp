// The character: its mesh, its weight, joining its set and the fallback to a smaller texture.
#include "sources/framework/cCharacter.h"

#include "graphics/directx/cDirectXGraphics.h"
#include "graphics/directx/cDirectXTexture.h"
#include "sources/framework/cCharacterSet.h"
#include "sources/framework/cLocationForm.h"
#include "sources/framework/cSublocationList.h"

int32_t cCharacter::textureLimit = 0;

namespace {

// The largest texture side as the device reports it (its width and height limits, the smaller one).
void DeviceTextureLimits(int32_t& width, int32_t& height) {
    if (cCharacter::textureLimit > 0) {
        width = height = cCharacter::textureLimit;
        return;
    }
    const D3DCAPS9& caps = cDirectXGraphics::Instance()->GetCaps();
    width = static_cast<int32_t>(caps.MaxTextureWidth);
    height = static_cast<int32_t>(caps.MaxTextureHeight);
}

} // namespace

cCharacter::cCharacter(const std::string& name, cGameObject* parent) : cGameObject(name, parent), mesh(false) {
    model = &mesh;
    mesh.AttachToOwner(this);
    properties.map.BindInt("prob", &prob);
    properties.map.AddCallback("set", this, &cCharacter::JoinSet);
}

cCharacter::~cCharacter() {
    // The children and "on_delete" run in the base destructor, after the mesh is gone.
    model = nullptr;
    transform.collision.Clear();
    lowTexture.Release();
}

const char* cCharacter::GetTypeName() {
    return "character";
}

void cCharacter::OnLoaded() {
    cGameObject::OnLoaded();
    ApplyPendingModel();
}

void cCharacter::JoinSet(const std::string& setName) {
    if (!currentLocationForm || !currentLocationForm->sublocations)
        return;
    // The set belongs to the location whose scene holds the character, a sub-location still loading included.
    if (cLocationForm* owner = currentLocationForm->sublocations->FindOwnerForm(this))
        GetOrCreateCharacterSet(setName, *owner, this);
}

void cCharacter::ApplyPendingModel() {
    cGameObject::ApplyPendingModel();
    auto& parts = mesh.meshInstance.GetParts();
    if (parts.empty())
        return;
    cMeshPart& part = parts.front();
    cDirectXTexture* texture = part.GetLayerTexture(0);
    if (!texture)
        return;
    int32_t maxWidth = 0, maxHeight = 0;
    DeviceTextureLimits(maxWidth, maxHeight);
    if (maxWidth >= texture->GetWidth() && maxHeight >= texture->GetHeight())
        return;
    lowTexture.AssignTexture(part.GetLayerTextureName(0) + "_low");
    if (lowTexture)
        part.SetLayerTextureResource(0, lowTexture.Get());
}
