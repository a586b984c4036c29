// Our stand-in for D3DX9 effects. An effect is a text of our own (see content/README.md) naming techniques
// and passes; each pass picks built-in vertex and pixel programs of the software device and the render states it
// sets. Parameters and techniques are found by name, as D3DX offers them.
#pragma once

#include "platform/d3d9/d3d9.h"
#include "platform/d3dx9/D3DXMath.h"
#include "platform/d3dx9/D3DXTexture.h"

#include <functional>
#include <string>
#include <vector>

// A parameter or technique of one effect; null when an effect has none of that name.
using D3DXHANDLE = const char*;

struct D3DXMACRO {
    const char* Name;
    const char* Definition;
};

enum D3DXINCLUDE_TYPE { D3DXINC_LOCAL = 0, D3DXINC_SYSTEM = 1 };

// Answers the include lines of an effect text with the bytes of the named file.
struct ID3DXInclude {
    virtual HRESULT Open(D3DXINCLUDE_TYPE type, const char* fileName, const void* parentData, const void** data,
                         UINT* bytes) = 0;
    virtual HRESULT Close(const void* data) = 0;

protected:
    ~ID3DXInclude() = default;
};

struct ID3DXEffectPool;

// Begin flags: without them the render states and textures the technique sets are restored by End.
constexpr DWORD D3DXFX_DONOTSAVESTATE = 1;
constexpr DWORD D3DXFX_DONOTSAVESHADERSTATE = 2;
constexpr DWORD D3DXFX_DONOTSAVESAMPLERSTATE = 4;

struct ID3DXEffect : IUnknownLike {
    virtual HRESULT GetDevice(IDirect3DDevice9** device) = 0;

    virtual D3DXHANDLE GetParameterByName(D3DXHANDLE parent, const char* name) = 0;
    virtual D3DXHANDLE GetTechniqueByName(const char* name) = 0;
    virtual D3DXHANDLE GetTechnique(UINT index) = 0;
    virtual D3DXHANDLE GetCurrentTechnique() = 0;
    virtual HRESULT SetTechnique(D3DXHANDLE technique) = 0;

    // Parameters are runs of floats (matrices row by row, as D3DXMATRIX holds them); each setter writes from the
    // start of the run and at most its length. Handles come from this effect; others are refused.
    virtual HRESULT SetFloat(D3DXHANDLE parameter, float value) = 0;
    virtual HRESULT SetFloatArray(D3DXHANDLE parameter, const float* values, UINT count) = 0;
    virtual HRESULT SetVector(D3DXHANDLE parameter, const D3DXVECTOR4* vector) = 0;
    virtual HRESULT SetVectorArray(D3DXHANDLE parameter, const D3DXVECTOR4* vectors, UINT count) = 0;
    virtual HRESULT SetMatrix(D3DXHANDLE parameter, const D3DXMATRIX* matrix) = 0;
    virtual HRESULT SetMatrixArray(D3DXHANDLE parameter, const D3DXMATRIX* matrices, UINT count) = 0;
    virtual HRESULT SetTexture(D3DXHANDLE parameter, IDirect3DTexture9* texture) = 0;
    virtual HRESULT GetFloat(D3DXHANDLE parameter, float* value) = 0;
    virtual HRESULT GetFloatArray(D3DXHANDLE parameter, float* values, UINT count) = 0;
    virtual HRESULT GetMatrix(D3DXHANDLE parameter, D3DXMATRIX* matrix) = 0;

    virtual HRESULT Begin(UINT* passes, DWORD flags) = 0;
    virtual HRESULT BeginPass(UINT pass) = 0;
    // The older name of BeginPass: applies the pass; no EndPass is needed before the next one or End.
    virtual HRESULT Pass(UINT pass) = 0;
    virtual HRESULT CommitChanges() = 0;
    virtual HRESULT EndPass() = 0;
    virtual HRESULT End() = 0;

    virtual HRESULT OnLostDevice() = 0;
    virtual HRESULT OnResetDevice() = 0;

protected:
    ~ID3DXEffect() = default;
};

// Builds an effect from its text. Errors (with the file and line) go to *errors as text; macros and the pool are
// not used. A failed creation leaves *effect null.
HRESULT D3DXCreateEffect(IDirect3DDevice9* device, const void* data, UINT length, const D3DXMACRO* defines,
                         ID3DXInclude* include, DWORD flags, ID3DXEffectPool* pool, ID3DXEffect** effect,
                         ID3DXBuffer** errors);

namespace plat {

// What an effect was asked to do, for tests: "SetTechnique", "SetFloat"... (setters), "Begin", "BeginPass",
// "CommitChanges", "EndPass", "End", "OnLostDevice", "OnResetDevice".
struct EffectCall {
    std::string name;
    std::string target;        // technique or parameter name, or empty
    std::vector<float> values; // values written, or the pass index
};

// Calls the observer for every later call on the effect; an empty function stops observing.
void ObserveEffect(ID3DXEffect* effect, std::function<void(const EffectCall&)> observer);

} // namespace plat
