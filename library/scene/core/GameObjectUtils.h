// Free functions over game objects: animations of both components at once, and the bounds of a subtree.
#pragma once

#include <string>

class cGameObject;
class cResourceHandle;
struct cBoundingBox;

// Each does nothing (or answers false) for a null object.
bool IsAnimationPlaying(cGameObject* object, const std::string& name);
void PlayAnimation(cGameObject* object, const std::string& name);
void SetAnimationToEnd(cGameObject* object, const std::string& name);
// Sets the property text on every other child of the object's parent (a sibling without the property gains a text
// property); the toggles that keep one of a group selected use it.
void SetPropertyOnSiblings(cGameObject* object, const char* name, const char* value);

// Grows the box by the world boxes of the descendants that have a model and real bounds; branches flagged for
// deletion are skipped. The object's own box is not included.
void AccumulateSubtreeBounds(cGameObject* object, cBoundingBox& box);

// Builds the object from the root node of the scene resource the handle holds; false when it holds none or the
// scene has no data.
bool LoadFromSceneRoot(cGameObject* object, const cResourceHandle& scene);
