// Materials: built from texture resources or "gscene" parts, applied through the device's state caches or a
// shader effect.
#include "graphics/mesh/cMaterial.h"

#include "graphics/directx/cDirectXGraphics.h"
#include "graphics/directx/cDirectXTexture.h"
#include "graphics/mesh/cGSceneData.h"
#include "graphics/resource/cResourceFx.h"
#include "resource_man/cResourceHandle.h"
#include "resource_man/cResourceManager.h"

namespace {

const cBlendMode* InternBlend(bool enable, int32_t destination) {
    cBlendMode mode;
    mode.enable = enable;
    mode.blendOp = D3DBLENDOP_ADD;
    mode.srcBlend = D3DBLEND_SRCALPHA;
    mode.destBlend = destination;
    return cDirectXGraphics::Instance()->GetBlendMode(mode);
}

// Texture times the texture factor (the drawing colour), for colour and alpha.
cTextureStageState ModulateFactor() {
    return cTextureStageState::Modulate(D3DTA_TFACTOR);
}

} // namespace

cMaterial::cMaterial() : blendMode_(InternBlend(true, D3DBLEND_INVSRCALPHA)) {
}

cMaterial::cMaterial(cResource* textureResource) : cMaterial() {
    layers_.emplace_back();
    layers_.back().SetTextureResource(textureResource);
    stageStates_.push_back(ModulateFactor());
}

cMaterial::cMaterial(const cGSceneMesh& mesh, const cGScenePart& part) : cMaterial() {
    const cGSceneData& data = *mesh.owner;
    const cGSceneSections& sections = data.GetSections();
    for (uint32_t i = part.textureNames.first; i < part.textureNames.end; ++i) {
        const std::string name = data.GetString(sections.textureNames[i]);
        if (name.empty())
            continue;
        cResource* texture = FindInTable(cResourceManager::GetTextureTable(), name);
        if (!texture)
            continue;
        layers_.emplace_back();
        layers_.back().SetTextureResource(texture);
    }
    // Address modes pair with the layers actually made.
    const size_t modes = std::min<size_t>(part.addressModes.Count(), layers_.size());
    for (size_t i = 0; i < modes; ++i) {
        const cGSceneAddressMode& mode = sections.addressModes[part.addressModes.first + i];
        layers_[i].SetAddressMode(mode.u == kGSceneAddressClamp ? D3DTADDRESS_CLAMP : D3DTADDRESS_WRAP,
                                  mode.v == kGSceneAddressClamp ? D3DTADDRESS_CLAMP : D3DTADDRESS_WRAP);
    }
    // The first layer colours; further layers only multiply the alpha.
    for (size_t i = 0; i < layers_.size(); ++i) {
        cTextureStageState stage = ModulateFactor();
        if (i > 0) {
            stage.colorOp = D3DTOP_SELECTARG1;
            stage.colorArg1 = D3DTA_CURRENT;
            stage.colorArg2 = D3DTA_CURRENT;
            stage.alphaArg1 = D3DTA_TEXTURE;
            stage.alphaArg2 = D3DTA_CURRENT;
        }
        stageStates_.push_back(stage);
    }
}

cMaterial::~cMaterial() {
    if (shader_)
        ReleaseResource(shader_);
}

void cMaterial::SetBlendMode(int type) {
    switch (type) {
    case 0:
        blendMode_ = InternBlend(false, D3DBLEND_INVSRCALPHA);
        break;
    case 2:
        blendMode_ = InternBlend(true, D3DBLEND_ONE);
        break;
    default:
        blendMode_ = InternBlend(true, D3DBLEND_INVSRCALPHA);
        break;
    }
}

void cMaterial::SetFilter(int mode) {
    for (cMaterialLayer& layer : layers_)
        layer.SetFilter(mode);
}

void cMaterial::SetTextureOffset(float u, float v) {
    for (cMaterialLayer& layer : layers_) {
        layer.GetMatrix().m[3][0] = u;
        layer.GetMatrix().m[3][1] = v;
        layer.GetMatrix().m[3][2] = 0.0f;
    }
}

void cMaterial::SetShader(cResource* shader) {
    if (shader)
        shader->AddRef();
    if (shader_)
        ReleaseResource(shader_);
    shader_ = shader;
}

cDirectXShaderEffect* cMaterial::GetShaderEffect() const {
    // Only "fx" resources are ever set as shaders; while shaders are off the type is the placeholder.
    if (!shader_ || !g_shadersEnabled)
        return nullptr;
    return static_cast<cResourceFx*>(shader_)->GetEffect();
}

void cMaterial::Apply() {
    cDirectXGraphics* graphics = cDirectXGraphics::Instance();
    cDirectXShaderEffect* effect = GetShaderEffect();
    if (blendMode_)
        graphics->SetBlendMode(blendMode_);
    for (size_t i = 0; i < layers_.size() && i < kTextureStageCount; ++i) {
        const int stage = static_cast<int>(i);
        const cMaterialLayer& layer = layers_[i];
        cDirectXTexture* texture = layer.GetTexture();
        // The layer's transform in the texture's own coordinates: images placed in larger textures scale it.
        cMatrix matrix = layer.GetMatrix();
        const float su = texture ? texture->GetScaleU() : 1.0f;
        const float sv = texture ? texture->GetScaleV() : 1.0f;
        const float sw = texture ? texture->GetScaleW() : 1.0f;
        for (int c = 0; c < 3; ++c) {
            matrix.m[0][c] *= su;
            matrix.m[1][c] *= sv;
            matrix.m[2][c] *= sw;
        }
        matrix.m[3][0] *= su;
        matrix.m[3][1] *= sv;
        graphics->SetTextureTransform(stage, matrix);
        graphics->SetSamplerState(stage, layer.GetSampler());
        if (texture)
            texture->Select(stage);
        else
            cDirectXTexture::DisableTextureStage(stage);
    }
    // The stages past the layers let go of what the previous material bound: an effect's program may read every
    // stage (the layered one multiplies in the alpha of stages 1 to 3), so a stale texture would colour this one.
    const auto releaseStagesPastLayers = [this] {
        for (size_t stage = layers_.size(); stage < kTextureStageCount; ++stage)
            cDirectXTexture::DisableTextureStage(static_cast<int>(stage));
    };
    if (effect) {
        releaseStagesPastLayers();
        effect->Begin();
        return;
    }
    for (size_t k = 0; k < stageStates_.size() && k < kTextureStageCount; ++k)
        graphics->SetTextureStage(static_cast<int>(k), stageStates_[k]);
    releaseStagesPastLayers();
}

void cMaterial::Finish() {
    if (cDirectXShaderEffect* effect = GetShaderEffect())
        effect->End();
}
