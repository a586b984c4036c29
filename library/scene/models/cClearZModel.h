// The model of "clear_z": drawing it clears the depth and stencil of the current render target; it has no
// animations and no bounds.
#pragma once

#include "scene/models/cStillModel.h"

class cClearZModel : public cStillModel {
public:
    void Draw() override;
    void Update(float) override {}
    void UpdateBounds() override {}
    void SetModelName(const std::string&) override {}
    void SetParameter(const std::string&, float) override {}
    void SetTextureOffset(float, float) override {}
};
