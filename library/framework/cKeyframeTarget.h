// What a key-frame track drives: the transform and colour of one scene object. Scene objects implement it,
// which keeps the track free of the scene graph.
#pragma once

#include "framework/cColor.h"
#include "framework/cMatrix.h"

class cKeyframeTarget {
public:
    virtual ~cKeyframeTarget() = default;

    virtual void SetKeyframeMatrix(const cMatrix& matrix, bool world) = 0;
    virtual void SetKeyframeLocalColor(const cColor& color) = 0;
    virtual cColor GetKeyframeWorldColor() const = 0;
};
