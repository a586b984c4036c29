// Colour as four floats (red, green, blue, alpha, nominally 0..1) and its packed 32-bit ARGB form.
#pragma once

#include <cstdint>

struct cColor {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;

    uint32_t ToArgb() const;
    void SetColorFromArgb(uint32_t argb);
    // out = this + (other - this) * weight, per component.
    cColor& Lerp(cColor& out, const cColor& other, float weight) const;
};

// Each channel times 255, truncated, limited to 0..255 so that no channel spills into its neighbour; alpha in
// bits 24-31, red 16-23, green 8-15, blue 0-7.
uint32_t PackColorArgb(float alpha, float red, float green, float blue);
// Each byte divided by 255.
void UnpackColorArgb(uint32_t argb, float& alpha, float& red, float& green, float& blue);
