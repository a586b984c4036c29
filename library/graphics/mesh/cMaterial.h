// How a mesh part, a text or a sprite is drawn: texture layers on stages 0, 1, 2..., their fixed-function stage
// states, the blend mode, and optionally an "fx" shader that draws instead of the fixed stages.
#pragma once

#include "graphics/directx/cBlendMode.h"
#include "graphics/directx/cTextureStageState.h"
#include "graphics/mesh/GSceneRecords.h"
#include "graphics/mesh/cMaterialLayer.h"

#include <vector>

class cDirectXShaderEffect;
class cResource;

class cMaterial {
public:
    // No layers, no stage states, no shader; alpha blending (add, source alpha, inverse source alpha).
    cMaterial();
    // One layer of the texture resource (a reference is added) with its stage modulating texture and factor.
    explicit cMaterial(cResource* textureResource);
    // The layers, address modes and stage states of a part of a "gscene" mesh.
    cMaterial(const cGSceneMesh& mesh, const cGScenePart& part);
    // Releases the shader; the layers release their textures.
    ~cMaterial();
    cMaterial(const cMaterial&) = delete;
    cMaterial& operator=(const cMaterial&) = delete;

    // 0 off; 2 additive (source alpha, one); 1 and any other value alpha blending.
    void SetBlendMode(int type);
    // An interned mode as it is.
    void SetBlendMode(const cBlendMode* mode) { blendMode_ = mode; }
    const cBlendMode* GetBlendMode() const { return blendMode_; }
    // Every layer's filter (0 point, 1 linear, 2 the device's best), address modes kept.
    void SetFilter(int mode);
    // Every layer's texture offset: the fourth row of its matrix becomes (u, v, 0).
    void SetTextureOffset(float u, float v);

    // The "fx" resource that draws the material (a counted reference; the new one added before the old one goes),
    // or null.
    void SetShader(cResource* shader);
    cResource* GetShader() const { return shader_; }
    // The shader's effect when shaders are in use, else null.
    cDirectXShaderEffect* GetShaderEffect() const;

    // Sets up the device for the next draw: through the shader's effect when there is one and shaders are in
    // use, else with the fixed-function stages. Finish ends what Apply began.
    void Apply();
    void Finish();

    std::vector<cMaterialLayer>& GetLayers() { return layers_; }
    const std::vector<cMaterialLayer>& GetLayers() const { return layers_; }
    std::vector<cTextureStageState>& GetStageStates() { return stageStates_; }
    const std::vector<cTextureStageState>& GetStageStates() const { return stageStates_; }

private:
    const cBlendMode* blendMode_ = nullptr;
    std::vector<cMaterialLayer> layers_;
    std::vector<cTextureStageState> stageStates_;
    cResource* shader_ = nullptr;
};
