// The size-specific scene lookup.
#include "scene/menus/cResolutionResources.h"

#include "framework/cFrameworkUtils.h"
#include "graphics/directx/cDirectXGraphics.h"
#include "resource_man/cResourceHandle.h"

cResolutionResources::cResolutionResources() {
    // The size is the logical screen's offset plus its extent: an x of 0 and a width of 1024 give
    // 1024.
    const cDirectXGraphics::LogicalScreen& screen = cDirectXGraphics::Instance()->GetLogicalScreen();
    SetResolution(screen.x + screen.width, screen.y + screen.height);
}

void cResolutionResources::SetResolution(int32_t newWidth, int32_t newHeight) {
    width = newWidth;
    height = newHeight;
    // A call with 800 and 600 gives "_800x600".
    suffix = "_" + IntToString(width) + "x" + IntToString(height);
}

void cResolutionResources::FindScene(cResourceHandle& handle, const std::string& name) {
    // The sized name is tried first; an empty handle falls back to the plain name.
    handle.AssignScene(name + suffix);
    if (!handle)
        handle.AssignScene(name);
}
