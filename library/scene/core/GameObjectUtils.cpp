// Free functions over game objects.
#include "scene/core/GameObjectUtils.h"

#include "framework/cBoundingBox.h"
#include "resource_man/cResourceHandle.h"
#include "scene/core/cGameObject.h"
#include "scene/data/cSceneResource.h"

#include <vector>

bool IsAnimationPlaying(cGameObject* object, const std::string& name) {
    if (!object)
        return false;
    // The result is true when either component plays the name.
    return object->animation.IsPlaying(name) || object->modelAnimation.IsPlaying(name);
}

void PlayAnimation(cGameObject* object, const std::string& name) {
    if (!object)
        return;
    object->animation.Play(name);
    object->modelAnimation.Play(name);
}

void SetAnimationToEnd(cGameObject* object, const std::string& name) {
    if (!object)
        return;
    // Both components are moved to the end of the named clip: the frame animation by seeking to
    // its clip length, the model animation by setting its time to its length.
    object->animation.Seek(name, object->animation.GetClipLength(name));
    object->modelAnimation.SetTime(name, object->modelAnimation.GetLength(name));
}

void SetPropertyOnSiblings(cGameObject* object, const char* name, const char* value) {
    // An object without a parent has no siblings, so nothing happens.
    if (!object || !object->node.parent)
        return;
    // A sibling's setter may change the children: walk a copy.
    const std::vector<cGameObject*> siblings = object->node.parent->node.children;
    for (cGameObject* sibling : siblings)
        if (sibling != object)
            sibling->properties.map.SetText(name, value);
}

void AccumulateSubtreeBounds(cGameObject* object, cBoundingBox& box) {
    if (!object)
        return;
    for (cGameObject* child : object->node.children) {
        // The continue comes before the recursion, so a branch pending deletion is skipped
        // together with all its descendants.
        if (child->deletePending)
            continue;
        cObjectTransform& transform = child->transform;
        // Dirty bounds are refreshed before they are read.
        if (transform.boundsDirty)
            transform.UpdateWorldBounds();
        if (child->model) {
            const cVector3 diagonal = transform.worldBox.max - transform.worldBox.min;
            // Empty and unbounded boxes give huge or infinite diagonals and are ignored.
            if (diagonal.Dot(diagonal) < 1e30f)
                box.AddBox(transform.worldBox);
        }
        // The walk descends into every child, including children that have no model of their own.
        AccumulateSubtreeBounds(child, box);
    }
}

bool LoadFromSceneRoot(cGameObject* object, const cResourceHandle& scene) {
    const cSceneNode* root = scene ? scene.GetAs<cSceneResource>()->GetRoot() : nullptr;
    if (!object || !root)
        return false;
    object->LoadFromNode(*root);
    return true;
}
