// One Direct3D texture with the size of the image it holds (which may be smaller than the texture), the scale
// from image to texture coordinates and the engine's pixel-format number. Render-target textures live in the
// default pool and are rebuilt (empty) after every device reset.
#pragma once

#include "graphics/directx/cDirectXDeviceObject.h"
#include "platform/d3d9/d3d9.h"

#include <cstdint>
#include <memory>
#include <span>

class cMemoryStream;

class cDirectXTexture : public cDirectXDeviceObject {
public:
    // The engine's pixel formats (stored in data as these numbers).
    enum {
        kFormatUnknown = 0,
        kFormatR8G8B8 = 1,
        kFormatA8R8G8B8 = 2,
        kFormatX8R8G8B8 = 3,
        kFormatR5G6B5 = 4,
        kFormatA1R5G5B5 = 5,
        kFormatA4R4G4B4 = 6,
        kFormatV8U8 = 7,
        kFormatYUY2 = 8,
        kFormatDXT5 = 9,
        kFormatDXT3 = 10,
        kFormatDXT1 = 11,
    };
    // The pool of a texture that was never created: outside Direct3D's pool values.
    static constexpr int32_t kNoPool = 0x7fffffff;

    struct LockResult {
        uint8_t* bits = nullptr;
        int32_t pitch = 0;
        int32_t height = 0;
    };

    // Empty: no texture, empty image, format 0, scales 1.
    cDirectXTexture();
    // Unbinds itself from the stages that hold it, leaves the device-object list, releases the texture.
    ~cDirectXTexture() override;

    // A texture of one level (render-target usage with the flag, which also registers it for resets). On failure
    // the object is empty and false comes back.
    bool Create(int32_t width, int32_t height, int32_t engineFormat, D3DPOOL pool, bool renderTarget);
    // A 32-bit render target of the size of the device's current render target.
    static std::unique_ptr<cDirectXTexture> CreateRenderTargetTexture();

    // Loads the image file from the stream's position to its end: through D3DX at its own size, else as a PVR or a
    // GIM file. Format 0 means the alpha-image format; managed picks the managed pool, else system memory. On
    // failure the object is empty, a log line says why, and false comes back.
    bool LoadFromMemory(cMemoryStream& stream, int32_t engineFormat, bool managed);
    // An "aimg" container: the colour image with the alpha image's grey level as its alpha, in the alpha-image
    // format (DXT3 sizes go up to powers of two), managed. Null when the colour image cannot be loaded; a missing
    // or unreadable alpha image only leaves the alpha out.
    static std::unique_ptr<cDirectXTexture> LoadAlphaImage(cMemoryStream& stream);
    // A "jimg" container (colour JPEG plus alpha JPEG), or a plain JPEG file, as A8R8G8B8. Null when the data
    // cannot be read or its colour cannot be decoded.
    static std::unique_ptr<cDirectXTexture> LoadJimgTexture(cMemoryStream& stream, bool managed);
    static std::unique_ptr<cDirectXTexture> LoadJpgTexture(cMemoryStream& stream, bool managed);

    // Binds the texture to a stage (0..7) and flags the stage; other stages are ignored.
    void Select(int stage) const;
    // The stage lets go of the texture it held, so nothing drawn next samples it; a stage above 0 is also switched
    // off (stage 0 keeps its operations: an untextured draw reads its texture as white).
    static void DisableTextureStage(int stage);

    // Level 0, whole, no flags; a null bits pointer (and a log line) on failure.
    LockResult Lock();
    void Unlock();
    // Sets the image rectangle to (0, 0, width, height) and recomputes the scales from the texture's size.
    void SetImageSize(int32_t width, int32_t height);
    // Fills level 0 with an ARGB colour.
    void Fill(uint32_t argb);
    // Level 0 becomes render target 0 of the device.
    void MakeRenderTarget();
    // Shares the other's texture and takes over its description, image, format, flags, scales and pool.
    void Assign(const cDirectXTexture& other);
    // Texture width x height x bytes per pixel of the engine format.
    int32_t GetMemorySize() const;

    void OnLostDevice() override;
    void OnResetDevice() override;

    IDirect3DTexture9* GetTexture() const { return texture_; }
    const D3DSURFACE_DESC& GetDesc() const { return desc_; }
    int32_t GetWidth() const { return static_cast<int32_t>(desc_.Width); }
    int32_t GetHeight() const { return static_cast<int32_t>(desc_.Height); }
    const RECT& GetImageRect() const { return imageRect_; }
    int32_t GetImageWidth() const { return imageRect_.right - imageRect_.left; }
    int32_t GetImageHeight() const { return imageRect_.bottom - imageRect_.top; }
    int32_t GetEngineFormat() const { return engineFormat_; }
    bool IsRenderTarget() const { return renderTarget_; }
    float GetScaleU() const { return scaleU_; }
    float GetScaleV() const { return scaleV_; }
    float GetScaleW() const { return scaleW_; }
    // A Direct3D pool value, or kNoPool.
    int32_t GetPool() const { return pool_; }

    // Conversions by the engine's format table; anything outside it maps to 0 and D3DFMT_UNKNOWN.
    static D3DFORMAT ToD3DFormat(int32_t engineFormat);
    static int32_t FromD3DFormat(D3DFORMAT format);
    // Bits per pixel for memory estimates.
    static int32_t GetBitsPerPixel(int32_t engineFormat);

    // The format for images loaded without an explicit one: A8R8G8B8 or DXT3, chosen by the graphics device.
    static int32_t GetAlphaImageFormat();
    static void SetAlphaImageFormat(int32_t engineFormat);

private:
    // The loaders' steps; each leaves the object empty when it fails.
    bool LoadImageBytes(std::span<const uint8_t> data, int32_t engineFormat, D3DPOOL pool);
    bool LoadDxt3AlphaImage(std::span<const uint8_t> colour, IDirect3DTexture9* alpha, UINT alphaHeight);
    static std::unique_ptr<cDirectXTexture> LoadJpeg(cMemoryStream& stream, bool managed, bool withAlpha);
    // Takes a texture made elsewhere with its image size; the description, format and scales follow from it.
    void Adopt(IDirect3DTexture9* texture, D3DPOOL pool, UINT imageWidth, UINT imageHeight);
    void MakeEmpty();
    void ReadDescription();
    void ReleaseTexture();
    void SetRenderTargetFlag(bool renderTarget);

    IDirect3DTexture9* texture_ = nullptr;
    D3DSURFACE_DESC desc_{};
    RECT imageRect_{0, 0, 0, 0};
    int32_t engineFormat_ = kFormatUnknown;
    bool renderTarget_ = false;
    float scaleU_ = 1.0f;
    float scaleV_ = 1.0f;
    float scaleW_ = 1.0f;
    int32_t pool_ = kNoPool;
};
