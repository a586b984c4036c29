// Lazy recomputation of world matrices, colours and boxes.
#include "scene/core/cObjectTransform.h"

#include <algorithm>

void cObjectTransform::UpdateWorldMatrix(bool& force) {
    // Without force and without a local change, the cached world matrix stays and force is left
    // false for the children.
    if (!force && !localMatrixChanged)
        return;
    localMatrixChanged = false;
    // This reads the parent's world matrix, so the parent must be updated before its children in
    // the walk.
    if (parent)
        localMatrix.Multiply(worldMatrix, parent->worldMatrix);
    else
        worldMatrix = localMatrix;
    // Setting force makes every child recompute as well, even when its own local matrix did not
    // change.
    force = true;
    // The cached inverse and the world box now depend on an old matrix, so both are marked stale.
    inverseValid = false;
    boundsDirty = true;
    worldMatrixChanged = true;
}

void cObjectTransform::UpdateWorldColour(bool& force) {
    if (!force && !localColourChanged)
        return;
    if (parent) {
        const cColor& p = parent->worldColour;
        // Each channel is the smaller of the two. For example, a parent alpha of 0.5 and a local
        // alpha of 0.8 give 0.5, so a child is never brighter or more opaque than its parent.
        worldColour = {std::min(p.r, localColour.r), std::min(p.g, localColour.g), std::min(p.b, localColour.b),
                       std::min(p.a, localColour.a)};
    } else {
        worldColour = localColour;
    }
    localColourChanged = false;
    worldColourChanged = true;
    force = true;
}

void cObjectTransform::SetWorldMatrix(const cMatrix& matrix) {
    inverseValid = false;
    // The change flag makes the next UpdateWorldMatrix rebuild the world matrix from the derived
    // local one, and its children follow.
    localMatrixChanged = true;
    boundsDirty = true;
    worldMatrix = matrix;
    if (parent)
        matrix.Multiply(localMatrix, parent->GetInverseWorldMatrix());
    else
        localMatrix = matrix;
}

void cObjectTransform::SetLocalMatrix(const cMatrix& matrix) {
    localMatrix = matrix;
    localMatrixChanged = true;
}

void cObjectTransform::SetLocalColour(const cColor& colour) {
    localColour = colour;
    localColourChanged = true;
}

const cMatrix& cObjectTransform::GetInverseWorldMatrix() {
    // The inverse is computed only once per world change; repeated calls reuse it.
    if (!inverseValid) {
        inverseWorldMatrix = worldMatrix;
        inverseWorldMatrix.Invert();
        inverseValid = true;
    }
    return inverseWorldMatrix;
}

void cObjectTransform::UpdateWorldBounds() {
    // The world box is rebuilt from the local box, not from the previous world box.
    worldBox = localBox;
    worldBox.Transform(worldMatrix);
    boundsDirty = false;
}
