// Bezier path sampling by arc length.
#include "sources/panels/cSplinePath.h"

#include <cmath>

namespace {

// Cubic Bezier basis in power form: row r multiplies the r-th of (t^3, t^2, t, 1). Its columns
// give weights 1, 0, 0, 0 at t = 0 and 0, 0, 0, 1 at t = 1, so a segment runs from its first
// control point to its fourth.
const float kBezierBasis[4][4] = {{-1, 3, -3, 1}, {3, -6, 3, 0}, {-3, 3, 0, 0}, {1, 0, 0, 0}};

float Distance(float ax, float ay, float bx, float by) {
    return std::hypot(bx - ax, by - ay);
}

} // namespace

cSplinePath::cSplinePath() {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            basis[r][c] = kBezierBasis[r][c];
}

cSplinePath::Point cSplinePath::Evaluate(size_t segment, float t) const {
    Point p;
    const size_t n = points.size();
    if (n == 0)
        return p;
    // Each control point's weight is this powers vector times its basis column; indices wrap by
    // modulo, so with two points segment 0 reads points 0, 1, 0, 1.
    const float powers[4] = {t * t * t, t * t, t, 1.0f};
    for (size_t j = 0; j < 4; ++j) {
        float weight = 0.0f;
        for (int r = 0; r < 4; ++r)
            weight += powers[r] * basis[r][j];
        const Point& c = points[(segment + j) % n];
        p.x += weight * c.x;
        p.y += weight * c.y;
    }
    return p;
}

void cSplinePath::Build() {
    table.clear();
    const size_t n = points.size();
    if (n == 0)
        return;
    std::list<Entry> entries;
    const Point first = Evaluate(0, 0.0f);
    entries.push_back({0.0f, 0.0f, first.x, first.y});
    // With one or two points the table keeps only the start entry. The loop runs while k + 2 < n;
    // with 7 points and step 3 it builds segments 0 and 3, whose end entries get parameters 1 and
    // 2.
    if (n != 2) {
        for (size_t k = 0; k + 2 < n; k += step) {
            auto previous = std::prev(entries.end());
            const Point end = Evaluate(k, 1.0f);
            const float parameter = float(k) / float(step) + 1.0f;
            // The end entry starts at the chord length from the previous entry; Subdivide then
            // inserts midpoints before it and lengthens it, touching nothing earlier.
            entries.push_back(
                {parameter, previous->length + Distance(previous->x, previous->y, end.x, end.y), end.x, end.y});
            Subdivide(entries, previous, k, 0);
        }
    }
    // Parameters are divided by the last one so they run from 0 to 1 (0, 0.5, 1 in the example
    // above); a single-entry table keeps parameter 0. Lengths stay in units.
    const float last = entries.back().parameter;
    for (Entry& e : entries) {
        if (last != 0.0f)
            e.parameter /= last;
        table.push_back(e);
    }
}

void cSplinePath::Subdivide(std::list<Entry>& entries, std::list<Entry>::iterator e, size_t segment, int depth) {
    if (depth >= kMaxDepth)
        return;
    auto f = std::next(e);
    if (f == entries.end())
        return;
    const float middle = (e->parameter + f->parameter) / 2.0f;
    // The midpoint's parameter is turned back into the segment's local t: for segment 3 with step
    // 3, between parameters 1 and 2, middle 1.5 gives t = 0.5.
    const Point p = Evaluate(segment, middle - float(segment) / float(step));
    const float d1 = Distance(e->x, e->y, p.x, p.y);
    const float d2 = Distance(p.x, p.y, f->x, f->y);
    const float d = Distance(e->x, e->y, f->x, f->y);
    // How much longer the path through the midpoint is than the chord: e at (0,0), f at (10,0), p
    // at (5,5) gives 7.07 + 7.07 - 10 = 4.14.
    const float excess = d1 + d2 - d;
    // Not above the tolerance (a NaN from overflowing coordinates is not either).
    if (!(excess > 0.1f))
        return;
    // Replacing the chord with two pieces lengthens f and everything after it by the excess, which
    // keeps the lengths cumulative.
    for (auto later = f; later != entries.end(); ++later)
        later->length += excess;
    auto inserted = entries.insert(f, {middle, e->length + d1, p.x, p.y});
    // Both halves are refined again; the iterators stay valid because list insertion moves no
    // element.
    Subdivide(entries, e, segment, depth + 1);
    Subdivide(entries, inserted, segment, depth + 1);
}

void cSplinePath::NormaliseLengths() {
    const float total = TotalLength();
    if (total > 0.0f)
        for (Entry& e : table)
            e.length /= total;
}

size_t cSplinePath::FindEntry(float x) const {
    size_t lo = 0, hi = table.size();
    if (hi == 0)
        return 0;
    const bool increasing = table.front().length <= table.back().length;
    // Keeps table[lo].length <= x < table[hi].length for an increasing table, and the mirror of
    // this for a decreasing one. Lengths 0, 4, 9, 15 and x = 10: mid 2 moves lo to 2, then mid 3
    // moves hi to 3, giving 2.
    while (hi != lo && hi - lo != 1) {
        const size_t mid = (lo + hi) / 2;
        if (increasing != (x >= table[mid].length))
            hi = mid;
        else
            lo = mid;
    }
    return lo;
}

cSplinePath::Point cSplinePath::PointAt(float x) const {
    if (table.empty())
        return {};
    const Entry& first = table.front();
    const Entry& last = table.back();
    // x is compared to the stored lengths as they are, so it is a fraction only after
    // NormaliseLengths; outside the table it clamps to the end points.
    if (x <= first.length)
        return {first.x, first.y};
    if (x >= last.length)
        return {last.x, last.y};
    const size_t i = FindEntry(x);
    if (i + 1 >= table.size())
        return {last.x, last.y};
    const Entry& a = table[i];
    const Entry& b = table[i + 1];
    const float span = b.length - a.length;
    // Entries of equal length would divide by zero, so the earlier one is returned.
    if (span <= 0.0f)
        return {a.x, a.y};
    // Linear interpolation by length: a at 9 (0,0), b at 15 (6,0), x = 10 gives (1, 0).
    return {((b.length - x) * a.x + (x - a.length) * b.x) / span, ((b.length - x) * a.y + (x - a.length) * b.y) / span};
}
