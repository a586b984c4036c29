// The saved state of one scene object of a location: its placement, colour, clickability and visibility.
#pragma once

#include "framework/cColor.h"
#include "framework/cMatrix.h"

class cObjectState {
public:
    cMatrix transform;
    bool clickEnabled = false;
    bool visible = false;
    cColor colour{1.0f, 1.0f, 1.0f, 1.0f};
};
