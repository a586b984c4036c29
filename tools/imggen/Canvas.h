// A picture being drawn by the image generator: premultiplied float RGBA pixels, shapes drawn with anti-aliased
// edges (coverage from 4 x 4 samples per pixel), source-over compositing, and the finished picture as 8-bit ARGB.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace imggen {

// A straight (not premultiplied) colour, each channel 0..1.
struct Colour {
    float r = 0, g = 0, b = 0, a = 1;
};

struct Point {
    float x = 0, y = 0;
};

class Canvas {
public:
    Canvas(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }

    // Every pixel becomes the colour (no compositing).
    void Fill(const Colour& colour);
    // A linear gradient from first to second colour across the rectangle, vertical (top to bottom) or horizontal.
    void Gradient(bool vertical, const Colour& first, const Colour& second, float x, float y, float w, float h);
    void Rect(float x, float y, float w, float h, const Colour& colour);
    void Frame(float x, float y, float w, float h, float thickness, const Colour& colour);
    void RoundedRect(float x, float y, float w, float h, float radius, const Colour& colour);
    void Circle(float cx, float cy, float radius, const Colour& colour);
    void Ring(float cx, float cy, float radius, float thickness, const Colour& colour);
    void Line(float x0, float y0, float x1, float y1, float width, const Colour& colour);
    // Even-odd filled polygon.
    void Polygon(const std::vector<Point>& points, const Colour& colour);
    // Multiplies the pixels of the rectangle by an opacity that runs from a0 to a1 (vertical or horizontal).
    void Alpha(bool vertical, float a0, float a1, float x, float y, float w, float h);
    // Composites coverage (0..1) times colour at one pixel; used by the label renderer.
    void Blend(int x, int y, float coverage, const Colour& colour);
    // Composites another canvas with its top-left corner at (x, y).
    void Draw(const Canvas& other, int x, int y);

    // Premultiplied pixel access, 4 floats per pixel.
    float* At(int x, int y) { return &pixels_[(size_t(y) * width_ + x) * 4]; }
    const float* At(int x, int y) const { return &pixels_[(size_t(y) * width_ + x) * 4]; }

    // The picture as 0xAARRGGBB, straight alpha, rows from the top.
    std::vector<uint32_t> ToArgb() const;

private:
    // Draws a shape given by an inside test over the pixel rectangle [x0, x1) x [y0, y1).
    void Shape(float x0, float y0, float x1, float y1, const Colour& colour,
               const std::function<bool(float, float)>& inside);

    int width_;
    int height_;
    std::vector<float> pixels_;
};

} // namespace imggen
