// Resolving effect includes through the effect table.
#include "graphics/shader/cDirectXEffectInclude.h"

#include "framework/cMemoryStream.h"
#include "framework/cPathParts.h"
#include "resource_man/cResourceManager.h"

#include <cstring>
#include <new>
#include <string>

HRESULT cDirectXEffectInclude::Open(D3DXINCLUDE_TYPE /*type*/, const char* fileName, const void* /*parentData*/,
                                    const void** data, UINT* bytes) {
    // A null name or null output pointer fails before anything is looked up or allocated.
    if (!fileName || !data || !bytes)
        return E_FAIL;
    std::string name = fileName;
    // Backslash folders are cut first and slash folders second, so mixed separators still leave
    // the last component. For example, "a\b/c.fx" becomes "b/c.fx" and then "c.fx".
    if (size_t slash = name.rfind('\\'); slash != std::string::npos)
        name.erase(0, slash + 1);
    if (size_t slash = name.rfind('/'); slash != std::string::npos)
        name.erase(0, slash + 1);
    const std::string key = cPathParts(name).name;

    // Only resources in the effect table can be included. A name found nowhere there fails the
    // whole include.
    cResource* resource = FindInTable(cResourceManager::GetEffectTable(), key);
    if (!resource)
        return E_FAIL;
    // The source bytes, not the compiled effect: D3DX compiles the included text into the including effect.
    cMemoryStream stream;
    if (!resource->GetSource().Fetch(stream))
        return E_FAIL;
    const uint32_t size = stream.GetSize();
    // At least one byte is allocated, so an empty source still hands D3DX a non-null pointer that
    // Close can free. The reported size stays 0.
    uint8_t* copy = new (std::nothrow) uint8_t[size > 0 ? size : 1];
    if (!copy)
        return E_FAIL;
    if (size > 0)
        std::memcpy(copy, stream.GetData(), size);
    *data = copy;
    *bytes = size;
    return S_OK;
}

HRESULT cDirectXEffectInclude::Close(const void* data) {
    // This delete[] matches the new[] in Open. Close may only be given pointers that Open
    // returned.
    delete[] static_cast<const uint8_t*>(data);
    return S_OK;
}
