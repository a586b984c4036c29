// Finds scene resources made for the current virtual screen size: "name_<width>x<height>" before "name".
#pragma once

#include "framework/cSingletonInstance.h"

#include <cstdint>
#include <string>

class cResourceHandle;

class cResolutionResources : public cSingletonInstance<cResolutionResources> {
public:
    // Reads the renderer's virtual screen size once; later changes of it do not change the suffix.
    cResolutionResources();

    void SetResolution(int32_t newWidth, int32_t newHeight);
    // Points the handle at the scene name + suffix, else at the plain name; empty when neither exists.
    void FindScene(cResourceHandle& handle, const std::string& name);

    // "_1024x768" on a 1024 x 768 screen.
    std::string suffix;
    int32_t width = 0;
    int32_t height = 0;
};
