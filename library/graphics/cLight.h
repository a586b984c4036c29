// A fixed-function light of the device. At most four are enabled at a time; the enabled lights' positions and
// colours are mirrored for the shader effects.
#pragma once

#include "framework/cColor.h"
#include "framework/cMatrix.h"
#include "graphics/directx/cDirectXDeviceObject.h"
#include "platform/d3d9/d3d9.h"

#include <cstdint>

constexpr int kMaxLights = 4;

// Enabled lights, and their positions (x, y, z, 1) and diffuse colours for the shader effects.
extern int g_lightCount;
extern float g_lightPositions[kMaxLights][4];
extern float g_lightColours[kMaxLights][4];

class cLight : public cDirectXDeviceObject {
public:
    // A white point light at the origin with range 1000, not enabled.
    cLight();
    // Disables the light.
    ~cLight() override;

    void SetDiffuse(const cColor& colour);
    void SetSpecular(const cColor& colour);
    void SetAmbient(const cColor& colour);
    // Position from the matrix's translation, direction from its third row.
    void SetFromMatrix(const cMatrix& matrix);
    // 0 point, 1 spot, anything else directional.
    void SetType(int32_t type);
    // Takes a device light (nothing when four are on already) and switches it on.
    void Enable();
    void Disable();

    int32_t GetIndex() const { return index_; }
    const D3DLIGHT9& GetRecord() const { return light_; }

private:
    int32_t index_ = -1;
    D3DLIGHT9 light_{};
};
