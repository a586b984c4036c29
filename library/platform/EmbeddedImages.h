// Images built into the executable (the cursor pictures), found by their resource id. A generated source holds
// the bytes and registers its table at start-up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace plat {

struct EmbeddedImage {
    int id = 0;
    const uint8_t* data = nullptr;
    size_t size = 0;
    // The cursor's hot spot in pixels from the top left.
    int hotX = 0;
    int hotY = 0;
};

// Adds the images; an id already present keeps its first image.
void RegisterEmbeddedImages(std::span<const EmbeddedImage> images);
// Null when no image has the id.
const EmbeddedImage* FindEmbeddedImage(int id);

} // namespace plat
