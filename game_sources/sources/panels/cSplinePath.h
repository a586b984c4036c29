// A cubic Bezier path through 2D control points, sampled into a table of cumulative arc lengths so that points can
// be taken evenly along it.
#pragma once

#include <cstddef>
#include <list>
#include <vector>

class cSplinePath {
public:
    struct Point {
        float x = 0.0f;
        float y = 0.0f;
    };
    struct Entry {
        float parameter = 0.0f;
        float length = 0.0f;
        float x = 0.0f;
        float y = 0.0f;
    };
    // Deeper halving than this cannot make a piece of a real screen path shorter; huge coordinates would
    // otherwise never get under the tolerance in float.
    static constexpr int kMaxDepth = 24;

    cSplinePath();
    virtual ~cSplinePath() = default;

    // Fills the table from the control points: parameters from 0 to 1, lengths cumulative in units.
    virtual void Build();
    // The point at a fraction of the length, once the table's lengths were divided by the total.
    virtual Point PointAt(float fraction) const;

    // The point of segment k (control points k..k+3, wrapping) at t.
    Point Evaluate(size_t segment, float t) const;
    // The last entry whose length does not exceed x in an increasing table.
    size_t FindEntry(float x) const;
    // The table's total length (its last entry's), 0 when empty.
    float TotalLength() const { return table.empty() ? 0.0f : table.back().length; }
    // Divides every length by the total; a path of length 0 keeps its lengths.
    void NormaliseLengths();

    float basis[4][4];
    int step = 3;
    std::vector<Point> points;
    std::vector<Entry> table;

private:
    void Subdivide(std::list<Entry>& entries, std::list<Entry>::iterator e, size_t segment, int depth);
};
