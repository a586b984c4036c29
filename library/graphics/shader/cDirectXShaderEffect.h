// One D3DX effect as the renderer uses it: its parameters and techniques looked up once at creation; at each draw
// the device's transforms, texture-stage matrices and enabled lights are bound, the technique is picked by the
// number of lights and the next pass applied.
#pragma once

#include "framework/cColor.h"
#include "graphics/directx/cDirectXDeviceObject.h"
#include "graphics/shader/cEffectParameter.h"

#include <cstdint>
#include <string>
#include <vector>

class cDirectXTexture;
class cMemoryStream;

class cDirectXShaderEffect : public cDirectXDeviceObject {
public:
    // The techniques picked by light count, by index 0 (no light) to 4.
    static constexpr int kLightTechniqueCount = 5;
    // Stages whose texture matrices reach the effect.
    static constexpr int kTextureParameterCount = 4;

    // Creates the effect from the stream's bytes (its includes resolved through the effect table) and joins the
    // device-object list. When creation fails the compiler's text is logged and the object holds no effect: it
    // binds nothing and its Begin fails.
    explicit cDirectXShaderEffect(cMemoryStream& stream);
    ~cDirectXShaderEffect() override;

    void OnLostDevice() override;
    void OnResetDevice() override {}

    // Looks up every parameter and technique the renderer sets; the current technique is forgotten.
    void BindParameters();
    // The effect's parameter of that name; its handle is null when the effect has none.
    cEffectParameter GetParameter(const std::string& name) const;
    // "g_cColor" as red, green, blue, alpha.
    void SetColour(const cColor& colour);
    // Binds a texture to a device stage; null does nothing.
    void SetTexture(int stage, const cDirectXTexture* texture);
    // Transforms, lights and the technique by the number of enabled lights.
    void ApplyFrameParameters();
    // Begins the effect when it is idle and applies its next pass; false when either fails (the effect is then
    // idle again).
    bool Begin();
    // Ends the effect; it is idle afterwards. Always 1.
    int End();

    bool IsValid() const { return effect_ != nullptr; }
    ID3DXEffect* GetEffect() const { return effect_; }
    uint32_t GetPassCount() const { return passCount_; }
    uint32_t GetNextPass() const { return nextPass_; }
    D3DXHANDLE GetLoadedTechnique() const { return loadedTechnique_; }
    D3DXHANDLE GetCurrentTechnique() const { return currentTechnique_; }
    D3DXHANDLE GetLightTechnique(int lights) const {
        return lights >= 0 && lights < kLightTechniqueCount ? techniques_[lights] : nullptr;
    }

private:
    ID3DXEffect* effect_ = nullptr;
    uint32_t passCount_ = 0;
    uint32_t nextPass_ = 0;
    D3DXHANDLE loadedTechnique_ = nullptr;
    D3DXHANDLE requestedTechnique_ = nullptr;
    D3DXHANDLE currentTechnique_ = nullptr;
    D3DXHANDLE techniques_[kLightTechniqueCount] = {};
    std::vector<cEffectParameter> textureParameters_;
    std::vector<cEffectParameter> textureOffsetParameters_;
    cEffectParameter world_;
    cEffectParameter view_;
    cEffectParameter projection_;
    cEffectParameter worldViewProjection_;
    cEffectParameter viewProjection_;
    cEffectParameter colour_;
    cEffectParameter lightPositions_;
    cEffectParameter lightColours_;
};
