// Where a decoded movie frame goes: the video texture, locked on the first write of a frame, and how the frame is
// written into it.
#pragma once

#include <cstddef>
#include <cstdint>

class cDirectXTexture;

// One plane of a decoded frame; rows follow the stride (which may be negative) from the top row.
struct cYuvPlane {
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0;
    const uint8_t* data = nullptr;
};

// Y, U (Cb) and V (Cr).
struct cYuvFrame {
    cYuvPlane planes[3];
};

struct cMovieFrameTarget {
    enum Mode {
        // Colour; the texture's alpha is kept.
        kModeColour = 1,
        // Alpha from the luma of an alpha movie; the colour is kept.
        kModeAlpha = 2,
        // Colour, opaque.
        kModeOpaque = 3,
    };

    // Locks the texture unless it is locked already; false when there is no texture or the lock fails.
    bool Lock();
    // Unlocks the texture when it was locked.
    void Finish();

    cDirectXTexture* texture = nullptr;
    uint8_t* bits = nullptr;
    int32_t pitch = 0;
    int mode = kModeOpaque;
    bool locked = false;
};
