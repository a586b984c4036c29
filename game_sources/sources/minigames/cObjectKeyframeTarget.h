// A key-frame track's target that moves one scene object: the track's matrix becomes the object's local (or world)
// matrix and its colour the object's own colour.
#pragma once

#include "framework/cKeyframeTarget.h"

class cGameObject;

class cObjectKeyframeTarget : public cKeyframeTarget {
public:
    explicit cObjectKeyframeTarget(cGameObject* object = nullptr) : object(object) {}

    void SetKeyframeMatrix(const cMatrix& matrix, bool world) override;
    void SetKeyframeLocalColor(const cColor& color) override;
    cColor GetKeyframeWorldColor() const override;

    // Not owned.
    cGameObject* object;
};
