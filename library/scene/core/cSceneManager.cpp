// The scene service: construction order, the frame's input, update and render, deferred attach and the modal
// stack.
#include "scene/core/cSceneManager.h"

#include "graphics/cCamera.h"
#include "graphics/cLight.h"
#include "graphics/directx/DirectXGlobals.h"
#include "graphics/directx/cDirectXGraphics.h"
#include "resource_man/cResourceManager.h"
#include "scene/controls/cGameAnimButton.h"
#include "scene/controls/cGameButton.h"
#include "scene/controls/cGameButtonText.h"
#include "scene/controls/cGameCheckbox.h"
#include "scene/controls/cGameClipRect.h"
#include "scene/controls/cGameEditbox.h"
#include "scene/controls/cGameFlash.h"
#include "scene/controls/cGameFocusGroup.h"
#include "scene/controls/cGameMenuItem.h"
#include "scene/controls/cGameRadio.h"
#include "scene/controls/cGameSlider.h"
#include "scene/data/cSceneData.h"
#include "scene/data/cSceneResource.h"
#include "scene/objects/cGameCamera.h"
#include "scene/objects/cGameCameraEx.h"
#include "scene/objects/cGameCameraScreen.h"
#include "scene/objects/cGameClearZ.h"
#include "scene/objects/cGameEmitter.h"
#include "scene/objects/cGameGeometry.h"
#include "scene/objects/cGameMotionBlur.h"
#include "scene/objects/cGameParticleSystem.h"
#include "scene/objects/cGamePostEffect.h"
#include "scene/objects/cGameRenderTarget.h"
#include "scene/objects/cGameSceneLight.h"
#include "scene/objects/cGameSoundControl.h"
#include "scene/objects/cGameSubscene.h"
#include "scene/objects/cGameTargetObject.h"
#include "scene/objects/cGameText.h"
#include "scene/objects/cGameWater2d.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

// The queue's storage is reserved once at construction, so filling it each frame does not
// reallocate until this many items are exceeded.
constexpr size_t kDrawQueueCapacity = 50000;

// Sort ascending, then far (greater world z) before near.
struct DrawsBefore {
    // For example, sort values 1 and 2 put 1 first. With equal sort values, z of 5 draws before z
    // of 2.
    bool operator()(const cDrawItem& a, const cDrawItem& b) const {
        return a.sort != b.sort ? a.sort < b.sort : a.z > b.z;
    }
};

} // namespace

cSceneManager::cSceneManager() : root("root", nullptr) {
    // AttachLater and SetModal check this flag and ignore calls once it is false.
    exists_ = true;
    // The type names must be registered before any object is created by name.
    RegisterObjectTypes();
    cResourceManager::Instance()->RegisterType("scene_resource", cSceneResource::Create);
    drawQueue.reserve(kDrawQueueCapacity);
    // The default camera is created as a child of the root, so the root's tree owns it.
    defaultCamera = new cGameCamera("camera", &root);
    loadModelsNow = true;
    culling = false;
}

void cSceneManager::RegisterObjectTypes() {
    // The engine's types in their fixed order; the game registers its own after these.
    factory.Register("object", cObjectFactory::Create<cGameObject>);
    factory.Register("camera", cObjectFactory::Create<cGameCamera>);
    factory.Register("emitter", cObjectFactory::Create<cGameEmitter>);
    factory.Register("psystem", cObjectFactory::Create<cGameParticleSystem>);
    factory.Register("geometry", cObjectFactory::Create<cGameGeometry>);
    factory.Register("clear_z", cObjectFactory::Create<cGameClearZ>);
    factory.Register("text", cObjectFactory::Create<cGameText>);
    factory.Register("button", cObjectFactory::Create<cGameButton>);
    factory.Register("button_text", cObjectFactory::Create<cGameButtonText>);
    factory.Register("anim_button", cObjectFactory::Create<cGameAnimButton>);
    factory.Register("flash", cObjectFactory::Create<cGameFlash>);
    factory.Register("checkbox", cObjectFactory::Create<cGameCheckbox>);
    factory.Register("radio", cObjectFactory::Create<cGameRadio>);
    factory.Register("slider", cObjectFactory::Create<cGameSlider>);
    factory.Register("editbox", cObjectFactory::Create<cGameEditbox>);
    factory.Register("menu_item", cObjectFactory::Create<cGameMenuItem>);
    factory.Register("clip_rect", cObjectFactory::Create<cGameClipRect>);
    factory.Register("focus_group", cObjectFactory::Create<cGameFocusGroup>);
    factory.Register("render_target", cObjectFactory::Create<cGameRenderTarget>);
    factory.Register("camera_ex", cObjectFactory::Create<cGameCameraEx>);
    factory.Register("camera_screen", cObjectFactory::Create<cGameCameraScreen>);
    factory.Register("sound_control", cObjectFactory::Create<cGameSoundControl>);
    factory.Register("target_object", cObjectFactory::Create<cGameTargetObject>);
    // The post-effect objects need shader effects; the device, made before the scene, has decided on them.
    if (g_shadersEnabled) {
        factory.Register("posteffect", cObjectFactory::Create<cGamePostEffect>);
        factory.Register("motionblur", cObjectFactory::Create<cGameMotionBlur>);
    }
    factory.Register("scene_light", cObjectFactory::Create<cGameSceneLight>);
    factory.Register("water2d", cObjectFactory::Create<cGameWater2d>);
    factory.Register("subscene", cObjectFactory::Create<cGameSubscene>);
}

cSceneManager::~cSceneManager() {
    exists_ = false;
    if (!attachQueue.empty()) {
        std::lock_guard<plat::CriticalSection> lock(sceneLock);
        // Each queued object is deleted once; the delegates are dropped uncalled.
        for (size_t i = 0; i < attachQueue.size(); ++i) {
            cGameObject* object = attachQueue[i].object;
            if (!object)
                continue;
            // For example, a queue of [A, B, A] deletes A once at the first entry and nulls the
            // third entry.
            for (size_t j = i + 1; j < attachQueue.size(); ++j)
                if (attachQueue[j].object == object)
                    attachQueue[j].object = nullptr;
            delete object;
        }
        attachQueue.clear();
    }
    // The queue and the stack are reset to fresh empty containers before the members are
    // destroyed.
    drawQueue = cDrawQueue();
    modalStack = std::vector<cGameObject*>();
    // The root's destructor (a member) takes the tree with it, the default camera included; the factory, the
    // lock and the lights follow.
}

cGameObject* cSceneManager::CreateFromNode(const cSceneNode* node, cGameObject* parent) {
    // A null node still yields a plain object named "empty" under the parent, but a node without
    // scene data yields null.
    if (!node)
        return new cGameObject("empty", parent);
    const cSceneData* scene = node->scene;
    if (!scene)
        return nullptr;
    // The object name comes from the scene's string table.
    return CreateFromNodeNamed(node, scene->GetString(node->name), parent);
}

cGameObject* cSceneManager::CreateFromNodeNamed(const cSceneNode* node, const std::string& name, cGameObject* parent) {
    if (!node || !node->scene)
        return nullptr;
    // The node's type name picks the creator, and a null result is returned without loading.
    cGameObject* object = factory.CreateByName(node->scene->GetString(node->type), name, parent);
    if (object)
        object->LoadFromNode(*node);
    return object;
}

void cSceneManager::AttachLater(cGameObject* object, cGameObject* parent, const cSharedPtr<cDelegate>& done) {
    // After destruction has begun the request is dropped: the object is neither attached nor
    // deleted.
    if (!exists_)
        return;
    std::lock_guard<plat::CriticalSection> lock(sceneLock);
    // The queue is guarded by sceneLock, the same lock under which Update swaps it out.
    attachQueue.push_back({object, parent, done});
}

void cSceneManager::ForgetQueued(cGameObject* object) {
    // The queued children of the object go with it, one at a time: an object may be queued more than once, and
    // each deletion takes that object's own entries (and those of its subtree) out of the queue before the next
    // one is looked for, so none is deleted twice.
    for (;;) {
        cGameObject* orphan = nullptr;
        {
            std::lock_guard<plat::CriticalSection> lock(sceneLock);
            for (cAttachEntry& entry : attachQueue) {
                // Entries of the object itself are only nulled here; the object is not deleted.
                if (entry.object == object)
                    entry.object = nullptr;
                else if (!orphan && entry.parent == object && entry.object)
                    orphan = entry.object;
            }
            // Every entry of the chosen orphan is nulled before the lock is released, so no later
            // pass can find it again.
            if (orphan)
                for (cAttachEntry& entry : attachQueue)
                    if (entry.object == orphan)
                        entry.object = nullptr;
        }
        if (!orphan)
            return;
        // The delete runs after the lock is released.
        delete orphan;
    }
}

void cSceneManager::SetModal(cGameObject* object, bool on) {
    if (!exists_)
        return;
    // Removing any existing entry first keeps each object in the stack at most once, and with on
    // set it moves to the top.
    auto found = std::find(modalStack.begin(), modalStack.end(), object);
    if (found != modalStack.end())
        modalStack.erase(found);
    if (on)
        modalStack.push_back(object);
}

void cSceneManager::RefreshObject(cGameObject* object) {
    // A null object is ignored.
    if (object)
        object->RefreshTree(true, true);
}

void cSceneManager::ProcessInput() {
    std::lock_guard<plat::CriticalSection> lock(sceneLock);
    // The flag is reset each frame before dispatch. The root is told whether any modal object is
    // open.
    inputConsumed = false;
    root.DispatchInput(!modalStack.empty());
}

void cSceneManager::Update(float dt) {
    std::lock_guard<plat::CriticalSection> lock(sceneLock);
    if (!attachQueue.empty()) {
        // Entries queued while these are applied wait for the next update.
        std::vector<cAttachEntry> taken;
        // Swapping empties the queue, so entries added by the delegates below land in the fresh
        // queue.
        taken.swap(attachQueue);
        for (cAttachEntry& entry : taken) {
            // A forgotten entry has a null object: nothing is attached, but its delegate is still
            // invoked with null.
            if (entry.object)
                entry.object->node.SetParent(entry.parent, false);
            if (entry.done)
                entry.done->Invoke(entry.object);
        }
    }
    root.Update(dt);
    // The refresh runs after the update, so this frame's changes reach the world matrices before
    // rendering.
    root.RefreshTree(false, false);
}

void cSceneManager::Render() {
    drawQueue.clear();
    cDirectXGraphics* graphics = cDirectXGraphics::Instance();
    // The lighting state at the start is saved and restored after drawing, whatever the items
    // switched on or off.
    lightingAtRenderStart = graphics->IsLightingEnabled();
    ResetSceneLights(sceneLights);
    DrawTree(&root, drawQueue, nullptr);
    graphics->EnableLighting(lightingAtRenderStart);
}

void cSceneManager::SortDrawQueue(cDrawQueue& queue) {
    for (cDrawItem& item : queue) {
        // The object's sort value is copied into the item, so the comparator reads only the item.
        item.sort = item.object->sort;
        // A NaN z counts as the nearest, so the order stays strict and weak whatever the matrices hold (the sort
        // relies on it).
        const float z = item.object->transform.worldMatrix.m[3][2];
        item.z = std::isnan(z) ? -INFINITY : z;
    }
    std::sort(queue.begin(), queue.end(), DrawsBefore());
}

void cSceneManager::DrawTree(cGameObject* object, cDrawQueue& queue, cCamera* camera) {
    if (!object)
        return;
    // CollectDrawItems receives the camera by pointer and may replace it while the tree is
    // collected.
    cCamera* context = camera;
    object->CollectDrawItems(queue, &context);
    // The lights are applied once, before the queue is sorted and drawn.
    ApplySceneLights(sceneLights);
    SortDrawQueue(queue);

    cDirectXGraphics* graphics = cDirectXGraphics::Instance();
    bool lighting = graphics->IsLightingEnabled();
    cCamera* current = nullptr;
    for (const cDrawItem& item : queue) {
        // A camera is applied only when it changes; items without a camera keep the last one.
        if (item.camera && item.camera != current) {
            current = item.camera;
            current->Apply();
        }
        // Lighting is switched only when it was on at the start of the render. An item that wants
        // light gets it only if lights exist. With none, lighting stays off and the same test runs
        // again for the next item.
        if (lightingAtRenderStart && item.object->lightRec != lighting) {
            lighting = item.object->lightRec && g_lightCount > 0;
            graphics->EnableLighting(lighting);
        }
        item.object->Draw();
    }
}
