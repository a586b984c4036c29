// The model of the objects that draw their subtree into a texture and show it: a textured quad (a built-in
// 1024 x 768 screen quad, or the first part of a named mesh) with the calls to begin and end a render pass.
#pragma once

#include "framework/cColor.h"
#include "framework/cSharedPtr.h"
#include "graphics/directx/cDirectXDepthSurface.h"
#include "graphics/directx/cDirectXVertexBuffer.h"
#include "graphics/directx/cViewport.h"
#include "graphics/mesh/cDeviceMeshInstance.h"
#include "scene/models/cObjectModel.h"

#include <cstdint>
#include <string>

class cDirectXTexture;
class cMaterial;
class cMeshAnimator;

// A part of the target drawn into; width or height 0: the whole target.
struct cRenderArea {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    float minZ = 0.0f;
    float maxZ = 0.0f;
};

class cRenderTargetModel : public cObjectModel {
public:
    // The built-in quad's vertex: position and one texture coordinate pair (FVF 0x102).
    struct QuadVertex {
        float x, y, z;
        float u, v;
    };

    cRenderTargetModel();
    ~cRenderTargetModel() override;

    float GetLength() override;
    float GetTime() override;
    void PlayAnimation(const std::string& name) override;
    void ResumeAnimation() override {}
    void SetAnimationLoop(const std::string& name, bool loop) override;
    void SetForward(bool) override {}
    void SetTime(float seconds) override;
    void SetPosition(float) override {}
    void StopAnimation() override;
    bool IsPlaying() override;
    bool IsPlayingNamed(const std::string& name) override;
    bool IsCurrent(const std::string&) override { return false; }
    // Adds the setter-only "filter" to the owner.
    void AttachToOwner(cGameObject* newOwner) override;
    std::string GetCurrentName() override { return std::string(); }
    bool IsLooped() override;
    // The owner shows the picture through DrawQuad.
    void Draw() override {}
    void Update(float dt) override;
    void UpdateBounds() override;
    // A mesh with at least one part, else the built-in quad.
    void SetModelName(const std::string& name) override;
    // The length in seconds of the mesh clip of that name.
    void SetParameter(const std::string& name, float value) override;
    void SetTextureOffset(float u, float v) override;

    // The texture (or, for null, a target pushed on the device's stack) becomes the render target, filled with
    // the colour; separate alpha blending with MAX keeps the largest alpha drawn into it.
    virtual void BeginRender(uint32_t fillArgb, cDirectXTexture* texture);
    virtual void BeginRenderPushed(uint32_t fillArgb);
    // Back to the previous target, then the quad with the picture.
    virtual void EndRender(cDirectXTexture* texture);
    virtual void EndRenderPopped();
    // The quad with the texture, tinted by the quad colour, at the owner's world matrix.
    virtual void DrawQuad(cDirectXTexture* texture);
    virtual void SetColour(const cColor& colour);

    void SetRenderArea(const cRenderArea& area) { renderArea = area; }
    // "true" or "linear": linear, "anisotropic": the device's best, else point; only with a mesh.
    void SetFilterText(const std::string& text);

    bool HasMesh() const;
    bool HasRenderArea() const { return renderArea.width != 0 && renderArea.height != 0; }

    cDeviceMeshInstance meshInstance;
    cDirectXVertexBuffer quad;
    cDirectXDepthSurface depthSurface;
    cColor colour{1.0f, 1.0f, 1.0f, 1.0f};
    cSharedPtr<cMaterial> material;
    cRenderArea renderArea;
    cViewport savedViewport;

private:
    cMeshAnimator* Animator() const { return meshInstance.GetAnimator(); }
};
