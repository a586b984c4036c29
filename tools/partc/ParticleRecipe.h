// partc's recipe reader: an XML recipe (".psx") of particle descriptions, emitter sets and sprite textures, turned
// into the engine's own records so the engine's writers produce the "psys" and "emitter" files.
#pragma once

#include "particles/cEmitterSet.h"
#include "particles/cParticleDesc.h"

#include <memory>
#include <string>
#include <vector>

class XmlNode;

namespace partc {

// A soft round sprite: white-tinted colour, brightest in the centre, fading to transparent at the rim.
struct Sprite {
    std::string name;
    int size = 32;
    float red = 1.0f, green = 1.0f, blue = 1.0f;
    // Exponent of the fade: higher is a harder core.
    float falloff = 2.0f;
    // Number of rays of a star (0: a plain disc).
    int rays = 0;
};

struct Recipe {
    std::vector<std::pair<std::string, cParticleDesc>> particles;
    std::vector<std::pair<std::string, std::unique_ptr<cEmitterSet>>> emitters;
    std::vector<Sprite> sprites;
};

// Reads the recipe text. False with a message naming the element and what is wrong.
bool ReadRecipe(const std::string& xml, Recipe& recipe, std::string& error);

// The sprite as ARGB pixels, rows from the top.
std::vector<uint32_t> DrawSprite(const Sprite& sprite);

// Parses a property or value source by its name or number; -1 for neither.
int ParsePropertyName(const std::string& text);
int ParseSourceName(const std::string& text);

} // namespace partc
