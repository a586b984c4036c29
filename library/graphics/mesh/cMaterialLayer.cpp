// Texture layers: counted texture resources, directly bound textures and interned samplers.
#include "graphics/mesh/cMaterialLayer.h"

#include "graphics/directx/cDirectXGraphics.h"
#include "graphics/resource/cResourceITexture.h"
#include "resource_man/cResourceManager.h"

// Holds at most one counted reference to a texture resource: every path that stores a resource
// adds a reference, and every path that drops one releases it. Directly bound textures are only
// borrowed and are never counted. Samplers are never edited in place; each change copies the
// current state, alters it and interns the result through the graphics singleton, so layers with
// equal settings share one sampler record.
cMaterialLayer::cMaterialLayer() : sampler_(cDirectXGraphics::Instance()->GetSamplerState(cSamplerState{})) {
}

cMaterialLayer::cMaterialLayer(const cMaterialLayer& other)
    : resource_(other.resource_), texture_(other.texture_), sampler_(other.sampler_), matrix_(other.matrix_) {
    if (resource_)
        resource_->AddRef();
}

cMaterialLayer& cMaterialLayer::operator=(const cMaterialLayer& other) {
    // Going through SetTextureResource keeps self-assignment from releasing the only reference. It
    // also clears texture_, which is why the direct texture is copied after it.
    SetTextureResource(other.resource_);
    texture_ = other.texture_;
    sampler_ = other.sampler_;
    matrix_ = other.matrix_;
    return *this;
}

cMaterialLayer::~cMaterialLayer() {
    if (resource_)
        ReleaseResource(resource_);
}

void cMaterialLayer::SetTextureResource(cResource* resource) {
    // The new reference first, so taking the resource already held never unloads it.
    if (resource)
        resource->AddRef();
    if (resource_)
        ReleaseResource(resource_);
    resource_ = resource;
    texture_ = nullptr;
}

cDirectXTexture* cMaterialLayer::GetTexture() const {
    if (texture_)
        return texture_;
    // Only texture resources are ever put into layers.
    return resource_ ? static_cast<cResourceITexture*>(resource_)->GetTexture() : nullptr;
}

void cMaterialLayer::SetAddressMode(int u, int v) {
    cSamplerState state = *sampler_;
    state.addressU = u;
    state.addressV = v;
    sampler_ = cDirectXGraphics::Instance()->GetSamplerState(state);
}

void cMaterialLayer::SetFilter(int mode) {
    cSamplerState state = *sampler_;
    state.filter = mode;
    sampler_ = cDirectXGraphics::Instance()->GetSamplerState(state);
}
