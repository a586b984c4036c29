// Mesh parts: draw ranges with their shared material and the texture accessors the game uses.
#include "graphics/mesh/cMeshPart.h"

#include "resource_man/cResource.h"

// Each part holds its index range and a counted pointer to a material built from the mesh and part
// records. Copies share that material, so texture and offset changes made through one copy show in
// all of them. The layer accessors go through a bounds-checked lookup and do nothing, or return
// empty values, when the material or the layer is missing.
cMeshPart::cMeshPart(const cGSceneMesh& mesh, const cGScenePart& part)
    : material_(new cMaterial(mesh, part)), firstIndex_(part.firstIndex), primitiveCount_(part.primitiveCount) {
}

cMeshPart::~cMeshPart() = default;

cMaterialLayer* cMeshPart::Layer(size_t i) const {
    if (!material_ || i >= material_->GetLayers().size())
        return nullptr;
    return &material_->GetLayers()[i];
}

cDirectXTexture* cMeshPart::GetLayerTexture(size_t i) const {
    const cMaterialLayer* layer = Layer(i);
    return layer ? layer->GetTexture() : nullptr;
}

std::string cMeshPart::GetLayerTextureName(size_t i) const {
    const cMaterialLayer* layer = Layer(i);
    return layer && layer->GetTextureResource() ? layer->GetTextureResource()->GetName() : std::string();
}

void cMeshPart::SetLayerTextureResource(size_t i, cResource* resource) {
    // A null resource leaves the layer unchanged.
    if (cMaterialLayer* layer = Layer(i); layer && resource)
        layer->SetTextureResource(resource);
}

void cMeshPart::SetLayerTexture(size_t i, cDirectXTexture* texture) {
    if (cMaterialLayer* layer = Layer(i))
        layer->SetTexture(texture);
}

void cMeshPart::SetTextureOffset(float u, float v) {
    if (material_)
        material_->SetTextureOffset(u, v);
}

cVector3 cMeshPart::GetTextureOffset() const {
    const cMaterialLayer* layer = Layer(0);
    if (!layer)
        return {};
    const cMatrix& m = layer->GetMatrix();
    // The fourth row is where the material's SetTextureOffset writes (u, v, 0).
    return {m.m[3][0], m.m[3][1], m.m[3][2]};
}
