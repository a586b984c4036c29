// One texture layer of a material: the texture resource it came from (a counted reference) or a texture bound
// directly (a render target), the interned sampler and the texture coordinate transform.
#pragma once

#include "framework/cMatrix.h"
#include "graphics/directx/cSamplerState.h"

class cDirectXTexture;
class cResource;

class cMaterialLayer {
public:
    // No texture, identity transform, sampler wrap, wrap, point.
    cMaterialLayer();
    // Copies add a reference to the texture resource; the destructor releases it.
    cMaterialLayer(const cMaterialLayer& other);
    cMaterialLayer& operator=(const cMaterialLayer& other);
    ~cMaterialLayer();

    // Takes the resource (its reference added before the old one is released) and draws its texture from now
    // on; null drops the resource.
    void SetTextureResource(cResource* resource);
    // Binds a texture of its own (render targets); the resource stays.
    void SetTexture(cDirectXTexture* texture) { texture_ = texture; }
    // The texture drawn: the one bound directly, else the resource's current texture (asked at each use, since
    // reloading textures replaces them), else null.
    cDirectXTexture* GetTexture() const;
    cResource* GetTextureResource() const { return resource_; }

    // Interns a sampler with the new address modes and the current filter, or the new filter and the current
    // address modes.
    void SetAddressMode(int u, int v);
    void SetFilter(int mode);
    const cSamplerState* GetSampler() const { return sampler_; }

    cMatrix& GetMatrix() { return matrix_; }
    const cMatrix& GetMatrix() const { return matrix_; }

private:
    cResource* resource_ = nullptr;
    cDirectXTexture* texture_ = nullptr;
    const cSamplerState* sampler_ = nullptr;
    cMatrix matrix_;
};
