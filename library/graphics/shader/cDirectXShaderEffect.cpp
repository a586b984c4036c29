// Shader effects: creation with the include handler, parameter lookup, binding and the pass loop.
#include "graphics/shader/cDirectXShaderEffect.h"

#include "framework/cLog.h"
#include "framework/cMemoryStream.h"
#include "graphics/cLight.h"
#include "graphics/directx/DirectXGlobals.h"
#include "graphics/directx/cDirectXGraphics.h"
#include "graphics/directx/cDirectXTexture.h"
#include "graphics/shader/cDirectXEffectInclude.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// The array index is the light count that the technique serves: entry i is used when i lights are
// enabled.
const char* const kLightTechniqueNames[cDirectXShaderEffect::kLightTechniqueCount] = {
    "RenderNoLight", "RenderLight1", "RenderLight2", "RenderLight3", "RenderLight4"};

} // namespace

cDirectXShaderEffect::cDirectXShaderEffect(cMemoryStream& stream) {
    cDirectXEffectInclude include;
    ID3DXBuffer* errors = nullptr;
    const uint8_t* data = stream.GetData();
    const uint32_t size = stream.GetSize();
    // The return code is not read. Later code tells success from failure only by whether effect_
    // has been set.
    D3DXCreateEffect(g_device, data, size, nullptr, &include, 0, nullptr, &effect_, &errors);
    if (errors) {
        // Errors and warnings alike; the text is data, never a format.
        const char* bytes = static_cast<const char*>(errors->GetBufferPointer());
        // strnlen stops at the buffer's size, so an error text without a terminating zero is not
        // read past its end.
        const std::string text = bytes ? std::string(bytes, strnlen(bytes, errors->GetBufferSize())) : std::string();
        KLOG(kLogError, "%s", text.c_str());
        errors->Release();
    }
    // The technique the effect starts with. It is the fallback when no light technique applies,
    // and it is what requestedTechnique_ is compared against.
    if (effect_)
        loadedTechnique_ = effect_->GetCurrentTechnique();
    // This must come after loadedTechnique_ is set, because BindParameters copies it into
    // requestedTechnique_.
    BindParameters();
    Register(this);
}

cDirectXShaderEffect::~cDirectXShaderEffect() {
    if (effect_)
        effect_->Release();
}

void cDirectXShaderEffect::OnLostDevice() {
    if (effect_)
        effect_->OnLostDevice();
}

void cDirectXShaderEffect::BindParameters() {
    // The vectors are cleared so that a rebind leaves exactly kTextureParameterCount entries.
    // Begin indexes textureOffsetParameters_ by stage up to that count.
    textureParameters_.clear();
    textureOffsetParameters_.clear();
    for (int i = 0; i < kTextureParameterCount; ++i)
        textureParameters_.push_back(GetParameter("g_Texture" + std::to_string(i)));
    for (int i = 0; i < kTextureParameterCount; ++i)
        textureOffsetParameters_.push_back(GetParameter("g_TextureOffset" + std::to_string(i)));
    colour_ = GetParameter("g_cColor");
    world_ = GetParameter("g_mWorld");
    view_ = GetParameter("g_mView");
    projection_ = GetParameter("g_mProj");
    worldViewProjection_ = GetParameter("g_mWorldViewProj");
    viewProjection_ = GetParameter("g_mViewProj");
    lightPositions_ = GetParameter("g_vLightPos");
    lightColours_ = GetParameter("g_vLightColor");
    // Clearing currentTechnique_ below makes the next ApplyFrameParameters call SetTechnique, even
    // if the chosen handle is the same as before.
    requestedTechnique_ = loadedTechnique_;
    for (int i = 0; i < kLightTechniqueCount; ++i)
        techniques_[i] = effect_ ? effect_->GetTechniqueByName(kLightTechniqueNames[i]) : nullptr;
    currentTechnique_ = nullptr;
}

cEffectParameter cDirectXShaderEffect::GetParameter(const std::string& name) const {
    // With no effect the handle is null, so every setter on the returned parameter does nothing.
    return {effect_, effect_ ? effect_->GetParameterByName(nullptr, name.c_str()) : nullptr};
}

void cDirectXShaderEffect::SetColour(const cColor& colour) {
    const float values[4] = {colour.r, colour.g, colour.b, colour.a};
    colour_.SetFloatArray(values, 4);
}

void cDirectXShaderEffect::SetTexture(int stage, const cDirectXTexture* texture) {
    // The texture is selected through the texture object on the device stage, not through an
    // effect parameter.
    if (texture)
        texture->Select(stage);
}

void cDirectXShaderEffect::ApplyFrameParameters() {
    if (!effect_)
        return;
    world_.SetMatrix(ToD3DXMatrix(g_worldMatrix));
    view_.SetMatrix(ToD3DXMatrix(g_viewMatrix));
    projection_.SetMatrix(ToD3DXMatrix(g_projectionMatrix));
    worldViewProjection_.SetMatrix(ToD3DXMatrix(g_worldViewProjectionMatrix));
    viewProjection_.SetMatrix(ToD3DXMatrix(g_viewProjectionMatrix));

    // The starting technique stays in use when lighting is off or no light technique exists.
    D3DXHANDLE technique = loadedTechnique_;
    const bool lighting = cDirectXGraphics::Exists() && cDirectXGraphics::Instance()->IsLightingEnabled();
    // Light techniques replace the starting one only while requestedTechnique_ still equals it and
    // the graphics object reports lighting on.
    if (requestedTechnique_ == loadedTechnique_ && lighting) {
        // For example, a count of 6 clamps to 4. If techniques_[4] is null the loop tries 3, then
        // 2, and so on. Finding only index 0 uploads no lights, and finding none keeps the
        // starting technique.
        const int lights = std::clamp(g_lightCount, 0, kLightTechniqueCount - 1);
        for (int i = lights; i >= 0; --i) {
            if (!techniques_[i])
                continue;
            if (i > 0) {
                // The light arrays are read as four floats per light. Exactly i entries are
                // uploaded for the technique built for i lights.
                lightPositions_.SetVectorArray(reinterpret_cast<const D3DXVECTOR4*>(g_lightPositions),
                                               static_cast<unsigned>(i));
                lightColours_.SetVectorArray(reinterpret_cast<const D3DXVECTOR4*>(g_lightColours),
                                             static_cast<unsigned>(i));
            }
            technique = techniques_[i];
            break;
        }
    }
    // SetTechnique is called only when the choice changes between draws.
    if (technique != currentTechnique_) {
        effect_->SetTechnique(technique);
        currentTechnique_ = technique;
    }
}

bool cDirectXShaderEffect::Begin() {
    if (!effect_)
        return false;
    if (cDirectXGraphics::Exists())
        cDirectXGraphics::Instance()->ResetTexCoordGeneration();
    // Stages without a texture are skipped, so their offset parameters keep whatever value they
    // last had.
    for (int stage = 0; stage < kTextureParameterCount; ++stage) {
        if (!g_stageHasTexture[stage].load(std::memory_order_relaxed))
            continue;
        // Two-component coordinates take their translation from the third row.
        cMatrix matrix = g_textureMatrices[stage];
        // Texture coordinates with two components are multiplied as (u, v, 1), so the translation
        // must sit in row 2. An offset of (0.5, 0.25) stored in row 3 is copied there.
        matrix.m[2][0] = matrix.m[3][0];
        matrix.m[2][1] = matrix.m[3][1];
        textureOffsetParameters_[stage].SetMatrix(ToD3DXMatrix(matrix));
    }
    // Only the first Begin after idle applies the frame parameters and starts the effect. Later
    // calls just apply the next pass.
    if (passCount_ == 0) {
        ApplyFrameParameters();
        UINT passes = 0;
        // If starting fails, passCount_ stays 0, so the next Begin tries a full start again.
        if (FAILED(effect_->Begin(&passes, 0)))
            return false;
        passCount_ = passes;
        nextPass_ = 0;
    }
    // A pass that fails ends the effect and resets the counters, so the object is idle again.
    if (FAILED(effect_->Pass(nextPass_))) {
        effect_->End();
        passCount_ = 0;
        nextPass_ = 0;
        return false;
    }
    ++nextPass_;
    return true;
}

int cDirectXShaderEffect::End() {
    if (effect_)
        effect_->End();
    // The counters reset even without an effect, so the next Begin always starts from idle.
    passCount_ = 0;
    nextPass_ = 0;
    return 1;
}
