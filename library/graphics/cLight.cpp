// Lights: the device's light slots and the shader mirror of the enabled lights.
#include "graphics/cLight.h"

#include "graphics/directx/DirectXGlobals.h"

int g_lightCount = 0;
float g_lightPositions[kMaxLights][4] = {};
float g_lightColours[kMaxLights][4] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};

namespace {

// Which device light slots are taken. Lights are normally disabled in the reverse order of enabling, so the
// lowest free slot is the number of enabled lights; when another one goes first, its slot is reused instead of
// doubling up on a slot still in use.
bool g_slotUsed[kMaxLights] = {};

D3DCOLORVALUE ToColourValue(const cColor& colour) {
    return D3DCOLORVALUE{colour.r, colour.g, colour.b, colour.a};
}

} // namespace

cLight::cLight() {
    light_.Type = D3DLIGHT_POINT;
    light_.Diffuse = light_.Specular = light_.Ambient = D3DCOLORVALUE{1.0f, 1.0f, 1.0f, 1.0f};
    light_.Range = 1000.0f;
    light_.Attenuation0 = 1.0f;
}

cLight::~cLight() {
    Disable();
}

void cLight::SetDiffuse(const cColor& colour) {
    light_.Diffuse = ToColourValue(colour);
}

void cLight::SetSpecular(const cColor& colour) {
    light_.Specular = ToColourValue(colour);
}

void cLight::SetAmbient(const cColor& colour) {
    light_.Ambient = ToColourValue(colour);
}

void cLight::SetFromMatrix(const cMatrix& matrix) {
    light_.Position = D3DVECTOR{matrix.m[3][0], matrix.m[3][1], matrix.m[3][2]};
    light_.Direction = D3DVECTOR{matrix.m[2][0], matrix.m[2][1], matrix.m[2][2]};
}

void cLight::SetType(int32_t type) {
    light_.Type = type == 0 ? D3DLIGHT_POINT : type == 1 ? D3DLIGHT_SPOT : D3DLIGHT_DIRECTIONAL;
}

void cLight::Enable() {
    if (index_ < 0) {
        if (g_lightCount >= kMaxLights)
            return;
        int slot = 0;
        while (slot < kMaxLights && g_slotUsed[slot])
            ++slot;
        if (slot == kMaxLights)
            return;
        g_slotUsed[slot] = true;
        index_ = slot;
        ++g_lightCount;
    }
    if (g_shadersEnabled) {
        float* position = g_lightPositions[index_];
        position[0] = light_.Position.x;
        position[1] = light_.Position.y;
        position[2] = light_.Position.z;
        position[3] = 1.0f;
        float* colour = g_lightColours[index_];
        colour[0] = light_.Diffuse.r;
        colour[1] = light_.Diffuse.g;
        colour[2] = light_.Diffuse.b;
        colour[3] = light_.Diffuse.a;
    }
    if (g_device) {
        g_device->SetLight(static_cast<DWORD>(index_), &light_);
        g_device->LightEnable(static_cast<DWORD>(index_), TRUE);
    }
}

void cLight::Disable() {
    if (index_ < 0)
        return;
    if (g_device)
        g_device->LightEnable(static_cast<DWORD>(index_), FALSE);
    g_slotUsed[index_] = false;
    index_ = -1;
    --g_lightCount;
}
