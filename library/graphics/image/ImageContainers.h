// The engine's two image containers: "aimg" (a colour image file and an alpha image file) and "jimg" (a colour
// JPEG and an alpha JPEG), split into their parts with every length checked, and written for tools and tests.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

struct cImageContainerParts {
    std::span<const uint8_t> colour;
    std::span<const uint8_t> alpha;
};

// "aimg": u32 length L1, the colour image (L1 bytes), 4 bytes not read, the alpha image to the end. False when L1
// does not fit the data; a missing alpha image leaves alpha empty.
bool SplitAimg(std::span<const uint8_t> data, cImageContainerParts& parts);
// Writes the alpha image's length into the 4 bytes the reader skips.
void WriteAimg(std::span<const uint8_t> colour, std::span<const uint8_t> alpha, std::vector<uint8_t>& out);

// "jimg": u32 length L1, the colour JPEG, u32 length L2, the alpha JPEG. False when a length does not fit.
bool SplitJimg(std::span<const uint8_t> data, cImageContainerParts& parts);
void WriteJimg(std::span<const uint8_t> colour, std::span<const uint8_t> alpha, std::vector<uint8_t>& out);
