// Matrix and box kept with an object's transform; nothing reads it yet beyond its construction state.
#pragma once

#include "framework/cBoundingBox.h"
#include "framework/cMatrix.h"

struct cTransformBounds {
    cMatrix matrix;
    cBoundingBox box;
    bool valid = false;
    bool changed = true;
};
