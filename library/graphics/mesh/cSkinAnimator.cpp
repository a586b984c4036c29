// Skeletal animation: the node tree, cross-fading tracks, the bone palette, CPU skinning and the shader palette.
#include "graphics/mesh/cSkinAnimator.h"

#include "framework/MathUtils.h"
#include "graphics/directx/DirectXGlobals.h"
#include "graphics/directx/cDirectXGraphics.h"
#include "graphics/directx/cDirectXVertexBuffer.h"
#include "graphics/mesh/cGSceneData.h"
#include "graphics/mesh/cMeshInstance.h"
#include "graphics/shader/cDirectXShaderEffect.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Weights at or below this are treated as nothing. A node then keeps its bind pose for that part,
// and a total track weight this small skips the frame.
constexpr float kSmallWeight = 0.0001f;

// Whether the device blends up to four matrices per vertex from a palette of 80 or more; only then do bones run
// on the device's fixed-function path.
bool DeviceBlendsVertices() {
    // Asked afresh on every call; WritesVertices, Update and Apply all depend on the answer.
    D3DCAPS9 caps{};
    if (!g_device || FAILED(g_device->GetDeviceCaps(&caps)))
        return false;
    return caps.MaxVertexBlendMatrices >= 4 && caps.MaxVertexBlendMatrixIndex >= 80;
}

} // namespace

// Points into the scene data for the skin, bones and keys, and copies the node tree into nodes_ so
// tracks can add into it per instance. Tracks are made only after the copy, because each track
// looks up its nodes through FindNode.
cSkinAnimator::cSkinAnimator(cMeshInstance* instance) : cMeshAnimator(instance) {
    const cGSceneMesh* mesh = instance->GetMesh();
    const cGSceneSections& sections = mesh->owner->GetSections();
    skin_ = &sections.skins[mesh->typeIndex];
    boneCount_ = skin_->bones.Count();
    bones_ = boneCount_ > 0 ? &sections.bones[skin_->bones.first] : nullptr;
    keyCount_ = int(mesh->keys.Count());
    keys_ = keyCount_ > 0 ? &sections.keyValues[mesh->keys.first] : nullptr;
    // The loader has checked that the nodes form a shallow forest.
    for (uint32_t r = skin_->roots.first; r < skin_->roots.end; ++r)
        roots_.push_back(CopyNode(r));
    // A bone value at or above boneCount_ is ignored. If several nodes carry the same bone, the
    // last one in copy order wins.
    boneNodes_.assign(boneCount_, -1);
    for (size_t n = 0; n < nodes_.size(); ++n)
        if (nodes_[n].record.bone < boneCount_)
            boneNodes_[nodes_[n].record.bone] = int(n);
    palette_.assign(boneCount_, cMatrix());
    MakeTracks();
    if (WritesVertices())
        BuildInfluences();
}

// Shares the scene pointers and copies the nodes, roots, palette and bone map by value. Tracks and
// influences are rebuilt so they belong to this instance.
cSkinAnimator::cSkinAnimator(cMeshInstance* instance, const cSkinAnimator& source)
    : cMeshAnimator(instance), skin_(source.skin_), bones_(source.bones_), boneCount_(source.boneCount_),
      keys_(source.keys_), keyCount_(source.keyCount_), nodes_(source.nodes_), roots_(source.roots_),
      palette_(source.palette_), boneNodes_(source.boneNodes_) {
    // Nodes refer to each other and to bones by index, so the copies are registered already.
    MakeTracks();
    if (WritesVertices())
        BuildInfluences();
    // A forced pass from every root gives each copied node a world matrix from its copied sums
    // before any update.
    for (int root : roots_)
        ComputeWorld(root, cMatrix(), true);
}

cSkinAnimator::~cSkinAnimator() = default;

const cGSceneData& cSkinAnimator::GetData() const {
    return *instance_->GetMesh()->owner;
}

const cGSceneSections& cSkinAnimator::GetSections() const {
    return GetData().GetSections();
}

// Copies depth first and returns the new index, so a parent always precedes its children. The
// parent is addressed by index after each child because emplace_back in the recursion can
// reallocate nodes_.
int cSkinAnimator::CopyNode(uint32_t record) {
    const cGSceneNode& source = GetSections().nodes[record];
    const int index = int(nodes_.size());
    nodes_.emplace_back();
    nodes_.back().record = source;
    for (uint32_t c = source.children.first; c < source.children.end; ++c) {
        const int child = CopyNode(c);
        nodes_[size_t(index)].children.push_back(child);
    }
    return index;
}

// One track per clip of the mesh, keyed by the clip's name string; a later clip with the same name
// replaces the earlier track.
void cSkinAnimator::MakeTracks() {
    const cGSceneMesh* mesh = instance_->GetMesh();
    const cGSceneData& data = GetData();
    for (uint32_t c = mesh->clips.first; c < mesh->clips.end; ++c) {
        const cGSceneMeshClip& clip = data.GetSections().meshClips[c];
        tracks_[data.GetString(clip.name)] = std::make_unique<cSkinTrack>(this, clip);
    }
}

// Turns each bone's influence list into per-vertex lists of (weight, bone). Vertex numbers count
// from the mesh's first vertex, as Apply reads them.
void cSkinAnimator::BuildInfluences() {
    const cGSceneSections& sections = GetSections();
    influences_.assign(instance_->GetMesh()->vertices.Count(), {});
    for (uint32_t b = 0; b < boneCount_; ++b)
        for (uint32_t i = bones_[b].influences.first; i < bones_[b].influences.end; ++i) {
            const cGSceneInfluence& influence = sections.influences[i];
            influences_[influence.vertex].push_back({influence.weight, b});
        }
}

// Pre-order search: a node is checked before its children, and the first match wins.
int cSkinAnimator::FindNodeFrom(int node, uint32_t key) const {
    if (nodes_[size_t(node)].record.key == key)
        return node;
    for (int child : nodes_[size_t(node)].children)
        if (int found = FindNodeFrom(child, key); found >= 0)
            return found;
    return -1;
}

int cSkinAnimator::FindNode(uint32_t key) const {
    for (int root : roots_)
        if (int found = FindNodeFrom(root, key); found >= 0)
            return found;
    return -1;
}

float cSkinAnimator::GetClipLengthOr(const std::string& name, float fallback) const {
    auto found = clipLengths_.find(name);
    return found != clipLengths_.end() ? found->second : fallback;
}

bool cSkinAnimator::WritesVertices() const {
    return !DeviceBlendsVertices();
}

// A finished track stays in active_ until the next Update removes it, so it is excluded here.
bool cSkinAnimator::IsPlaying(int layer) const {
    return std::any_of(active_.begin(), active_.end(), [layer](const cSkinTrack* track) {
        return track->GetLayer() == layer && track->GetState() != cSkinTrack::kFinished;
    });
}

// The longest active track on the layer, or 0 when the layer has none.
float cSkinAnimator::GetLength(int layer) const {
    float length = 0.0f;
    for (const cSkinTrack* track : active_)
        if (track->GetLayer() == layer)
            length = std::max(length, track->GetLength());
    return length;
}

// Linear search by bone name. The palette entry is the bone's offset times its node's world
// matrix, as built in Update.
cMatrix cSkinAnimator::GetNodeMatrix(const std::string& name) const {
    const cGSceneData& data = GetData();
    for (uint32_t b = 0; b < boneCount_; ++b)
        if (name == data.GetString(bones_[b].name))
            return palette_[b];
    return cMatrix();
}

bool cSkinAnimator::Play(int layer, const cAnimationRequest& request) {
    auto found = tracks_.find(request.clipName);
    if (found == tracks_.end())
        return false;
    cSkinTrack* track = found->second.get();
    // A track that is still fading out counts as active, so replaying its clip fails until the
    // fade has finished.
    if (std::find(active_.begin(), active_.end(), track) != active_.end())
        return false;
    // Starting a clip on a layer cross-fades from what played there.
    Stop(layer);
    playing_ = true;
    track->Start(layer, request.weight, request.fadeIn, request.fadeOut);
    active_.push_back(track);
    // Named as the other animators name their clip, so that a stop or a query by name reaches the skin.
    currentName_ = request.clipName;
    length_ = track->GetLength();
    return true;
}

bool cSkinAnimator::IsClipRunning() const {
    auto found = tracks_.find(currentName_);
    if (found == tracks_.end())
        return false;
    const cSkinTrack* track = found->second.get();
    const int state = track->GetState();
    return (state == cSkinTrack::kFadingIn || state == cSkinTrack::kFull) && !track->HasRunItsLength() &&
           std::find(active_.begin(), active_.end(), track) != active_.end();
}

void cSkinAnimator::Stop(int layer) {
    for (cSkinTrack* track : active_)
        if (track->GetLayer() == layer)
            track->FadeOut();
}

// Each frame: clears the per-node sums, advances every track, drops finished ones, and normalises
// the remaining weights to sum to 1. It then samples the tracks into the nodes, recomputes the
// world matrices and rebuilds the palette.
void cSkinAnimator::Update(float dt) {
    cDirectXVertexBuffer* own = instance_->GetOwnVertices();
    if (active_.empty() && !(own && own->IsContentsLost()))
        return;
    for (Node& node : nodes_) {
        node.scaleSum = node.translationSum = cVector3();
        node.rotationSum = cQuaternion{0.0f, 0.0f, 0.0f, 0.0f};
        node.scaleWeight = node.translationWeight = node.rotationWeight = 0.0f;
        node.updated = false;
    }
    for (cSkinTrack* track : active_)
        track->Update(dt);
    // Removed after their update, so a track that finishes this frame adds nothing to the pose.
    std::erase_if(active_, [](const cSkinTrack* track) { return track->GetState() == cSkinTrack::kFinished; });
    float sum = 0.0f;
    for (const cSkinTrack* track : active_)
        sum += track->GetWeight();
    playing_ = !active_.empty();
    if (active_.empty() || sum <= kSmallWeight)
        return;

    instance_->SetChangedChannels(cMeshInstance::kChangedPositions);
    // Example: track weights 0.3 and 0.9 sum to 1.2 and become 0.25 and 0.75.
    for (cSkinTrack* track : active_) {
        track->SetNormalisedWeight(track->GetWeight() / sum);
        track->Sample();
    }
    // Forced from the roots, so nodes without a sampled channel still get a world matrix from
    // their bind pose.
    for (int root : roots_)
        ComputeWorld(root, cMatrix(), true);
    // Only bones whose node was updated get a new entry; the others keep their previous palette
    // matrix.
    for (uint32_t b = 0; b < boneCount_; ++b) {
        const int node = boneNodes_[b];
        if (node >= 0 && nodes_[size_t(node)].updated)
            bones_[b].offset.Multiply(palette_[b], nodes_[size_t(node)].world);
    }
    // With a shader effect, the palette is uploaded in Apply and the vertices are not skinned on
    // the CPU.
    if (instance_->GetShaderEffect())
        return;
    if (!DeviceBlendsVertices()) {
        // The next Apply skins into the own copy again.
        cpuSkinning_ = true;
        if (own)
            own->ClearContentsLost();
    }
}

// Mixes the tracks' sums with the bind pose, using the weight the tracks left free. For example, a
// scale weight of 0.6 gives scaleSum + bindScale * 0.4. The local matrix uses row 3 for
// translation, and world = local * parent.
void cSkinAnimator::ComputeWorld(int index, const cMatrix& parent, bool forced) {
    Node& node = nodes_[size_t(index)];
    if (!forced && !node.updated)
        return;
    const cGSceneNode& bind = node.record;
    cQuaternion rotation = bind.bindRotation;
    if (node.rotationWeight > kSmallWeight)
        node.rotationSum.Slerp(rotation, bind.bindRotation, 1.0f - node.rotationWeight);
    // Blended rotations are sums of unit quaternions: back to unit length, so the matrix only turns.
    const float length = std::sqrt(rotation.x * rotation.x + rotation.y * rotation.y + rotation.z * rotation.z +
                                   rotation.w * rotation.w);
    if (length > 0.0f) {
        rotation.x /= length;
        rotation.y /= length;
        rotation.z /= length;
        rotation.w /= length;
    }
    cMatrix local;
    local.InitFromQuaternion(rotation);
    const cVector3 scale =
        node.scaleWeight > kSmallWeight ? node.scaleSum + bind.bindScale * (1.0f - node.scaleWeight) : bind.bindScale;
    local.ScaleRows(scale);
    const cVector3 translation = node.translationWeight > kSmallWeight
                                     ? node.translationSum + bind.bindTranslation * (1.0f - node.translationWeight)
                                     : bind.bindTranslation;
    local.m[3][0] = translation.x;
    local.m[3][1] = translation.y;
    local.m[3][2] = translation.z;
    local.Multiply(node.world, parent);
    node.updated = true;
    const cMatrix world = node.world;
    for (int child : std::vector<int>(node.children))
        ComputeWorld(child, world, true);
}

// On the CPU path, reads positions from the mesh's range of the shared buffer and writes weighted
// bone transforms into the own copy. Vertices without influences keep whatever the copy holds.
// With an effect, the palette goes to "g_Bones"; otherwise, on a blending device, it goes to the
// fixed-function blend matrices.
void cSkinAnimator::Apply(cDirectXShaderEffect* effect) {
    const cGSceneMesh* mesh = instance_->GetMesh();
    if (cpuSkinning_) {
        cDirectXVertexBuffer* own = instance_->GetOwnVertices();
        cDirectXVertexBuffer* shared = mesh->owner->GetVertexBuffer(mesh->vertexBuffer);
        const uint32_t n = mesh->vertices.Count();
        // Positions are the first three floats of a vertex.
        if (own && n > 0 && own->GetCount() >= n && own->GetStride() == shared->GetStride() && own->GetStride() >= 12) {
            uint8_t* out = own->Lock(0, 0);
            // The shared buffer is locked only when the own lock succeeded, and each buffer is
            // unlocked only if its own lock succeeded.
            const uint8_t* in = out ? shared->Lock(mesh->vertices.first, n) : nullptr;
            if (in) {
                const size_t stride = size_t(own->GetStride());
                for (uint32_t v = 0; v < n && v < influences_.size(); ++v) {
                    if (influences_[v].empty())
                        continue;
                    cVector3 source, sum, moved;
                    std::memcpy(&source, in + v * stride, 12);
                    for (const Influence& influence : influences_[v])
                        sum = sum + TransformPoint(moved, source, palette_[influence.bone]) * influence.weight;
                    std::memcpy(out + v * stride, &sum, 12);
                }
                shared->Unlock();
            }
            if (out)
                own->Unlock();
        }
    }
    if (effect) {
        if (effect != lastEffect_) {
            // Only when the first effect arrives does the instance switch to the shared vertices;
            // the parameter handle is looked up again for each new effect.
            if (!lastEffect_)
                instance_->UseSharedVertices();
            lastEffect_ = effect;
            bonesParameter_ = effect->GetParameter("g_Bones");
        }
        if (bonesParameter_.IsValid() && !palette_.empty()) {
            std::vector<D3DXMATRIX> matrices;
            for (const cMatrix& m : palette_)
                matrices.push_back(ToD3DXMatrix(m));
            bonesParameter_.effect->SetMatrixArray(bonesParameter_.handle, matrices.data(), UINT(matrices.size()));
        }
    } else if (DeviceBlendsVertices()) {
        cDirectXGraphics* graphics = cDirectXGraphics::Instance();
        graphics->EnableVertexBlend(true);
        for (uint32_t b = 0; b < boneCount_; ++b) {
            cMatrix world;
            // Each blend matrix is the palette entry times the global world matrix.
            palette_[b].Multiply(world, g_worldMatrix);
            graphics->SetBlendWorldTransform(int(b), world);
        }
    }
}

// The private constructor shares the skin and copies the node state; none of the new tracks is
// active.
std::unique_ptr<cMeshAnimator> cSkinAnimator::CloneFor(cMeshInstance* instance) const {
    return std::unique_ptr<cMeshAnimator>(new cSkinAnimator(instance, *this));
}
