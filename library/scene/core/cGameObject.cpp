// The game object: construction and destruction order, loading from compiled scene nodes, and the per-frame
// update, input, refresh and draw walks.
#include "scene/core/cGameObject.h"

#include "framework/MathUtils.h"
#include "framework/cLog.h"
#include "framework/cNameRegistry.h"
#include "graphics/cCamera.h"
#include "graphics/directx/DirectXGlobals.h"
#include "graphics/directx/cDirectXGraphics.h"
#include "scene/core/cAnimationPlayer.h"
#include "scene/core/cDeleteObserver.h"
#include "scene/core/cGUIDHandler.h"
#include "scene/core/cSceneManager.h"
#include "scene/data/cSceneData.h"
#include "scene/models/cObjectModel.h"

#include <algorithm>
#include <mutex>

namespace {

// Compiled scenes only require children to follow their parent, so a damaged one can nest as deep as it has
// nodes; deeper branches are not built.
constexpr int kMaxLoadDepth = 512;
// Counts the current nesting of CreateChildObjects on each thread, so a load on another thread
// keeps its own count.
thread_local int t_loadDepth = 0;

// operator[] makes an empty slot when the event has none yet; map elements keep their address, so
// the returned pointer stays valid for the map's life even as other events are added.
cSharedPtr<cDelegate>* EventSlot(std::map<int, cSharedPtr<cDelegate>>& handlers, std::string_view event) {
    return &handlers[cNameRegistry::Instance()->GetId(event)];
}

} // namespace

// Members start in declaration order, so eventHandlers already exists when the two slot pointers
// are taken from it.
cGameObject::cGameObject(const std::string& name, cGameObject* parent)
    : node(this), name(name), deleteHandler(EventSlot(eventHandlers, "on_delete")),
      inputHandler(EventSlot(eventHandlers, "on_input")), properties(this), animation(this) {
    modelAnimation.owner = this;
    if (parent)
        node.SetParent(parent, false);
    // Computes world matrix, colour and in-tree flags at once, against the parent just joined when
    // there is one.
    RefreshTree(true, true);
    // Binds property names to fields, so text set later by LoadFromNode lands in them; "uid" has
    // only a setter (SetGuid), and "collision" is parsed by SetCollision.
    properties.map.BindInt("sort", &sort);
    properties.map.AddBool("light_rec", &lightRec);
    properties.map.AddBool("visible", &properties.active);
    properties.map.AddAccessor("uid", this, nullptr, &cGameObject::SetGuid);
    properties.map.AddCallback("collision", this, &cGameObject::SetCollision);
}

cGameObject::~cGameObject() {
    if (guidHandler)
        guidHandler->Unregister(this);
    // The "on_delete" handler runs before the observers are told and before the object leaves its
    // parent, so it still sees the object in the tree.
    if (*deleteHandler)
        (*deleteHandler)->Invoke(this);
    cDeleteObserver::NotifyDeleted(this);
    // Leaving the parent here is what takes this object out of its parent's children vector, which
    // the child loop below relies on.
    node.SetParent(nullptr, false);
    // Exists is checked first so that a destructor running without a scene manager does not reach
    // for one.
    if (cSceneManager::Exists()) {
        cSceneManager::Instance()->SetModal(this, false);
        cSceneManager::Instance()->ForgetQueued(this);
    }
    // The children go last first, each with its subtree; each one's own destructor takes it out of the vector.
    // They go before this object's members, so their "on_delete" handlers still find their parent whole.
    while (!node.children.empty()) {
        cGameObject* child = node.children.back();
        delete child;
    }
}

void cGameObject::OnLoaded() {
}

void cGameObject::PreInput() {
}

bool cGameObject::OnInput() {
    if (*inputHandler)
        (*inputHandler)->Invoke(this);
    // The handler's result is not used; the base type never restricts its children.
    return false;
}

void cGameObject::OnEnabledChanged() {
}

void cGameObject::SetModel(const std::string& modelName) {
    if (model)
        model->SetModelName(modelName);
}

const char* cGameObject::GetTypeName() {
    return "object";
}

void cGameObject::Draw() {
    if (model)
        model->Draw();
}

void cGameObject::CollectDrawItems(cDrawQueue& queue, cCamera** camera) {
    // An object with world alpha at or below 0.0001 is skipped with its whole subtree, since its
    // children are never visited.
    if (transform.worldColour.a <= 0.0001f)
        return;
    if (model || drawWithoutModel) {
        bool visible = true;
        // Culling needs both a camera and the manager's culling switch; otherwise every object
        // with a model or drawWithoutModel is queued. The world box is rebuilt only when flagged
        // dirty.
        if (*camera && cSceneManager::Instance()->culling) {
            if (transform.boundsDirty)
                transform.UpdateWorldBounds();
            visible = (*camera)->GetFrustum().IntersectsBox(transform.worldBox);
        }
        if (visible)
            queue.push_back({this, *camera});
    }
    // Only active children are visited; the object's own active flag is left to whoever calls it.
    for (cGameObject* child : node.children)
        if (child->properties.active)
            child->CollectDrawItems(queue, camera);
}

int cGameObject::Update(float dt) {
    if (model)
        model->Update(dt);
    if (animation.player && animation.player->playing)
        animation.player->Update(dt);
    std::vector<cGameObject*>& children = node.children;
    // MoveAmongSiblings clears this flag when a child's update reorders these children, and the
    // loop then stops for this frame instead of walking a reshuffled vector.
    node.childrenUnchanged = true;
    for (size_t i = 0; i < children.size();) {
        cGameObject* child = children[i];
        // A flagged child is deleted even when inactive. It leaves the vector before the delete
        // and i stays put: with children A, B, C and B flagged, C moves to index 1 and is updated
        // next.
        if (child->deletePending) {
            children.erase(children.begin() + std::ptrdiff_t(i));
            delete child;
            continue;
        }
        if (child->properties.active) {
            child->Update(dt);
            if (!node.childrenUnchanged)
                break;
        }
        ++i;
    }
    return 0;
}

void cGameObject::DrawImmediate() {
    // Unlike CollectDrawItems, this checks the object's own active flag, so an inactive root draws
    // nothing.
    if (!properties.active)
        return;
    if (model)
        model->Draw();
    for (size_t i = 0; i < node.children.size(); ++i)
        node.children[i]->DrawImmediate();
}

void cGameObject::ApplyPendingModel() {
    if (model)
        model->ApplyPendingLoad();
    // Pending loads are applied through the whole subtree, whatever the active flags.
    for (size_t i = 0; i < node.children.size(); ++i)
        node.children[i]->ApplyPendingModel();
}

void cGameObject::LoadFromNode(const cSceneNode& sceneNode) {
    const cSceneData* scene = sceneNode.scene;
    // Without its scene nothing is loaded, no children are made and OnLoaded is not called.
    if (!scene) {
        KLOG(kLogError, "Object %s: scene node without its scene\n", name.c_str());
        return;
    }
    if (sceneNode.model != -1)
        SetModel(scene->GetString(sceneNode.model));
    // The base SetModel does nothing without a model, so parameters reach only types that embed
    // one.
    if (model)
        for (const cSceneModelParameter& parameter : scene->GetParameters(sceneNode))
            model->SetParameter(scene->GetString(parameter.name), parameter.value);

    transform.localMatrix = scene->GetMatrix(sceneNode);
    transform.localColour = scene->GetColour(sceneNode);
    transform.localMatrixChanged = true;
    transform.localColourChanged = true;
    bool force = true;
    transform.UpdateWorldMatrix(force);
    // Reset so the colour update is forced even if the matrix update changed the variable.
    force = true;
    transform.UpdateWorldColour(force);

    if (sceneNode.motion != -1)
        animation.SetAnimationSet(scene->GetString(sceneNode.motion));
    // Clips are entered only when a player exists, which SetAnimationSet may have made.
    if (animation.player)
        animation.player->AddClips(scene->GetClips(sceneNode));

    for (const cSceneProperty& property : scene->GetProperties(sceneNode))
        properties.map.SetText(scene->GetString(int32_t(property.name)),
                               property.value == -1 ? "" : scene->GetString(property.value));

    CreateChildObjects(sceneNode, "cGameObject", 266, 267);
    // Called after the children are built, so an override sees the whole loaded subtree.
    OnLoaded();
}

void cGameObject::CreateChildObjects(const cSceneNode& sceneNode, const char* logSource, int parentLine,
                                     int createLine) {
    const cSceneData* scene = sceneNode.scene;
    if (!scene)
        return;
    std::span<const cSceneNode> children = scene->GetChildren(sceneNode);
    if (children.empty())
        return;
    // Subscenes copy nodes of other scenes, so a scene can reach itself; the depth bounds that as well.
    if (t_loadDepth >= kMaxLoadDepth) {
        KLOG(kLogError, "Object %s: scene nested deeper than %d objects, children skipped\n", name.c_str(),
             kMaxLoadDepth);
        return;
    }
    // Raised only after every early return and lowered after the loop, so the count always matches
    // the nesting: the 513th nested call logs and builds nothing.
    ++t_loadDepth;
    cDirectXGraphics::Instance();
    // The graphics singleton is obtained first, so g_shadersEnabled is read only once it exists.
    const bool shaders = g_shadersEnabled;
    cObjectFactory& factory = cSceneManager::Instance()->factory;
    for (const cSceneNode& child : children) {
        if (!child.IsCreated(shaders))
            continue;
        const char* typeName = scene->GetString(child.type);
        const char* childName = scene->GetString(child.name);
        // The constructor attaches the new object as this object's last child.
        cGameObject* object = factory.CreateByName(typeName, childName, this);
        if (!object) {
            cLog::Instance()->Report(kLogError, logSource, parentLine, "Parent: %s\n", name.c_str());
            cLog::Instance()->Report(kLogError, logSource, createLine, "Create object failed: %s, %s \n", childName,
                                     typeName);
            continue;
        }
        // These are set before LoadFromNode, so a "visible" property in the node is applied later
        // and overrides the active flag.
        object->properties.SetEnabled(child.enabled != 0);
        object->properties.active = child.visible != 0;
        object->LoadFromNode(child);
    }
    --t_loadDepth;
}

void cGameObject::DispatchInput(bool restricted) {
    PreInput();
    cSceneManager* scene = cSceneManager::Instance();
    // While restricted, only the modal top runs OnInput and its result becomes its children's
    // restriction, so false frees its subtree; an unrestricted object restricts its children by
    // its own result. PreInput runs either way.
    if (restricted) {
        if (scene->GetModalTop() == this)
            restricted = OnInput();
    } else {
        restricted = OnInput();
    }
    node.childrenUnchanged = true;
    for (size_t i = 0; i < node.children.size(); ++i) {
        // Consumed input stops the walk before the next sibling; a reorder of these children stops
        // it after the current one.
        if (scene->inputConsumed)
            break;
        cGameObject* child = node.children[i];
        if (child->properties.active && child->properties.enabled)
            child->DispatchInput(restricted);
        if (!node.childrenUnchanged)
            break;
    }
}

void cGameObject::RefreshTree(bool forceMatrix, bool forceColour) {
    transform.UpdateWorldMatrix(forceMatrix);
    transform.UpdateWorldColour(forceColour);
    const cGameObject* parent = node.parent;
    // The parent's flags are refreshed before its children recurse, so each child reads current
    // values: an active child under a hidden parent gets visibleInTree false.
    properties.visibleInTree = properties.active && (!parent || parent->properties.visibleInTree);
    properties.enabledInTree = properties.enabled && (!parent || parent->properties.enabledInTree);
    for (size_t i = 0; i < node.children.size(); ++i)
        node.children[i]->RefreshTree(forceMatrix, forceColour);
}

void cGameObject::DeleteLater() {
    cSceneManager* scene = cSceneManager::Instance();
    std::lock_guard<plat::CriticalSection> lock(scene->sceneLock);
    // Only flags the object; its parent's Update erases and deletes it.
    deletePending = true;
}

void cGameObject::SetModal(bool on) {
    cSceneManager::Instance()->SetModal(this, on);
}

void cGameObject::SetSortRecursive(int value) {
    // The whole subtree gets the same value, overwriting any sort the children had.
    sort = value;
    for (cGameObject* child : node.children)
        child->SetSortRecursive(value);
}

void cGameObject::MoveAmongSiblings(bool toFront) {
    cGameObject* parent = node.parent;
    if (!parent)
        return;
    std::vector<cGameObject*>& siblings = parent->node.children;
    auto found = std::find(siblings.begin(), siblings.end(), this);
    if (found == siblings.end())
        return;
    siblings.erase(found);
    if (toFront)
        siblings.insert(siblings.begin(), this);
    else
        siblings.push_back(this);
    // Stops the parent's running Update or DispatchInput loop, whose indices no longer match.
    parent->node.childrenUnchanged = false;
}

void cGameObject::SetEventHandler(const std::string& event, const cSharedPtr<cDelegate>& handler) {
    // Assigns into the existing element, so slot pointers taken earlier stay valid; an empty
    // handler is stored as empty.
    eventHandlers[cNameRegistry::Instance()->GetId(event)] = handler;
}

void cGameObject::FireEvent(const std::string& event) {
    // find rather than operator[], so firing an unknown event adds no slot.
    auto found = eventHandlers.find(cNameRegistry::Instance()->GetId(event));
    if (found != eventHandlers.end() && found->second)
        found->second->Invoke(this);
}

cSharedPtr<cDelegate>* cGameObject::GetEventSlot(std::string_view event) {
    return EventSlot(eventHandlers, event);
}

void cGameObject::FireSlot(cSharedPtr<cDelegate>* slot) {
    if (slot && *slot)
        (*slot)->Invoke(this);
}

cRay cGameObject::GetLocalPickRay() {
    const cMatrix& inverse = transform.GetInverseWorldMatrix();
    const cRay& pick = cSceneManager::Instance()->pickRay;
    cVector3 origin, end;
    TransformPoint(origin, pick.origin, inverse);
    // Origin and origin plus direction are transformed as points; their difference scales with the
    // inverse matrix, so under a world scale of 2 the local direction is half as long.
    TransformPoint(end, pick.origin + pick.direction, inverse);
    return {origin, end - origin};
}

bool cGameObject::HitTestPickRay() {
    return transform.collision.IntersectRay(GetLocalPickRay());
}

void cGameObject::SetGuid(const cGuid& id) {
    if (guidHandler)
        cLog::Instance()->Report(kLogFatal, "cGameObject", 378, "GUID already registered");
    // With a null handler nothing is registered and the destructor has nothing to unregister.
    guidHandler = cSceneManager::Instance()->guidHandler;
    if (guidHandler)
        guidHandler->Register(id, this);
}

void cGameObject::SetCollision(const std::string& text) {
    transform.collision.SetFromText(text);
    // The local box changes only when the text yields a shape; dirty bounds make CollectDrawItems
    // rebuild the world box before culling.
    if (transform.collision.HasShape()) {
        transform.localBox = transform.collision.GetBounds();
        transform.boundsDirty = true;
    }
}
