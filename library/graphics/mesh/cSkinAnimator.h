// The animator of skinned meshes: clips play as cross-fading tracks on a copy of the skin's node tree, the nodes'
// world matrices make a bone palette, and the palette moves the vertices on the CPU or goes to the shader as
// "g_Bones".
#pragma once

#include "framework/cMatrix.h"
#include "framework/cQuaternion.h"
#include "graphics/mesh/cMeshAnimator.h"
#include "graphics/mesh/cSkinTrack.h"
#include "graphics/shader/cEffectParameter.h"

#include <map>
#include <memory>
#include <vector>

class cSkinAnimator : public cMeshAnimator {
public:
    // The node tree, bones and tracks of the instance's skin.
    explicit cSkinAnimator(cMeshInstance* instance);
    ~cSkinAnimator() override;

    // True while the device cannot blend vertices itself (our device never can).
    bool WritesVertices() const override;
    bool IsLooped() const override { return true; }
    bool IsPlaying(int layer) const override;
    // The current clip runs through its length once, unless stopped; its track then goes on looping, but whoever
    // waits on the clip (the hint doll's gestures, a form's working phase) sees it done.
    bool IsClipRunning() const override;
    float GetLength(int layer) const override;
    // The palette matrix of the first bone of that name, else the identity.
    cMatrix GetNodeMatrix(const std::string& name) const override;
    void SetTime(float) override {}
    void Update(float dt) override;
    // Starts the clip's track on the layer, fading out the layer's others, and makes it the current clip; nothing
    // when there is no such clip or its track is still active.
    bool Play(int layer, const cAnimationRequest& request) override;
    void Resume(int) override {}
    // Fades out the layer's active tracks.
    void Stop(int layer) override;
    void Apply(cDirectXShaderEffect* effect) override;
    // Same skin, copied nodes and palette, new tracks, none active.
    std::unique_ptr<cMeshAnimator> CloneFor(cMeshInstance* instance) const override;

    // A node of the tree: its record, children, world matrix and what the tracks added this frame.
    struct Node {
        cGSceneNode record;
        std::vector<int> children;
        cMatrix world;
        cVector3 scaleSum;
        cVector3 translationSum;
        cQuaternion rotationSum{0.0f, 0.0f, 0.0f, 0.0f};
        float scaleWeight = 0.0f;
        float translationWeight = 0.0f;
        float rotationWeight = 0.0f;
        bool updated = false;
    };

    // The node with that key, depth first from the roots; -1 when there is none.
    int FindNode(uint32_t key) const;
    Node& GetNode(int index) { return nodes_[size_t(index)]; }
    const std::vector<cMatrix>& GetPalette() const { return palette_; }
    const std::vector<cSkinTrack*>& GetActiveTracks() const { return active_; }
    bool IsCpuSkinning() const { return cpuSkinning_; }
    float GetClipLengthOr(const std::string& name, float fallback) const;
    // The mesh's key values the tracks index.
    const float* GetKeys() const { return keys_; }
    int GetKeyCount() const { return keyCount_; }
    const cGSceneSkin& GetSkin() const { return *skin_; }
    const cGSceneData& GetData() const;
    const cGSceneSections& GetSections() const;

private:
    cSkinAnimator(cMeshInstance* instance, const cSkinAnimator& source);
    int CopyNode(uint32_t record);
    void MakeTracks();
    void BuildInfluences();
    void ComputeWorld(int node, const cMatrix& parent, bool forced);
    int FindNodeFrom(int node, uint32_t key) const;

    struct Influence {
        float weight;
        uint32_t bone;
    };

    const cGSceneSkin* skin_ = nullptr;
    const cGSceneBone* bones_ = nullptr;
    uint32_t boneCount_ = 0;
    const float* keys_ = nullptr;
    int keyCount_ = 0;
    std::vector<Node> nodes_;
    std::vector<int> roots_;
    std::vector<cMatrix> palette_;
    std::vector<int> boneNodes_; // the node carrying each bone, -1 for none
    std::map<std::string, std::unique_ptr<cSkinTrack>> tracks_;
    std::vector<cSkinTrack*> active_;
    std::vector<std::vector<Influence>> influences_; // per vertex of the mesh
    cDirectXShaderEffect* lastEffect_ = nullptr;
    cEffectParameter bonesParameter_;
    bool cpuSkinning_ = false;
};
