// Text labels of the image generator, rasterized by FreeType from TrueType files and composited onto a canvas.
#pragma once

#include "Canvas.h"

#include <map>
#include <memory>
#include <string>

namespace imggen {

enum class Align { kLeft, kCentre, kRight };

class LabelRenderer {
public:
    // TrueType files named without a folder are looked up in fontFolder.
    explicit LabelRenderer(std::string fontFolder);
    ~LabelRenderer();
    LabelRenderer(const LabelRenderer&) = delete;
    LabelRenderer& operator=(const LabelRenderer&) = delete;

    // Draws UTF-8 text of the pixel size in the box: centred vertically, aligned horizontally. False with a reason
    // when the font cannot be opened.
    bool Draw(Canvas& canvas, float x, float y, float w, float h, int pixelSize, const std::string& ttf,
              const Colour& colour, Align align, const std::string& text, std::string& error);

private:
    struct Faces;
    std::string fontFolder_;
    std::unique_ptr<Faces> faces_;
};

} // namespace imggen
