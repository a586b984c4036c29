// One named parameter of a D3DX effect: the effect and the parameter's handle, null when the effect lacks the name.
// Setting a value through a null handle sets nothing, so users need not test for missing parameters.
#pragma once

#include "platform/d3dx9/D3DXEffect.h"

struct cEffectParameter {
    ID3DXEffect* effect = nullptr; // not counted: the shader effect that handed it out owns the effect
    D3DXHANDLE handle = nullptr;

    bool IsValid() const { return effect != nullptr && handle != nullptr; }

    void SetFloat(float value) const;
    void SetFloatArray(const float* values, unsigned count) const;
    void SetVectorArray(const D3DXVECTOR4* vectors, unsigned count) const;
    void SetMatrix(const D3DXMATRIX& matrix) const;
};
