// The base of every scene object: a named node of the object tree with its property map, named event handlers,
// transform, optional model and animation components, loaded from compiled scene nodes and driven each frame by
// the scene manager's input, update and draw walks.
#pragma once

#include "framework/cDelegate.h"
#include "framework/cGuid.h"
#include "framework/cRay.h"
#include "framework/cSharedPtr.h"
#include "scene/core/cDrawItem.h"
#include "scene/core/cObjectAnimation.h"
#include "scene/core/cObjectModelAnimation.h"
#include "scene/core/cObjectNode.h"
#include "scene/core/cObjectProperties.h"
#include "scene/core/cObjectTransform.h"

#include <map>
#include <string>
#include <string_view>

class cCamera;
class cGUIDHandler;
class cObjectModel;
struct cSceneNode;

class cGameObject {
public:
    // A non-null parent takes the new object as its last child at once (no lock is taken: code off the main
    // thread holds the scene lock or attaches through cSceneManager::AttachLater).
    cGameObject(const std::string& name, cGameObject* parent);
    cGameObject(const cGameObject&) = delete;
    cGameObject& operator=(const cGameObject&) = delete;

    // Slot 0: once, at the end of LoadFromNode.
    virtual void OnLoaded();
    // Slot 1: every object the input walk reaches.
    virtual void PreInput();
    // Slot 2: fires "on_input"; a true result keeps input from the children.
    virtual bool OnInput();
    // Slot 3: after cObjectProperties::SetEnabled.
    virtual void OnEnabledChanged();
    // Slot 4: names the model's content.
    virtual void SetModel(const std::string& name);
    // Slot 5: the factory key of the type.
    virtual const char* GetTypeName();
    // Slot 6: fires "on_delete", leaves the parent, then deletes the children last first.
    virtual ~cGameObject();
    // Slot 7: draws the model.
    virtual void Draw();
    // Slot 8: queues the object (with the camera context) and its active children.
    virtual void CollectDrawItems(cDrawQueue& queue, cCamera** camera);
    // Slot 9: the model, the animation player, then the children (deleting those flagged). The result has no
    // meaning.
    virtual int Update(float dt);
    // Slot 10: draws the active subtree in child order, without queue, sorting, culling or camera switch.
    virtual void DrawImmediate();
    // Slot 11: carries out the deferred model loads of the subtree.
    virtual void ApplyPendingModel();

    // Builds the object from a node of a loaded compiled scene: model, matrix, colour, animation, properties,
    // then the children through the scene manager's factory, then OnLoaded.
    void LoadFromNode(const cSceneNode& node);

    // The input walk; restricted while a modal object exists that the walk has not reached.
    void DispatchInput(bool restricted);
    // World matrices, world colours and the in-tree flags of the subtree.
    void RefreshTree(bool forceMatrix, bool forceColour);

    // Flags the object (under the scene lock) for its parent to delete in its next update.
    void DeleteLater();
    void SetModal(bool on);
    void SetSortRecursive(int value);
    // First (true) or last (false) among the parent's children.
    void MoveAmongSiblings(bool toFront);

    // One handler per event name; an empty pointer clears it.
    void SetEventHandler(const std::string& event, const cSharedPtr<cDelegate>& handler);
    // Invokes the handler with this object; nothing when there is none.
    void FireEvent(const std::string& event);
    // The handler slot of an event, stable for the object's life: types that fire an event often look it up once.
    cSharedPtr<cDelegate>* GetEventSlot(std::string_view event);
    // Invokes the slot's handler with this object, when there is one.
    void FireSlot(cSharedPtr<cDelegate>* slot);

    // The scene manager's pick ray in this object's space (direction not normalised).
    cRay GetLocalPickRay();
    // The collision shape against the local pick ray.
    bool HitTestPickRay();

    // The "uid" setter: registers the id with the scene manager's GUID handler when it has one.
    void SetGuid(const cGuid& id);

    bool IsActive() const { return properties.active; }
    bool IsEnabled() const { return properties.enabled; }
    cGameObject* GetParent() const { return node.parent; }
    cObjectModel* GetModel() const { return model; }

    cObjectNode node;
    std::string name;
    // Slots by name id (cNameRegistry).
    std::map<int, cSharedPtr<cDelegate>> eventHandlers;
    cSharedPtr<cDelegate>* deleteHandler;
    cSharedPtr<cDelegate>* inputHandler;
    cObjectProperties properties;
    cObjectTransform transform;
    // Not owned: a derived class that has a model embeds it and points here.
    cObjectModel* model = nullptr;
    // The handler the id was registered with, or null.
    cGUIDHandler* guidHandler = nullptr;
    // The primary draw-order key.
    int sort = 0;
    bool deletePending = false;
    // Queued for drawing even without a model (types that draw themselves).
    bool drawWithoutModel = false;
    // Drawn with device lighting when lights are on.
    bool lightRec = false;
    cObjectModelAnimation modelAnimation;
    cObjectAnimation animation;

protected:
    // Creates and loads an object for each child of the node made for the current shader mode; a type the factory
    // does not know is logged under the given source and lines. Past the nesting limit nothing is built.
    void CreateChildObjects(const cSceneNode& node, const char* logSource, int parentLine, int createLine);

private:
    void SetCollision(const std::string& text);
};
