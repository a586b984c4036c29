// The clown board apart from its scene: the cells read from the board's "grid" rows, and the rules of guarded
// cells and allowed steps, so that they can be tested and fuzzed on parsed data alone.
#pragma once

#include "framework/cBoundingBox.h"

#include <cstdint>
#include <vector>

class XmlNode;

struct cClownCell {
    // Among the non-blank characters of its row, from 0.
    int32_t column = 0;
    int32_t row = 0;
    char kind = 0;
    // The cell's square in scene coordinates; empty until placed.
    cBoundingBox box;
};

// Appends one cell per non-blank character of each row: the children of the root's "grid" element, each row the
// text of its "val" attribute (a row without one is empty but still counts). Nothing when there is no "grid".
void ReadClownGrid(const XmlNode& root, std::vector<cClownCell>& cells);

// The quadrant a facing guards, as column and row steps: 0 up-left, 1 down-left, 2 down-right, 3 up-right.
void GetClownFacingSteps(int32_t facing, int32_t& columnStep, int32_t& rowStep);
// Whether a clown standing on clownCell with that facing guards cell q: its own cell and the three cells of its
// quadrant.
bool IsCellGuardedBy(const cClownCell& q, const cClownCell& clownCell, int32_t facing);
// The cell kinds a step never ends on: the start, walls and clown cells.
bool IsClosedKind(char kind);
// A step from one cell to a neighbouring one (diagonals too) that is not guarded and not closed.
bool IsStepAllowed(const cClownCell& from, const cClownCell& to, bool guarded);
// The first cell of that kind, or -1.
int FindClownCell(const std::vector<cClownCell>& cells, char kind);
