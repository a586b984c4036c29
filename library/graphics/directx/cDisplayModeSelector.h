// Picks the full-screen size among the adapter's display modes; the graphics device is its own selector unless
// another one is set.
#pragma once

#include "graphics/directx/cVideoMode.h"
#include "platform/d3d9/d3d9.h"

#include <vector>

class cDisplayModeSelector {
public:
    virtual ~cDisplayModeSelector() = default;
    // Replaces the mode's width and height by those of the chosen display mode.
    virtual void SelectFullScreenMode(const std::vector<D3DDISPLAYMODE>& modes, cVideoMode& mode) = 0;
};
