// Our stand-in for the D3DX9 texture helpers: textures from image files in memory (PNG, JPEG, BMP, TGA, DDS), the
// image information record, empty textures with D3DX's size rules, and saving a texture as a DDS file in memory.
#pragma once

#include "platform/d3d9/d3d9.h"

constexpr UINT D3DX_DEFAULT = static_cast<UINT>(-1);
constexpr UINT D3DX_DEFAULT_NONPOW2 = static_cast<UINT>(-2);
constexpr UINT D3DX_FROM_FILE = static_cast<UINT>(-3);
constexpr D3DFORMAT D3DFMT_FROM_FILE = static_cast<D3DFORMAT>(-3);

// Filters: the low byte picks the filter, the rest are flags. Without filtering the image keeps its size at the
// top-left of the texture and the rest is transparent black.
constexpr DWORD D3DX_FILTER_NONE = 1;
constexpr DWORD D3DX_FILTER_POINT = 2;
constexpr DWORD D3DX_FILTER_LINEAR = 3;
constexpr DWORD D3DX_FILTER_TRIANGLE = 4;
constexpr DWORD D3DX_FILTER_BOX = 5;
constexpr DWORD D3DX_FILTER_DITHER = 0x80000;

constexpr HRESULT D3DXERR_INVALIDDATA = MakeD3DError(2905);

enum D3DXIMAGE_FILEFORMAT {
    D3DXIFF_BMP = 0,
    D3DXIFF_JPG = 1,
    D3DXIFF_TGA = 2,
    D3DXIFF_PNG = 3,
    D3DXIFF_DDS = 4,
};

struct D3DXIMAGE_INFO {
    UINT Width;
    UINT Height;
    UINT Depth;
    UINT MipLevels;
    D3DFORMAT Format; // the pixel format the file stores
    D3DRESOURCETYPE ResourceType;
    D3DXIMAGE_FILEFORMAT ImageFileFormat;
};

struct PALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};

// A block of bytes handed out by D3DX (saved files, effect error texts). Reference counted.
struct ID3DXBuffer : IUnknownLike {
    virtual void* GetBufferPointer() = 0;
    virtual DWORD GetBufferSize() = 0;

protected:
    ~ID3DXBuffer() = default;
};

HRESULT D3DXCreateBuffer(DWORD size, ID3DXBuffer** buffer);

// Width or height 0 or D3DX_DEFAULT give 256; DXT sizes are rounded up to multiples of 4; mip levels 0 or
// D3DX_DEFAULT give the whole chain; D3DFMT_UNKNOWN gives A8R8G8B8.
HRESULT D3DXCreateTexture(IDirect3DDevice9* device, UINT width, UINT height, UINT mipLevels, DWORD usage,
                          D3DFORMAT format, D3DPOOL pool, IDirect3DTexture9** texture);

// Width and height: D3DX_DEFAULT (or 0) rounds the image size up to powers of two, D3DX_DEFAULT_NONPOW2 and
// D3DX_FROM_FILE keep it, another value is taken as it is; DXT sizes are then rounded up to multiples of 4. The
// format D3DFMT_UNKNOWN or D3DFMT_FROM_FILE takes the file's. Data that is no image file of a known kind fails with
// D3DXERR_INVALIDDATA. A non-zero colour key turns pixels of exactly that colour transparent black. The palette is
// not used.
HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9* device, const void* data, UINT dataSize, UINT width,
                                            UINT height, UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                            DWORD filter, DWORD mipFilter, D3DCOLOR colorKey, D3DXIMAGE_INFO* info,
                                            PALETTEENTRY* palette, IDirect3DTexture9** texture);

HRESULT D3DXGetImageInfoFromFileInMemory(const void* data, UINT dataSize, D3DXIMAGE_INFO* info);

// Only D3DXIFF_DDS is written; every level of the texture goes into the file in the texture's format.
HRESULT D3DXSaveTextureToFileInMemory(ID3DXBuffer** buffer, D3DXIMAGE_FILEFORMAT fileFormat, IDirect3DTexture9* texture,
                                      const PALETTEENTRY* palette);
