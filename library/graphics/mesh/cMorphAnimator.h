// The animator of morph meshes: blends per-vertex key frames of positions, normals and texture coordinates into
// the instance's own vertex copy.
#pragma once

#include "graphics/mesh/cMeshAnimator.h"

#include <vector>

class cMorphAnimator : public cMeshAnimator {
public:
    explicit cMorphAnimator(cMeshInstance* instance);

    bool WritesVertices() const override { return true; }
    bool IsLooped() const override { return (currentClip_.flags & kGSceneClipLoop) != 0; }
    void SetTime(float seconds) override;
    void Update(float dt) override;
    bool Play(int layer, const cAnimationRequest& request) override;
    void SetClipLoop(const std::string& name, bool loop) override;
    void SetLoop(bool loop) override;
    // Playing again only when the current clip has keys.
    void Resume(int layer) override;
    void Stop(int layer) override;
    // Writes the blend of the two keys into the own vertex copy when something changed.
    void Apply(cDirectXShaderEffect* effect) override;
    std::unique_ptr<cMeshAnimator> CloneFor(cMeshInstance* instance) const override;

    // The keys the blend runs between, counted from the mesh's first key value, and how far (0 to 1).
    int GetPreviousKey() const { return previousIndex_; }
    int GetNextKey() const { return nextIndex_; }
    float GetBlend() const { return blend_; }

private:
    struct Channel {
        const cGSceneMorphChannel* record;
        int offset;     // byte offset of the element in a vertex
        bool writable;  // the vertex holds the element; colours are never written
        bool positions; // 3-float values (positions, normals), else 2-float texture coordinates
    };

    // Moves the cursor past keys whose value the frame value is above.
    void Advance(float frameValue);
    float Key(int k) const { return keys_[k]; }

    std::vector<Channel> channels_;
    const float* keys_ = nullptr; // the mesh's key values
    int keyCount_ = 0;
    // The cursor, counted from the mesh's first key value; -1 for no first key.
    int firstKey_ = -1;
    int lastKey_ = -1;
    int previousKey_ = -1;
    int nextKey_ = -1;
    bool dirty_ = false;
    int previousIndex_ = 0;
    int nextIndex_ = 0;
    float blend_ = 0.0f;
    uint8_t mask_ = 0;
};
