// Drawing of the image generator's canvas.
#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace imggen {

namespace {

// Used per axis by Shape, so each pixel gets 16 samples and shape coverage comes in steps of 1/16.
constexpr int kSamples = 4; // per axis

// A NaN input comes out as 0, because std::max(0.0f, NaN) returns its first argument.
float Clamp01(float v) {
    return std::min(1.0f, std::max(0.0f, v));
}

// The square distance from p to the segment a-b.
float SegmentDistance2(float px, float py, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    const float length2 = dx * dx + dy * dy;
    // t is where p projects onto the line through a and b. A zero-length segment uses t = 0, which
    // measures to a. Clamping t to 0..1 gives the nearest point on the segment, so strokes get
    // round ends. Example: a=(0,0), b=(10,0), p=(15,3) gives t=1.5, clamped to 1, so the result is
    // 5²+3² = 34.
    float t = length2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / length2 : 0.0f;
    t = Clamp01(t);
    const float ex = ax + t * dx - px, ey = ay + t * dy - py;
    return ex * ex + ey * ey;
}

} // namespace

// The buffer holds width × height × 4 floats, all zero, so a new canvas is fully transparent in
// premultiplied form; the size_t cast makes the product use size_t arithmetic rather than int.
Canvas::Canvas(int width, int height) : width_(width), height_(height), pixels_(size_t(width) * height * 4, 0.0f) {
}

// Overwrites rather than composites, storing the colour premultiplied by its alpha.
void Canvas::Fill(const Colour& c) {
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = c.r * c.a;
        pixels_[i + 1] = c.g * c.a;
        pixels_[i + 2] = c.b * c.a;
        pixels_[i + 3] = c.a;
    }
}

void Canvas::Blend(int x, int y, float coverage, const Colour& c) {
    // Callers may pass coordinates outside the canvas unclipped. Zero or negative coverage leaves
    // the pixel untouched.
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0.0f)
        return;
    // Source-over onto a premultiplied destination. Example: opaque red at coverage 0.25 over
    // opaque blue (0,0,1,1) gives a=0.25, so the pixel becomes (0.25, 0, 0.75, 1).
    const float a = c.a * Clamp01(coverage);
    float* p = At(x, y);
    const float keep = 1.0f - a;
    p[0] = c.r * a + p[0] * keep;
    p[1] = c.g * a + p[1] * keep;
    p[2] = c.b * a + p[2] * keep;
    p[3] = a + p[3] * keep;
}

void Canvas::Gradient(bool vertical, const Colour& first, const Colour& second, float x, float y, float w, float h) {
    // The pixel range is the floor/ceil hull of the rectangle, clipped to the canvas.
    const int x0 = std::max(0, int(std::floor(x))), y0 = std::max(0, int(std::floor(y)));
    const int x1 = std::min(width_, int(std::ceil(x + w))), y1 = std::min(height_, int(std::ceil(y + h)));
    for (int py = y0; py < y1; ++py)
        for (int px = x0; px < x1; ++px) {
            // t is measured at pixel centres. Example: y=0, h=10 gives row 0 t=0.05 and row 9
            // t=0.95. A span of 1 pixel or less uses the first colour only.
            const float t = vertical ? (h > 1 ? (py + 0.5f - y) / h : 0.0f) : (w > 1 ? (px + 0.5f - x) / w : 0.0f);
            const float s = Clamp01(t);
            const Colour c{first.r + (second.r - first.r) * s, first.g + (second.g - first.g) * s,
                           first.b + (second.b - first.b) * s, first.a + (second.a - first.a) * s};
            // The interpolated colour is composited over what is already there; a translucent
            // gradient does not replace the pixels.
            Blend(px, py, 1.0f, c);
        }
}

void Canvas::Rect(float x, float y, float w, float h, const Colour& colour) {
    // Exact area coverage: the overlap of the pixel with the rectangle along each axis.
    const int x0 = std::max(0, int(std::floor(x))), y0 = std::max(0, int(std::floor(y)));
    const int x1 = std::min(width_, int(std::ceil(x + w))), y1 = std::min(height_, int(std::ceil(y + h)));
    for (int py = y0; py < y1; ++py) {
        // cy is how much of row py lies inside [y, y+h). Example: y=0.5, h=2 gives 0.5, 1 and 0.5
        // for rows 0, 1 and 2.
        const float cy = std::min(float(py + 1), y + h) - std::max(float(py), y);
        for (int px = x0; px < x1; ++px) {
            const float cx = std::min(float(px + 1), x + w) - std::max(float(px), x);
            // For an axis-aligned rectangle, the product of the two overlaps is the exact covered
            // area, so no sampling is needed.
            Blend(px, py, cx * cy, colour);
        }
    }
}

void Canvas::Frame(float x, float y, float w, float h, float t, const Colour& colour) {
    // The test is true everywhere except the inner rectangle shrunk by t. Since Shape only scans
    // the outer box, this leaves a band t wide.
    Shape(x, y, x + w, y + h, colour,
          [=](float px, float py) { return !(px >= x + t && px < x + w - t && py >= y + t && py < y + h - t); });
}

void Canvas::Shape(float sx0, float sy0, float sx1, float sy1, const Colour& colour,
                   const std::function<bool(float, float)>& inside) {
    const int x0 = std::max(0, int(std::floor(sx0))), y0 = std::max(0, int(std::floor(sy0)));
    const int x1 = std::min(width_, int(std::ceil(sx1))), y1 = std::min(height_, int(std::ceil(sy1)));
    for (int py = y0; py < y1; ++py)
        for (int px = x0; px < x1; ++px) {
            int hits = 0;
            // Sample offsets are 0.125, 0.375, 0.625 and 0.875 of a pixel on each axis.
            for (int j = 0; j < kSamples; ++j)
                for (int i = 0; i < kSamples; ++i)
                    hits += inside(px + (i + 0.5f) / kSamples, py + (j + 0.5f) / kSamples) ? 1 : 0;
            if (hits)
                Blend(px, py, float(hits) / (kSamples * kSamples), colour);
        }
}

void Canvas::RoundedRect(float x, float y, float w, float h, float r, const Colour& colour) {
    // Capping r at half the shorter side keeps x+r ≤ x+w−r, as std::clamp requires. Example: w=20,
    // h=10, r=8 becomes r=5.
    r = std::min(r, std::min(w, h) * 0.5f);
    Shape(x, y, x + w, y + h, colour, [=](float px, float py) {
        if (px < x || py < y || px >= x + w || py >= y + h)
            return false;
        // The distance to the nearest point of the rectangle shrunk by r decides the test. Points
        // inside that core have distance 0, and points in a corner are measured from its corner
        // centre.
        const float cx = std::clamp(px, x + r, x + w - r), cy = std::clamp(py, y + r, y + h - r);
        return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= r * r;
    });
}

void Canvas::Circle(float cx, float cy, float r, const Colour& colour) {
    Shape(cx - r, cy - r, cx + r, cy + r, colour,
          [=](float px, float py) { return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= r * r; });
}

void Canvas::Ring(float cx, float cy, float r, float t, const Colour& colour) {
    // A thickness at or above the radius gives inner = 0, which fills the whole disc.
    const float inner = std::max(0.0f, r - t);
    Shape(cx - r, cy - r, cx + r, cy + r, colour, [=](float px, float py) {
        const float d = (px - cx) * (px - cx) + (py - cy) * (py - cy);
        return d <= r * r && d >= inner * inner;
    });
}

void Canvas::Line(float x0, float y0, float x1, float y1, float width, const Colour& colour) {
    const float half = width * 0.5f;
    // The box is grown by half the width on every side so the round ends fit.
    Shape(std::min(x0, x1) - half, std::min(y0, y1) - half, std::max(x0, x1) + half, std::max(y0, y1) + half, colour,
          [=](float px, float py) { return SegmentDistance2(px, py, x0, y0, x1, y1) <= half * half; });
}

void Canvas::Polygon(const std::vector<Point>& points, const Colour& colour) {
    // Fewer than three points draws nothing.
    if (points.size() < 3)
        return;
    float minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
    for (const Point& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    Shape(minX, minY, maxX, maxY, colour, [&points](float px, float py) {
        bool inside = false;
        // This is an even-odd ray-crossing test. j trails i, so every edge, including the closing
        // edge from the last point to the first, is checked once. The strict > makes a vertex
        // count for only one of its two edges. The straddle condition guarantees a.y ≠ b.y before
        // the division.
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const Point& a = points[i];
            const Point& b = points[j];
            if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x)
                inside = !inside;
        }
        return inside;
    });
}

void Canvas::Alpha(bool vertical, float a0, float a1, float x, float y, float w, float h) {
    const int x0 = std::max(0, int(std::floor(x))), y0 = std::max(0, int(std::floor(y)));
    const int x1 = std::min(width_, int(std::ceil(x + w))), y1 = std::min(height_, int(std::ceil(y + h)));
    for (int py = y0; py < y1; ++py)
        for (int px = x0; px < x1; ++px) {
            // t is taken at pixel centres, like Gradient, and clamped so pixels past the
            // rectangle's far edge get a1.
            const float t = Clamp01(vertical ? (py + 0.5f - y) / h : (px + 0.5f - x) / w);
            const float f = Clamp01(a0 + (a1 - a0) * t);
            float* p = At(px, py);
            // Pixels are premultiplied, so scaling all four channels fades a pixel without
            // shifting its hue.
            for (int k = 0; k < 4; ++k)
                p[k] *= f;
        }
}

void Canvas::Draw(const Canvas& other, int x, int y) {
    for (int py = 0; py < other.height_; ++py)
        for (int px = 0; px < other.width_; ++px) {
            const int tx = x + px, ty = y + py;
            if (tx < 0 || ty < 0 || tx >= width_ || ty >= height_)
                continue;
            const float* s = other.At(px, py);
            float* d = At(tx, ty);
            // Source-over of two premultiplied pixels: the source channels are added unscaled, and
            // the destination keeps 1 − source alpha. Source pixels landing outside this canvas
            // are skipped.
            const float keep = 1.0f - s[3];
            for (int k = 0; k < 4; ++k)
                d[k] = s[k] + d[k] * keep;
        }
}

std::vector<uint32_t> Canvas::ToArgb() const {
    std::vector<uint32_t> out(size_t(width_) * height_);
    for (size_t i = 0; i < out.size(); ++i) {
        const float* p = &pixels_[i * 4];
        const float a = Clamp01(p[3]);
        auto channel = [a](float premultiplied) {
            // The stored colour is divided by alpha to get back straight channels; a zero alpha
            // writes zero colour. Example: premultiplied (0.25, 0, 0, 0.5) gives red 0.5 →
            // lround(127.5) = 128, and alpha 128.
            return a > 0.0f ? uint32_t(std::lround(Clamp01(premultiplied / a) * 255.0f)) : 0u;
        };
        // Alpha goes in bits 24–31, then red, green and blue in descending bytes.
        out[i] = uint32_t(std::lround(a * 255.0f)) << 24 | channel(p[0]) << 16 | channel(p[1]) << 8 | channel(p[2]);
    }
    return out;
}

} // namespace imggen
