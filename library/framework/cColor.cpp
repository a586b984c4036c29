// Conversions between float colours and packed ARGB, and colour blending.
#include "framework/cColor.h"

namespace {

// Maps 0..1 to 0..255 by truncation: 0.5 gives 127.5, so 127; negatives and NaN give 0, and 1.0 or
// more gives 255.
uint32_t ChannelByte(float value) {
    const float scaled = value * 255.0f;
    // Written so that NaN lands on 0 as well.
    if (!(scaled > 0.0f))
        return 0;
    if (scaled >= 255.0f)
        return 255;
    return static_cast<uint32_t>(scaled);
}

} // namespace

uint32_t PackColorArgb(float alpha, float red, float green, float blue) {
    // Each shift of 8 makes room for the next channel, and since every channel byte is at most
    // 255, alpha ends in the top byte.
    return (((ChannelByte(alpha) << 8 | ChannelByte(red)) << 8 | ChannelByte(green)) << 8) | ChannelByte(blue);
}

void UnpackColorArgb(uint32_t argb, float& alpha, float& red, float& green, float& blue) {
    alpha = static_cast<float>((argb >> 24) & 0xFF) / 255.0f;
    red = static_cast<float>((argb >> 16) & 0xFF) / 255.0f;
    green = static_cast<float>((argb >> 8) & 0xFF) / 255.0f;
    blue = static_cast<float>(argb & 0xFF) / 255.0f;
}

uint32_t cColor::ToArgb() const {
    return PackColorArgb(a, r, g, b);
}

void cColor::SetColorFromArgb(uint32_t argb) {
    UnpackColorArgb(argb, a, r, g, b);
}

// Weight 0 gives this colour and 1 gives other; weights outside 0..1 extrapolate.
cColor& cColor::Lerp(cColor& out, const cColor& other, float weight) const {
    out = {r + (other.r - r) * weight, g + (other.g - g) * weight, b + (other.b - b) * weight,
           a + (other.a - a) * weight};
    return out;
}
