// Reading the clown board's rows and its movement rules.
#include "sources/minigames/ClownBoard.h"

#include "framework/XmlNode.h"

#include <cstdlib>
#include <cstring>
#include <string>

// Rows are the grid's children in order, and row counts every child, so a child without "val"
// still takes a row number. Within a row, column counts only non-blank characters: "x 1s" gives
// 'x' at column 0, '1' at 1 and 's' at 2.
void ReadClownGrid(const XmlNode& root, std::vector<cClownCell>& cells) {
    const XmlNode* grid = root.FindChildByPath("grid");
    if (!grid)
        return;
    int32_t row = 0;
    for (const XmlNode* line = grid->firstChild; line; line = line->next, ++row) {
        const std::string text = GetXmlAttribute(line, "val", "");
        int32_t column = 0;
        for (char c : text) {
            if (c == ' ')
                continue;
            cClownCell cell;
            cell.column = column++;
            cell.row = row;
            cell.kind = c;
            cells.push_back(cell);
        }
    }
}

void GetClownFacingSteps(int32_t facing, int32_t& columnStep, int32_t& rowStep) {
    static const int32_t kSteps[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    // The double modulo folds any facing, negative ones too, into 0 to 3: facing 5 gives 1 and
    // steps -1, 1; facing -1 gives 3.
    const int32_t f = ((facing % 4) + 4) % 4;
    columnStep = kSteps[f][0];
    rowStep = kSteps[f][1];
}

bool IsCellGuardedBy(const cClownCell& q, const cClownCell& clownCell, int32_t facing) {
    if (&q == &clownCell || (q.column == clownCell.column && q.row == clownCell.row))
        return true;
    // The differences are taken in 64 bits, so extreme column or row values cannot overflow the
    // subtraction.
    const int64_t dc = int64_t(q.column) - clownCell.column;
    const int64_t dr = int64_t(q.row) - clownCell.row;
    if (dc < -1 || dc > 1 || dr < -1 || dr > 1)
        return false;
    int32_t x = 0, y = 0;
    GetClownFacingSteps(facing, x, y);
    // Facing 2 steps 1, 1, so a clown at (3, 3) guards (4, 3), (3, 4) and (4, 4), besides its own
    // cell.
    return (dc == x && dr == 0) || (dc == 0 && dr == y) || (dc == x && dr == y);
}

bool IsClosedKind(char kind) {
    // The zero test is needed because strchr also matches the terminating null, so kind 0 would
    // otherwise count as closed.
    return kind != 0 && std::strchr("x1234s", kind) != nullptr;
}

bool IsStepAllowed(const cClownCell& from, const cClownCell& to, bool guarded) {
    const int64_t dc = int64_t(to.column) - from.column;
    const int64_t dr = int64_t(to.row) - from.row;
    if (dc < -1 || dc > 1 || dr < -1 || dr > 1)
        return false;
    // The caller decides guarding and passes it in. A step onto the same cell is refused, whether
    // it is the same object or equal coordinates.
    if (guarded || &to == &from || (dc == 0 && dr == 0))
        return false;
    return !IsClosedKind(to.kind);
}

int FindClownCell(const std::vector<cClownCell>& cells, char kind) {
    for (size_t i = 0; i < cells.size(); ++i)
        if (cells[i].kind == kind)
            return static_cast<int>(i);
    return -1;
}
