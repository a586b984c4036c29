// The include handler of effect creation: an include line names another "fx" resource, whose source bytes are
// handed to D3DX.
#pragma once

#include "platform/d3dx9/D3DXEffect.h"

class cDirectXEffectInclude final : public ID3DXInclude {
public:
    // Folders and extension are dropped from the file name; the rest is looked up in the effect table. E_FAIL when
    // there is no such resource or its bytes cannot be fetched; otherwise a new array that Close frees.
    HRESULT Open(D3DXINCLUDE_TYPE type, const char* fileName, const void* parentData, const void** data,
                 UINT* bytes) override;
    HRESULT Close(const void* data) override;
};
