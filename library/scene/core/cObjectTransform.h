// An object's placement: local and world matrix, local and world colour, local and world box, the collision
// shape, and the change flags that let the tree's refresh recompute only what changed.
#pragma once

#include "framework/cBoundingBox.h"
#include "framework/cColor.h"
#include "framework/cMatrix.h"
#include "framework/cTransformBounds.h"
#include "scene/models/cObjectCollision.h"

class cObjectTransform {
public:
    cObjectTransform() = default;
    virtual ~cObjectTransform() = default;
    cObjectTransform(const cObjectTransform&) = delete;
    cObjectTransform& operator=(const cObjectTransform&) = delete;

    // World = local x parent's world, when the local matrix changed or force is set; then force becomes true so
    // the caller passes the change on to the children.
    void UpdateWorldMatrix(bool& force);
    // World colour = component-wise minimum of the parent's world colour and the local colour, under the same
    // rule.
    void UpdateWorldColour(bool& force);
    // Derives the local matrix that gives this world matrix under the current parent.
    void SetWorldMatrix(const cMatrix& matrix);
    void SetLocalMatrix(const cMatrix& matrix);
    void SetLocalColour(const cColor& colour);
    // The cached inverse, recomputed after a change of the world matrix.
    const cMatrix& GetInverseWorldMatrix();
    // World box = the local box transformed by the world matrix.
    void UpdateWorldBounds();

    // Not owned; set by the node when the object changes parent.
    cObjectTransform* parent = nullptr;
    cObjectCollision collision;
    cBoundingBox localBox;
    cBoundingBox worldBox;
    cTransformBounds bounds;
    cMatrix localMatrix;
    cMatrix worldMatrix;
    cMatrix inverseWorldMatrix;
    cColor localColour{1.0f, 1.0f, 1.0f, 1.0f};
    cColor worldColour{1.0f, 1.0f, 1.0f, 1.0f};
    bool inverseValid = false;
    bool boundsDirty = true;
    bool localMatrixChanged = true;
    bool localColourChanged = true;
    // Set whenever the world values are recomputed; readers that care clear them.
    bool worldColourChanged = false;
    bool worldMatrixChanged = false;
};
