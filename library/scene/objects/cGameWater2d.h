// The "water2d" object: a geometry object whose shader gets a texture matrix stepping through the frames of an
// animated bump texture laid out as a square grid.
#pragma once

#include "framework/cMatrix.h"
#include "graphics/shader/cEffectParameter.h"
#include "scene/objects/cGameGeometry.h"

#include <cstdint>

class cDirectXShaderEffect;

class cGameWater2d : public cGameGeometry {
public:
    cGameWater2d(const std::string& name, cGameObject* parent);

    int Update(float dt) override;
    const char* GetTypeName() override;

    // The texture transform of the frame at the current time: one cell of the grid.
    cMatrix FrameMatrix() const;

    int32_t frames = 60;
    int32_t framesPerLine = 8;
    // The effect last seen on the mesh; not owned.
    cDirectXShaderEffect* effect = nullptr;
    cEffectParameter bumpMatrix;
    // Seconds into the cycle.
    float time = 0.0f;
    // Seconds of one cycle through all frames.
    float speed = 2.0f;
};
