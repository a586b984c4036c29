// The mesh model: its properties, immediate and deferred loading with the replay of recorded requests, drawing and
// the animator's frame.
#include "scene/models/cMeshModel.h"

#include "graphics/directx/DirectXGlobals.h"
#include "graphics/directx/cDirectXGraphics.h"
#include "graphics/directx/cDirectXVertexBuffer.h"
#include "graphics/mesh/cMeshAnimator.h"
#include "resource_man/cResourceHandle.h"
#include "scene/core/cGameObject.h"
#include "scene/core/cSceneManager.h"

namespace {

// Passed twice in every animation request that PlayAnimation makes.
constexpr float kFadeSeconds = 0.3f;

} // namespace

cMeshModel::cMeshModel(bool loadImmediately) : loadImmediately(loadImmediately) {
}

cMeshModel::~cMeshModel() = default;

float cMeshModel::GetLength() {
    return Animator() ? Animator()->GetCurrentLength() : 0.0f;
}

float cMeshModel::GetTime() {
    return Animator() ? Animator()->GetTime() : 0.0f;
}

void cMeshModel::PlayAnimation(const std::string& name) {
    // While a load waits, the name is recorded and playing is set; ApplyPendingLoad replays the
    // recorded names once the mesh and its animator exist.
    if (pendingLoad) {
        pendingLoad->animations.push_back(name);
        pendingLoad->playing = true;
        return;
    }
    if (Animator())
        Animator()->Play(0, cAnimationRequest{1.0f, name, kFadeSeconds, kFadeSeconds});
}

// Unlike Play and Stop, resuming is not recorded while a load waits.
void cMeshModel::ResumeAnimation() {
    if (Animator())
        Animator()->Resume(0);
}

void cMeshModel::SetAnimationLoop(const std::string& name, bool loop) {
    if (pendingLoad) {
        pendingLoad->loops.emplace_back(name, loop);
        return;
    }
    if (Animator())
        Animator()->SetClipLoop(name, loop);
}

void cMeshModel::SetForward(bool forward) {
    // While a load waits, the direction is ignored rather than recorded.
    if (!pendingLoad && Animator())
        Animator()->SetForward(forward);
}

void cMeshModel::SetTime(float seconds) {
    if (Animator())
        Animator()->SetTime(seconds);
}

void cMeshModel::SetPosition(float fraction) {
    if (pendingLoad) {
        pendingLoad->position = fraction;
        return;
    }
    // The fraction is of the current clip's length: 0.25 of a 2-second clip sets the time to 0.5
    // seconds.
    if (Animator())
        Animator()->SetTime(Animator()->GetCurrentLength() * fraction);
}

void cMeshModel::StopAnimation() {
    if (pendingLoad) {
        // This only clears the recorded flag, so of the Play and Stop requests made while a load
        // waits, the last one decides.
        pendingLoad->playing = false;
        return;
    }
    if (Animator())
        Animator()->Stop(0);
}

bool cMeshModel::IsPlaying() {
    return Animator() && Animator()->IsClipRunning();
}

bool cMeshModel::IsPlayingNamed(const std::string& name) {
    return IsPlaying() && Animator()->GetCurrentName() == name;
}

bool cMeshModel::IsCurrent(const std::string& name) {
    return Animator() && Animator()->GetCurrentName() == name;
}

void cMeshModel::AttachToOwner(cGameObject* newOwner) {
    // The owner's collision becomes this model's mesh; "model" is bound through the base-class
    // pointer, so changes of that property reach the virtual SetModelName.
    owner = newOwner;
    owner->transform.collision.ResetForModel(this);
    cPropertyMap& map = owner->properties.map;
    map.AddCallback("shader", this, &cMeshModel::SetShader);
    map.AddCallback("filter", this, &cMeshModel::SetFilterText);
    map.AddCallback("model", static_cast<cObjectModel*>(this), &cObjectModel::SetModelName);
    map.BindBoolCallbacks("intensive", this, nullptr, &cMeshModel::SetIntensive);
    map.BindBoolCallbacks("alpha_blend", this, nullptr, &cMeshModel::SetAlphaBlend);
}

bool cMeshModel::IsLoadPending() {
    return static_cast<bool>(pendingLoad);
}

std::string cMeshModel::GetCurrentName() {
    return Animator() ? Animator()->GetCurrentName() : std::string();
}

bool cMeshModel::IsLooped() {
    return Animator() && Animator()->IsLooped();
}

bool cMeshModel::IsForward() {
    return Animator() ? Animator()->GetForward() : true;
}

cDeviceMeshInstance* cMeshModel::GetMeshInstance() {
    return &meshInstance;
}

cDeviceMeshInstance* cMeshModel::GetDeviceMeshInstance() {
    return &meshInstance;
}

void cMeshModel::Draw() {
    // A deferred load is carried out at the latest on the first Draw.
    if (pendingLoad)
        ApplyPendingLoad();
    if (!meshInstance.GetMesh() || !owner)
        return;
    cDirectXGraphics::Instance()->SetWorldTransform(owner->transform.worldMatrix);
    meshInstance.Draw(owner->transform.worldColour);
}

void cMeshModel::Update(float dt) {
    AdvanceAttachedAnimation(&meshInstance, dt);
}

void cMeshModel::UpdateBounds() {
    if (!owner)
        return;
    const cGSceneMesh* mesh = meshInstance.GetMesh();
    // Without a mesh, the owner's local box is reset to an empty box rather than kept from an
    // earlier mesh.
    owner->transform.localBox = mesh ? mesh->box : cBoundingBox();
    owner->transform.boundsDirty = true;
}

void cMeshModel::SetModelName(const std::string& name) {
    // Loading is deferred only when the scene manager is not loading models at once and this model
    // was not built with loadImmediately; a new record replaces any earlier one and drops the
    // requests recorded for a previous name.
    if (!cSceneManager::Instance()->loadModelsNow && !loadImmediately) {
        pendingLoad.Reset(new cMeshModelPendingLoad());
        pendingLoad->meshName = name;
        return;
    }
    // On the immediate path the mesh is set, the current blend mode goes to its parts, the
    // "default" shader is chosen when shaders are enabled, and the owner's box is updated.
    meshInstance.SetMesh(name);
    ApplyBlendMode();
    if (g_shadersEnabled)
        SetShader("default");
    UpdateBounds();
}

void cMeshModel::SetParameter(const std::string& name, float value) {
    if (pendingLoad) {
        // Parameters are recorded in order and replayed before loops and animations, so clip
        // lengths are in place when the clips start.
        pendingLoad->parameters.emplace_back(name, value);
        return;
    }
    if (Animator())
        Animator()->SetClipLength(name, value);
}

void cMeshModel::SetTextureOffset(float u, float v) {
    meshInstance.SetTextureOffset(u, v);
}

void cMeshModel::ApplyPendingLoad() {
    if (!pendingLoad)
        return;
    // The record is moved out first so that pendingLoad is empty during the replay; otherwise each
    // replayed request would be recorded again instead of reaching the animator.
    cSharedPtr<cMeshModelPendingLoad> record = std::move(pendingLoad);
    meshInstance.SetMesh(record->meshName);
    ApplyBlendMode();
    ApplyFilter();
    if (Animator()) {
        // Requests replay in a fixed order: clip lengths, loop flags, animations, stop, position. Of the recorded
        // animations the latest one the mesh has wins.
        for (const auto& [name, value] : record->parameters)
            SetParameter(name, value);
        for (const auto& [name, loop] : record->loops)
            SetAnimationLoop(name, loop);
        // Example: with "walk" then "run" recorded on a mesh that has only "walk", "run" is tried
        // first and does not become current, then "walk" plays and the loop stops.
        for (auto it = record->animations.rbegin(); it != record->animations.rend(); ++it) {
            PlayAnimation(*it);
            if (GetCurrentName() == *it)
                break;
        }
        if (!record->playing)
            StopAnimation();
        if (record->position >= 0.0f)
            SetPosition(record->position);
    }
    UpdateBounds();
}

void cMeshModel::SetShader(const std::string& name) {
    cResourceHandle effect;
    if (!name.empty())
        effect.AssignEffect(name);
    meshInstance.SetShader(effect);
}

void cMeshModel::ApplyBlendMode() {
    cBlendMode mode;
    mode.enable = alphaBlend;
    // With blending on, the destination factor is one (additive) for intensive and inverse source
    // alpha otherwise; with it off, the other fields keep their defaults.
    if (alphaBlend)
        mode.destBlend = intensive ? D3DBLEND_ONE : D3DBLEND_INVSRCALPHA;
    // The returned pointer is kept in blendMode and given to each part that has a material; parts
    // without one are skipped.
    blendMode = cDirectXGraphics::Instance()->GetBlendMode(mode);
    for (cMeshPart& part : meshInstance.GetParts())
        if (cSharedPtr<cMaterial> material = part.GetMaterial())
            material->SetBlendMode(blendMode);
}

void cMeshModel::ApplyFilter() {
    std::vector<cMeshPart>& parts = meshInstance.GetParts();
    if (parts.empty())
        return;
    if (cSharedPtr<cMaterial> material = parts.front().GetMaterial())
        material->SetFilter(filter);
}

// "true" counts as linear too; any other text, the empty one included, gives point filtering (0).
void cMeshModel::SetFilterText(const std::string& text) {
    // Exact, case-sensitive names: "Linear" is not "linear".
    if (text == "true" || text == "linear")
        filter = 1;
    else if (text == "anisotropic")
        filter = 2;
    else
        filter = 0;
    ApplyFilter();
}

void cMeshModel::SetIntensive(bool value) {
    intensive = value;
    // This setter and SetAlphaBlend both reapply the blend mode at once to the parts the mesh has
    // now.
    ApplyBlendMode();
}

void cMeshModel::SetAlphaBlend(bool value) {
    alphaBlend = value;
    ApplyBlendMode();
}
