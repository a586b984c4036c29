// The scene service: the root object, the default camera, the object factory, the scene lock, the deferred-attach
// queue, the modal stack, the mouse pick ray, the scene lights and the drawing queue; once per frame it walks
// input, updates the tree and renders it in sorted order.
#pragma once

#include "framework/cDelegate.h"
#include "framework/cRay.h"
#include "framework/cSharedPtr.h"
#include "framework/cSingletonInstance.h"
#include "platform/CriticalSection.h"
#include "scene/core/cDrawItem.h"
#include "scene/core/cGameObject.h"
#include "scene/core/cObjectFactory.h"
#include "scene/objects/SceneLights.h"

#include <string>
#include <vector>

class cCamera;
class cGUIDHandler;
class cGameCamera;
struct cSceneNode;

class cSceneManager : public cSingletonInstance<cSceneManager> {
public:
    struct cAttachEntry {
        cGameObject* object = nullptr;
        cGameObject* parent = nullptr;
        cSharedPtr<cDelegate> done;
    };

    cSceneManager();
    ~cSceneManager() override;

    // Set while the scene manager is alive, cleared as the first step of its destruction: objects destroyed with
    // the tree then leave the modal stack alone.
    static bool Exists() { return exists_; }

    // A new object of the node's type and name under the parent, loaded from the node; null when the type is not
    // registered. Without a node, a plain object "empty", not loaded.
    cGameObject* CreateFromNode(const cSceneNode* node, cGameObject* parent);
    // The same with the given name; null without a node.
    cGameObject* CreateFromNodeNamed(const cSceneNode* node, const std::string& name, cGameObject* parent);

    // Queues (under the scene lock) a change of parent and a completion delegate for the start of the next update.
    // An entry without object and parent only runs the delegate there, on the main thread.
    void AttachLater(cGameObject* object, cGameObject* parent, const cSharedPtr<cDelegate>& done);
    // An object deleted while queued leaves the queue; objects queued under it go with it, as its children would.
    void ForgetQueued(cGameObject* object);
    // Removes the object from the modal stack and, with on, pushes it on top.
    void SetModal(cGameObject* object, bool on);
    cGameObject* GetModalTop() const { return modalStack.empty() ? nullptr : modalStack.back(); }
    // World matrices, colours and in-tree flags of the subtree, at once.
    void RefreshObject(cGameObject* object);

    // The frame: input walk and update under the scene lock, then the render.
    void ProcessInput();
    void Update(float dt);
    void Render();
    // Collects the subtree into the queue, sorts it (sort ascending, then world z descending) and draws it.
    void DrawTree(cGameObject* object, cDrawQueue& queue, cCamera* camera);
    // The drawing order: "sort" ascending, then world z descending.
    static void SortDrawQueue(cDrawQueue& queue);

    cGameObject& GetRoot() { return root; }
    cGameCamera* GetDefaultCamera() const { return defaultCamera; }

    cSceneLightList sceneLights;
    // Recursive: handlers inside the walks may take it again.
    plat::CriticalSection sceneLock;
    cObjectFactory factory;
    std::vector<cAttachEntry> attachQueue;
    cGameObject root;
    cGameCamera* defaultCamera = nullptr;
    // World space; written by camera objects before their input.
    cRay pickRay;
    // The mouse in scene coordinates (x, y), written with the pick ray.
    float cursorPosition[2] = {0.0f, 0.0f};
    // Not owned; the top is the last element.
    std::vector<cGameObject*> modalStack;
    cDrawQueue drawQueue;
    // While false, meshes that scenes name are recorded and loaded later (cGameObject::ApplyPendingModel).
    bool loadModelsNow = true;
    bool lightingAtRenderStart = false;
    bool culling = false;
    // Not owned; none unless the game installs one.
    cGUIDHandler* guidHandler = nullptr;
    // Set by a control that took this frame's input; the input walk then stops.
    bool inputConsumed = false;

private:
    void RegisterObjectTypes();

    static inline bool exists_ = false;
};
