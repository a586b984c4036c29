// The model that shows a mesh of a "gscene" resource: blend, filter and shader properties on its owner, and loads
// deferred while a scene is being built, with the animation requests made meanwhile replayed after the load.
#pragma once

#include "framework/cSharedPtr.h"
#include "graphics/directx/cBlendMode.h"
#include "graphics/mesh/cDeviceMeshInstance.h"
#include "scene/models/cObjectModel.h"

#include <string>
#include <utility>
#include <vector>

class cMeshAnimator;

// What was asked of a mesh model while its load waited.
struct cMeshModelPendingLoad {
    std::vector<std::pair<std::string, float>> parameters;
    std::vector<std::pair<std::string, bool>> loops;
    // A fraction of the length; negative: none.
    float position = -1.0f;
    std::string meshName;
    // In request order.
    std::vector<std::string> animations;
    bool playing = false;
};

class cMeshModel : public cObjectModel {
public:
    // With loadImmediately, meshes load at once even while the scene manager defers loads.
    explicit cMeshModel(bool loadImmediately = false);
    ~cMeshModel() override;

    float GetLength() override;
    float GetTime() override;
    void PlayAnimation(const std::string& name) override;
    void ResumeAnimation() override;
    void SetAnimationLoop(const std::string& name, bool loop) override;
    void SetForward(bool forward) override;
    void SetTime(float seconds) override;
    void SetPosition(float fraction) override;
    void StopAnimation() override;
    bool IsPlaying() override;
    bool IsPlayingNamed(const std::string& name) override;
    bool IsCurrent(const std::string& name) override;
    // Binds the owner's collision to this mesh and registers "shader", "filter", "model", "intensive" and
    // "alpha_blend" on the owner.
    void AttachToOwner(cGameObject* newOwner) override;
    bool IsLoadPending() override;
    std::string GetCurrentName() override;
    bool IsLooped() override;
    bool IsForward() override;
    cDeviceMeshInstance* GetMeshInstance() override;
    cDeviceMeshInstance* GetDeviceMeshInstance() override;
    void Draw() override;
    void Update(float dt) override;
    void UpdateBounds() override;
    void SetModelName(const std::string& name) override;
    // A model parameter of a scene: the length in seconds of the mesh clip of that name.
    void SetParameter(const std::string& name, float value) override;
    void SetTextureOffset(float u, float v) override;
    void ApplyPendingLoad() override;

    // Every part takes the "fx" effect of that name (none for an empty name).
    void SetShader(const std::string& name);
    void ApplyBlendMode();
    // The first part's material takes the filter; the others keep theirs.
    void ApplyFilter();

    // Property setters.
    void SetFilterText(const std::string& text);
    void SetIntensive(bool value);
    void SetAlphaBlend(bool value);

    const cBlendMode* blendMode = nullptr;
    cSharedPtr<cMeshModelPendingLoad> pendingLoad;
    cDeviceMeshInstance meshInstance;
    bool loadImmediately = false;
    bool alphaBlend = true;
    // Additive blending.
    bool intensive = false;
    // 0 point, 1 linear, 2 anisotropic.
    int filter = 0;

private:
    cMeshAnimator* Animator() const { return meshInstance.GetAnimator(); }
};
