// The target object.
#include "scene/objects/cGameTargetObject.h"

#include "graphics/directx/cDirectXGraphics.h"
#include "graphics/mesh/cMaterial.h"
#include "resource_man/cResourceHandle.h"
#include "scene/core/cSceneManager.h"

cGameTargetObject::cGameTargetObject(const std::string& name, cGameObject* parent) : cGameObject(name, parent) {
    cPropertyMap& map = properties.map;
    // Only a setter is bound; "texture_update" makes the batch add the first part's texture offset
    // to the coordinates.
    map.BindBoolCallbacks("texture_update", this, nullptr, &cGameTargetObject::SetTextureUpdate);
    map.BindBoolCallbacks("alpha_blend", this, nullptr, &cGameTargetObject::SetAlphaBlend);
    // Blending is on by default, before any property is read.
    SetAlphaBlend(true);
}

cGameTargetObject::~cGameTargetObject() = default;

const char* cGameTargetObject::GetTypeName() {
    return "target_object";
}

void cGameTargetObject::SetTextureUpdate(bool value) {
    batch.useTextureOffset = value;
}

void cGameTargetObject::SetAlphaBlend(bool value) {
    cBlendMode mode;
    mode.enable = value;
    mode.blendOp = D3DBLENDOP_ADD;
    mode.srcBlend = D3DBLEND_SRCALPHA;
    mode.destBlend = D3DBLEND_INVSRCALPHA;
    // The graphics object returns a blend-mode pointer for this description; it is stored and
    // later given both to the material and to the device.
    blendMode = cDirectXGraphics::Instance()->GetBlendMode(mode);
}

void cGameTargetObject::OnLoaded() {
    std::string texture;
    properties.map.GetText("texture", texture);
    // Without a "texture" property an empty name goes to AssignTexture.
    CreateTarget(kVertexFormat, texture);
}

void cGameTargetObject::CreateTarget(int32_t vertexFormat, const std::string& textureName) {
    cResourceHandle texture;
    texture.AssignTexture(textureName);
    // Each call makes a new material that replaces the one the batch held; only meshes whose first
    // part's first layer uses this same texture are batched.
    batch.batchMaterial.Reset(new cMaterial(texture.Get()));
    cResourceHandle shader;
    shader.AssignEffect("default_color");
    batch.batchMaterial->SetShader(shader.Get());
    // One texture stage: the texture modulated by the vertex diffuse colour.
    batch.batchMaterial->GetStageStates().assign(1, cTextureStageState::Modulate(D3DTA_DIFFUSE));
    batch.batchMaterial->SetFilter(1);
    // SetFormat clears the batch's cache, so the next rebuild rewrites every mesh.
    batch.SetFormat(vertexFormat);
}

void cGameTargetObject::CollectDrawItems(cDrawQueue& queue, cCamera** camera) {
    // The object queues itself first, then collects its subtree into its own list, through a copy
    // of the camera pointer, so a camera change made in the subtree does not reach the caller's
    // pointer.
    queue.push_back({this, *camera});
    ownList.clear();
    cCamera* context = *camera;
    cGameObject::CollectDrawItems(ownList, &context);
    // Sorting fixes the list positions, which the batch uses to tell which meshes must be
    // rewritten.
    cSceneManager::SortDrawQueue(ownList);
    // Vertices are stored in the target's space; Draw sets the world matrix back to the target's,
    // which returns them to world space.
    batch.toTargetSpace = transform.GetInverseWorldMatrix();
    batch.Rebuild(ownList, queue);
}

void cGameTargetObject::Draw() {
    cDirectXGraphics* graphics = cDirectXGraphics::Instance();
    graphics->SetWorldTransform(transform.worldMatrix);
    // Depth test and blend mode are taken here and restored after the batch draw.
    const bool depth = graphics->IsDepthTestEnabled();
    graphics->EnableDepthTest(false);
    const cBlendMode* previous = graphics->GetCurrentBlendMode();
    // The material sets the blend mode as it is applied: it carries the object's.
    if (batch.batchMaterial)
        batch.batchMaterial->SetBlendMode(blendMode);
    graphics->SetBlendMode(blendMode);
    batch.Draw();
    graphics->SetBlendMode(previous);
    graphics->EnableDepthTest(depth);
}
