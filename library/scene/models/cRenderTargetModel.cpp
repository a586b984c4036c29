// The render-target model: the built-in quad or a mesh part showing the picture, the begin and end of a render
// pass into a texture, and the animator calls forwarded to the mesh.
#include "scene/models/cRenderTargetModel.h"

#include "graphics/directx/cDirectXGraphics.h"
#include "graphics/directx/cDirectXTexture.h"
#include "graphics/mesh/cMaterial.h"
#include "graphics/mesh/cMeshAnimator.h"
#include "graphics/shader/cDirectXShaderEffect.h"
#include "resource_man/cResourceHandle.h"
#include "scene/core/cGameObject.h"

#include <algorithm>

namespace {

constexpr int32_t kQuadFvf = D3DFVF_XYZ | D3DFVF_TEX1;

// The logical screen, upright: v = 1 at the bottom (y = 0), since render-target rows run from the top.
constexpr cRenderTargetModel::QuadVertex kQuad[4] = {
    {0, 0, 0, 0, 1}, {0, 768, 0, 0, 0}, {1024, 768, 0, 1, 0}, {1024, 0, 0, 1, 1}};

} // namespace

// DrawQuad uses the front layer, so the constructor must add it. The single stage modulates that
// layer's texture by the texture factor, which is how the built-in quad gets its tint.
cRenderTargetModel::cRenderTargetModel() {
    material.Reset(new cMaterial());
    material->GetLayers().emplace_back();
    material->GetStageStates().push_back(cTextureStageState::Modulate(D3DTA_TFACTOR));
    cResourceHandle effect;
    effect.AssignEffect("default");
    material->SetShader(effect.Get());
}

cRenderTargetModel::~cRenderTargetModel() = default;

// Without a mesh there is no animator, and every animator method here answers 0 or false or does
// nothing.
float cRenderTargetModel::GetLength() {
    return Animator() ? Animator()->GetCurrentLength() : 0.0f;
}

float cRenderTargetModel::GetTime() {
    return Animator() ? Animator()->GetTime() : 0.0f;
}

// Play and StopAnimation both pass 0 as the first argument, so a stop acts on what this play
// started.
void cRenderTargetModel::PlayAnimation(const std::string& name) {
    if (Animator())
        Animator()->Play(0, cAnimationRequest{1.0f, name, 0.0f, 0.0f});
}

void cRenderTargetModel::SetAnimationLoop(const std::string& name, bool loop) {
    if (Animator())
        Animator()->SetClipLoop(name, loop);
}

void cRenderTargetModel::SetTime(float seconds) {
    if (Animator())
        Animator()->SetTime(seconds);
}

void cRenderTargetModel::StopAnimation() {
    if (Animator())
        Animator()->Stop(0);
}

bool cRenderTargetModel::IsPlaying() {
    return Animator() && Animator()->GetPlaying();
}

// The name is checked against the animator's clip, even though GetCurrentName of this model
// answers empty.
bool cRenderTargetModel::IsPlayingNamed(const std::string& name) {
    return IsPlaying() && Animator()->GetCurrentName() == name;
}

void cRenderTargetModel::AttachToOwner(cGameObject* newOwner) {
    owner = newOwner;
    owner->properties.map.AddCallback("filter", this, &cRenderTargetModel::SetFilterText);
}

bool cRenderTargetModel::IsLooped() {
    return Animator() && Animator()->IsLooped();
}

void cRenderTargetModel::Update(float dt) {
    AdvanceAttachedAnimation(&meshInstance, dt);
}

// With the built-in quad the owner's local box is left as it was.
void cRenderTargetModel::UpdateBounds() {
    if (!owner || !HasMesh())
        return;
    owner->transform.localBox = meshInstance.GetMesh()->box;
    owner->transform.boundsDirty = true;
}

// When the mesh is missing or has no parts, the built-in quad's four vertices are loaded. A mesh
// that is loaded later is used instead, because DrawQuad tests HasMesh on each call.
void cRenderTargetModel::SetModelName(const std::string& name) {
    meshInstance.SetMesh(name);
    if (!HasMesh()) {
        quad.SetFormat(kQuadFvf, nullptr, 0);
        quad.SetData(kQuad, 4);
    }
    UpdateBounds();
}

void cRenderTargetModel::SetParameter(const std::string& name, float value) {
    if (Animator())
        Animator()->SetClipLength(name, value);
}

void cRenderTargetModel::SetTextureOffset(float u, float v) {
    meshInstance.SetTextureOffset(u, v);
}

bool cRenderTargetModel::HasMesh() const {
    return meshInstance.GetMesh() && !meshInstance.GetParts().empty();
}

// Only the first part's material changes; any other parts keep their own filter. The filter is
// reset to 0 first, so text that matches nothing leaves the reset value.
void cRenderTargetModel::SetFilterText(const std::string& text) {
    if (!HasMesh())
        return;
    cSharedPtr<cMaterial> partMaterial = meshInstance.GetParts().front().GetMaterial();
    if (!partMaterial)
        return;
    partMaterial->SetFilter(0);
    if (text == "true" || text == "linear")
        partMaterial->SetFilter(1);
    else if (text == "anisotropic")
        partMaterial->SetFilter(2);
}

// If no render target is current afterwards, nothing is filled or cleared.
void cRenderTargetModel::BeginRender(uint32_t fillArgb, cDirectXTexture* texture) {
    cDirectXGraphics* graphics = cDirectXGraphics::Instance();
    graphics->SetSeparateAlphaBlend(true, D3DBLENDOP_MAX);
    if (texture)
        graphics->SetRenderTarget(texture);
    else
        graphics->PushRenderTarget();
    cDirectXTexture* target = graphics->GetCurrentRenderTarget();
    if (!target)
        return;
    target->Fill(fillArgb);
    ClearDepth();
    if (!HasRenderArea())
        return;
    // The viewport is saved only when there is a render area, and DrawQuad restores it under the
    // same test, so the render area must not change between begin and end.
    savedViewport = graphics->GetViewport();
    // The clamp is written back to renderArea, so DrawQuad shows the clamped size. On a 1024 x 768
    // target, a width of 2000 becomes 1024 and a width of -5 becomes 1.
    renderArea.width = std::clamp(renderArea.width, 1, std::max(1, target->GetImageWidth()));
    renderArea.height = std::clamp(renderArea.height, 1, std::max(1, target->GetImageHeight()));
    graphics->SetViewport(
        cViewport{renderArea.x, renderArea.y, renderArea.width, renderArea.height, renderArea.minZ, renderArea.maxZ});
}

void cRenderTargetModel::BeginRenderPushed(uint32_t fillArgb) {
    BeginRender(fillArgb, nullptr);
}

void cRenderTargetModel::EndRender(cDirectXTexture* texture) {
    if (!texture) {
        EndRenderPopped();
        return;
    }
    // The texture stops being the target before DrawQuad samples it as the quad's picture.
    cDirectXGraphics::Instance()->SetRenderTarget(nullptr);
    DrawQuad(texture);
}

// This pairs with BeginRenderPushed; if the pop yields no texture, nothing is drawn.
void cRenderTargetModel::EndRenderPopped() {
    if (cDirectXTexture* texture = cDirectXGraphics::Instance()->PopRenderTarget())
        DrawQuad(texture);
}

void cRenderTargetModel::DrawQuad(cDirectXTexture* texture) {
    cDirectXGraphics* graphics = cDirectXGraphics::Instance();
    // While it is drawn, the texture reports only the render area's size, so the quad shows just
    // the drawn part. Afterwards the image rect it had before is restored.
    const bool area = HasRenderArea() && texture;
    RECT image{};
    if (area) {
        graphics->SetViewport(savedViewport);
        image = texture->GetImageRect();
        texture->SetImageSize(renderArea.width, renderArea.height);
    }
    // This undoes BeginRender's MAX alpha blend before the picture itself is blended into the
    // scene.
    graphics->SetSeparateAlphaBlend(false, D3DBLENDOP_ADD);
    if (owner)
        graphics->SetWorldTransform(owner->transform.worldMatrix);
    // A mesh shows the picture on its first part's first layer; otherwise the built-in quad is
    // drawn with the model's own material.
    if (HasMesh()) {
        meshInstance.GetParts().front().SetLayerTexture(0, texture);
        meshInstance.Draw(colour);
    } else {
        material->GetLayers().front().SetTexture(texture);
        graphics->GetQuadIndexBuffer().Select();
        quad.Select();
        if (cDirectXShaderEffect* effect = material->GetShaderEffect())
            effect->SetColour(colour);
        material->Apply();
        graphics->DrawIndexedWithColour(int(quad.GetCount()), 2, colour);
        material->Finish();
    }
    if (area)
        texture->SetImageSize(image.right - image.left, image.bottom - image.top);
}

void cRenderTargetModel::SetColour(const cColor& newColour) {
    colour = newColour;
}
