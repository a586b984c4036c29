// Mesh instances: binding a mesh by name, copies, own vertex copies, locking and animators.
#include "graphics/mesh/cMeshInstance.h"

#include "graphics/directx/cDirectXIndexBuffer.h"
#include "graphics/directx/cDirectXVertexBuffer.h"
#include "graphics/mesh/cFlipbookAnimator.h"
#include "graphics/mesh/cGSceneData.h"
#include "graphics/mesh/cMorphAnimator.h"
#include "graphics/mesh/cSkinAnimator.h"
#include "graphics/resource/cResourceGScene.h"

// SetMesh resolves a name to a mesh record of a scene resource and builds one part per draw range,
// plus an animator for morph, flipbook and skin meshes. Copies and Assign go through CopyFrom,
// which shares the parts and buffers and clones the animator. An animator that rewrites vertices
// makes the instance draw from its own vertex buffer, which copies share by reference count.
// vertexBuffer_, firstVertex_ and vertexEnd_ describe the range the draw uses, whether that is the
// own copy or the shared buffer. ClearMesh and the destructor drop the animator and parts before
// the scene reference goes.
cMeshInstance::cMeshInstance() = default;

cMeshInstance::cMeshInstance(const std::string& name) {
    SetMesh(name);
}

cMeshInstance::cMeshInstance(const cMeshInstance& other) {
    CopyFrom(other);
}

cMeshInstance::~cMeshInstance() {
    // The animator and the parts go before the scene reference that their records belong to.
    animator_.reset();
    parts_.clear();
    ownVertices_.Release();
}

cMeshInstance& cMeshInstance::Assign(const cMeshInstance& other) {
    if (&other == this)
        return *this;
    // This is read before CopyFrom overwrites ownVertices_. If the target had its own copy and
    // afterwards only shares the source's, it gets a fresh one. If CopyFrom already made a copy,
    // the pointers differ and nothing more happens.
    const bool hadOwnVertices = static_cast<bool>(ownVertices_);
    // The old animator goes before CopyFrom replaces the parts and the scene reference its records
    // belong to.
    DeleteAnimator();
    CopyFrom(other);
    if (hadOwnVertices && ownVertices_.Get() == other.ownVertices_.Get()) {
        ownVertices_.Release();
        CreateOwnVertices();
    }
    return *this;
}

void cMeshInstance::CopyFrom(const cMeshInstance& other) {
    scene_ = other.scene_;
    mesh_ = other.mesh_;
    firstVertex_ = other.firstVertex_;
    vertexEnd_ = other.vertexEnd_;
    vertexBuffer_ = other.vertexBuffer_;
    indexBuffer_ = other.indexBuffer_;
    parts_ = other.parts_;
    // Shared, so a copy drawing from the source's own vertices keeps them alive.
    ownVertices_ = other.ownVertices_;
    animator_ = other.animator_ ? other.animator_->CloneFor(this) : nullptr;
    // A copy whose animator rewrites vertices writes into a copy of its own, never into the source's.
    if (animator_ && animator_->WritesVertices()) {
        ownVertices_.Release();
        CreateOwnVertices();
    }
}

void cMeshInstance::ClearMesh() {
    animator_.reset();
    parts_.clear();
    ownVertices_.Release();
    mesh_ = nullptr;
    vertexBuffer_ = nullptr;
    indexBuffer_ = nullptr;
    firstVertex_ = vertexEnd_ = 0;
}

void cMeshInstance::SetMesh(const std::string& name) {
    if (name.empty()) {
        ClearMesh();
        return;
    }
    // Only the first dot splits: "tree.oak" gives file "tree" and mesh "oak", and "a.b.c" gives
    // file "a" and mesh "b.c". Without a dot, substr keeps the whole name as the file.
    const size_t dot = name.find('.');
    const std::string file = name.substr(0, dot);
    const std::string meshName = dot == std::string::npos ? std::string("dummy") : name.substr(dot + 1);

    cResourceHandle scene;
    // The new scene is held before the old handle is replaced below, so switching between meshes
    // of one file never drops that file's reference count to zero.
    scene.Assign(file);
    const cGSceneData* data = scene ? scene.GetAs<cResourceGScene>()->GetData() : nullptr;
    const cGSceneMesh* mesh = data ? data->FindMesh(meshName) : nullptr;
    // What belonged to the previous mesh goes before its scene may be released.
    ClearMesh();
    scene_ = std::move(scene);
    // A missing mesh keeps the scene reference but leaves mesh_ null.
    if (!mesh)
        return;

    mesh_ = mesh;
    vertexBuffer_ = data->GetVertexBuffer(mesh->vertexBuffer);
    firstVertex_ = mesh->vertices.first;
    vertexEnd_ = mesh->vertices.end;
    indexBuffer_ = data->GetIndexBuffer(mesh->indexBuffer);
    const cGSceneSections& sections = data->GetSections();
    for (uint32_t p = mesh->parts.first; p < mesh->parts.end; ++p)
        parts_.emplace_back(*mesh, sections.parts[p]);

    switch (mesh->type) {
    case kGSceneMeshMorph:
        animator_ = std::make_unique<cMorphAnimator>(this);
        break;
    case kGSceneMeshFlipbook:
        animator_ = std::make_unique<cFlipbookAnimator>(this);
        break;
    case kGSceneMeshSkin:
        animator_ = std::make_unique<cSkinAnimator>(this);
        break;
    default:
        break;
    }
    // The scene's buffer is shared by every instance of the mesh, so a vertex-writing animator
    // writes into the instance's own copy and leaves the scene's buffer unchanged.
    if (animator_ && animator_->WritesVertices())
        CreateOwnVertices();
}

void cMeshInstance::SetShader(const cResourceHandle& effect) {
    for (cMeshPart& part : parts_)
        if (cSharedPtr<cMaterial> material = part.GetMaterial())
            material->SetShader(effect.Get());
}

cDirectXShaderEffect* cMeshInstance::GetShaderEffect() const {
    if (parts_.empty())
        return nullptr;
    cSharedPtr<cMaterial> material = parts_.front().GetMaterial();
    return material ? material->GetShaderEffect() : nullptr;
}

void cMeshInstance::SetTextureOffset(float u, float v) {
    // Marks the texture coordinate channel as changed. The offset goes into each part's material,
    // which copies of this instance share.
    changedChannels_ |= kChangedTexCoords;
    for (cMeshPart& part : parts_)
        part.SetTextureOffset(u, v);
}

uint8_t* cMeshInstance::LockVertices() {
    if (!mesh_)
        return nullptr;
    // The own copy holds only this mesh's vertices, so it is locked from 0 over its whole count.
    if (ownVertices_)
        return ownVertices_->GetCount() > 0 ? ownVertices_->Lock(0, 0) : nullptr;
    cDirectXVertexBuffer* shared = mesh_->owner->GetVertexBuffer(mesh_->vertexBuffer);
    // A count of 0 would lock to the end of the buffer.
    return mesh_->vertices.Count() > 0 ? shared->Lock(mesh_->vertices.first, mesh_->vertices.Count()) : nullptr;
}

void cMeshInstance::UnlockVertices() {
    if (!mesh_)
        return;
    if (ownVertices_)
        ownVertices_->Unlock();
    else
        mesh_->owner->GetVertexBuffer(mesh_->vertexBuffer)->Unlock();
}

uint16_t* cMeshInstance::LockIndices() {
    if (!mesh_ || !indexBuffer_ || mesh_->indices.Count() == 0)
        return nullptr;
    return indexBuffer_->Lock(mesh_->indices.first, mesh_->indices.Count());
}

void cMeshInstance::UnlockIndices() {
    if (mesh_ && indexBuffer_)
        indexBuffer_->Unlock();
}

cDirectXVertexBuffer* cMeshInstance::CreateOwnVertices() {
    if (!mesh_)
        return nullptr;
    // The copy is made only once. Later calls just point the draw range back at it, keeping
    // whatever was written there, for example after UseSharedVertices.
    if (!ownVertices_) {
        cDirectXVertexBuffer* shared = mesh_->owner->GetVertexBuffer(mesh_->vertexBuffer);
        auto* own = new cDirectXVertexBuffer();
        ownVertices_.Reset(own);
        own->CopyFormat(*shared);
        const uint32_t count = mesh_->vertices.Count();
        if (count > 0) {
            // The copy takes the mesh's range [first, first + count) of the shared buffer, which
            // is why the draw range below starts at 0.
            const uint8_t* source = shared->Lock(mesh_->vertices.first, count);
            own->SetData(source, count);
            shared->Unlock();
        }
    }
    vertexBuffer_ = ownVertices_.Get();
    firstVertex_ = 0;
    vertexEnd_ = ownVertices_->GetCount();
    return ownVertices_.Get();
}

void cMeshInstance::UseSharedVertices() {
    if (!mesh_)
        return;
    vertexBuffer_ = mesh_->owner->GetVertexBuffer(mesh_->vertexBuffer);
    firstVertex_ = mesh_->vertices.first;
    vertexEnd_ = mesh_->vertices.end;
}

void cMeshInstance::SetAnimator(std::unique_ptr<cMeshAnimator> animator) {
    if (animator.get() != animator_.get())
        animator_ = std::move(animator);
}

void cMeshInstance::DeleteAnimator() {
    animator_.reset();
}
