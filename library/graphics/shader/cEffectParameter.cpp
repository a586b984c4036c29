// Setting effect parameters through their looked-up handles.
#include "graphics/shader/cEffectParameter.h"

// Each setter checks IsValid first. A name the effect lacks, or an effect that was never created,
// sets nothing and reports nothing.
void cEffectParameter::SetFloat(float value) const {
    if (IsValid())
        effect->SetFloat(handle, value);
}

// count goes to the effect unchecked, so values must hold at least that many floats.
void cEffectParameter::SetFloatArray(const float* values, unsigned count) const {
    if (IsValid())
        effect->SetFloatArray(handle, values, count);
}

void cEffectParameter::SetVectorArray(const D3DXVECTOR4* vectors, unsigned count) const {
    if (IsValid())
        effect->SetVectorArray(handle, vectors, count);
}

void cEffectParameter::SetMatrix(const D3DXMATRIX& matrix) const {
    if (IsValid())
        effect->SetMatrix(handle, &matrix);
}
