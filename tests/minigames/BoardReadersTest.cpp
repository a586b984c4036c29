// The readers behind the clown board and the skulls graph, on parsed data: cells from the grid rows, the guard and
// step rules, and the skulls' places checked against the fixed arrangement.
#include "SceneTestSupport.h"

#include "sources/minigames/ClownBoard.h"
#include "sources/minigames/SkullsLayout.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <queue>

#include <string>
#include <vector>

namespace {

// Parses the XML and hands its root element to ReadClownGrid.
std::vector<cClownCell> ReadGrid(const std::string& xml) {
    std::vector<cClownCell> cells;
    ReadClownGrid(scenetest::ParseXml(xml)->GetRoot(), cells);
    return cells;
}

// Writes each cell as kind, column and row followed by a blank, so "x01" is an x at column 0, row
// 1; this reads unambiguously only for single-digit columns and rows.
std::string Describe(const std::vector<cClownCell>& cells) {
    std::string text;
    for (const cClownCell& c : cells)
        text += std::string(1, c.kind) + std::to_string(c.column) + std::to_string(c.row) + " ";
    return text;
}

// Columns count only non-blank characters, and rows count row elements; rows are read only from a
// grid element, so "other" yields no cells.
TEST(ClownGridTest, CellsAreTheNonBlankCharactersOfEachRow) {
    const struct {
        const char* xml;
        const char* cells;
    } cases[] = {
        {R"(<b><grid><r val="s.f"/><r val="x1"/></grid></b>)", "s00 .10 f20 x01 111 "},
        // Blanks only separate; a row without "val" is empty but counts.
        {R"(<b><grid><r val="s . f"/><r/><r val="  2"/></grid></b>)", "s00 .10 f20 202 "},
        {R"(<b><other><r val="sf"/></other></b>)", ""},
        {"<b><grid/></b>", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Describe(ReadGrid(c.xml)), c.cells) << c.xml;
}

// For each facing, the 5 x 5 square around (5, 5) is scanned, and exactly four cells must be
// guarded: the clown's own cell and three neighbours. Facing 0, for example, guards left, up and
// up-left.
TEST(ClownGridTest, AClownGuardsItsCellAndOneQuadrant) {
    cClownCell clown;
    clown.column = 5;
    clown.row = 5;
    // Per facing, the three guarded neighbours as (dc, dr); rows grow downwards.
    const int guarded[4][3][2] = {
        {{-1, 0}, {0, -1}, {-1, -1}}, {{-1, 0}, {0, 1}, {-1, 1}}, {{1, 0}, {0, 1}, {1, 1}}, {{1, 0}, {0, -1}, {1, -1}}};
    for (int facing = 0; facing < 4; ++facing) {
        int count = 0;
        for (int dr = -2; dr <= 2; ++dr) {
            for (int dc = -2; dc <= 2; ++dc) {
                cClownCell q;
                q.column = 5 + dc;
                q.row = 5 + dr;
                bool expected = dc == 0 && dr == 0;
                for (const auto& g : guarded[facing])
                    expected = expected || (g[0] == dc && g[1] == dr);
                EXPECT_EQ(IsCellGuardedBy(q, clown, facing), expected) << facing << " " << dc << " " << dr;
                count += expected;
            }
        }
        EXPECT_EQ(count, 4);
    }
}

// A step is allowed only to an adjacent cell, diagonals included, whose kind is '.' or 'f', and
// only when that cell is unguarded. Staying put, a distance of 2, and kinds s, x or a digit are
// all refused.
TEST(ClownGridTest, StepsGoOneCellAnyWayOntoOpenCells) {
    cClownCell from;
    from.column = 2;
    from.row = 2;
    from.kind = '.';
    const struct {
        int dc, dr;
        char kind;
        bool guarded, allowed;
    } cases[] = {
        {1, 1, '.', false, true},   {-1, 0, '.', false, true}, {0, -1, 'f', false, true}, {2, 0, '.', false, false},
        {0, -2, '.', false, false}, {1, 0, 's', false, false}, {1, 0, 'x', false, false}, {1, 0, '3', false, false},
        {1, 0, '.', true, false},   {1, 1, 'f', true, false},  {0, 0, '.', false, false},
    };
    for (const auto& c : cases) {
        cClownCell to;
        to.column = 2 + c.dc;
        to.row = 2 + c.dr;
        to.kind = c.kind;
        EXPECT_EQ(IsStepAllowed(from, to, c.guarded), c.allowed) << c.dc << " " << c.dr << " " << c.kind;
    }
}

TEST(ClownGridTest, TheDemoBoardIsFiveRowsOfSixAndCanBeWon) {
    std::ifstream file(std::string(KARVEL_TEST_DIR) + "/../../content/data/xml/minigame_l3_clown.xml");
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const std::vector<cClownCell> cells = ReadGrid(text);
    // 30 cells with the last one at row 4, column 5 make five rows of six.
    ASSERT_EQ(cells.size(), 30u);
    EXPECT_EQ(cells.back().row, 4);
    EXPECT_EQ(cells.back().column, 5);
    const int start = FindClownCell(cells, 's');
    const int finish = FindClownCell(cells, 'f');
    ASSERT_GE(start, 0);
    ASSERT_GE(finish, 0);
    // Every clown turns once per step: a state is the figure's cell and the number of steps mod 4. A step may not
    // end on a guarded cell, and the clowns' turn after it may not catch the figure, except on the finish.
    auto guarded = [&](int q, int turn) {
        for (const cClownCell& clown : cells)
            if (clown.kind >= '1' && clown.kind <= '4' && IsCellGuardedBy(cells[q], clown, clown.kind - '1' + turn))
                return true;
        return false;
    };
    // A breadth-first search over states of (cell, turn mod 4). emplace succeeds only for an
    // unseen state, so each state is queued once, with its step count.
    std::map<std::pair<int, int>, int> steps{{{start, 0}, 0}};
    std::queue<std::pair<int, int>> open;
    open.push({start, 0});
    int shortest = -1;
    while (!open.empty() && shortest < 0) {
        const auto [cell, turn] = open.front();
        open.pop();
        for (int q = 0; q < int(cells.size()) && shortest < 0; ++q) {
            // A target is skipped if the clowns guard it before they turn, or if the step itself
            // is not allowed.
            if (guarded(q, turn) || !IsStepAllowed(cells[cell], cells[q], false))
                continue;
            // Because the search is breadth-first, the first time the finish is reached gives the
            // fewest steps; the finish is also exempt from the check after the clowns turn.
            if (q == finish)
                shortest = steps[{cell, turn}] + 1;
            else if (!guarded(q, turn + 1) &&
                     steps.emplace(std::make_pair(q, (turn + 1) % 4), steps[{cell, turn}] + 1).second)
                open.push({q, (turn + 1) % 4});
        }
    }
    EXPECT_EQ(shortest, 10);
}

TEST(SkullsLayoutTest, PlacesGoToTheirIdsWithTheirSiblingsInOrder) {
    // placeAt maps an id to its position: id "3" sits at position 0, so placeAt[3] = 0. Sibling
    // lists go with the id at the same position, so the "1,5,2" at position 1 belongs to id 0.
    const cSkullsLayout layout = ReadSkullsLayout({"3", "0", "1", "2", "5", "4"},
                                                  {"2,4", "1,5,2", "0,2", ",,3,", "0", "3"}, {"2", "1", "5", "3", "4"});
    EXPECT_TRUE(layout.playable);
    EXPECT_EQ(layout.problem, "");
    EXPECT_EQ(layout.placeAt, (std::array<int, 6>{1, 2, 3, 0, 5, 4}));
    // One-way lists stay one-way; empty items are skipped.
    EXPECT_EQ(layout.neighbours[0], (std::vector<int>{1, 5, 2}));
    EXPECT_EQ(layout.neighbours[2], (std::vector<int>{3}));
    EXPECT_EQ(layout.neighbours[3], (std::vector<int>{2, 4}));
    EXPECT_EQ(layout.neighbours[4], (std::vector<int>{3}));
    // skullAt is indexed by a skull's listed value minus one: value 2 at index 0 gives skullAt[1]
    // = 0, and value 5 at index 2 gives skullAt[4] = 2.
    EXPECT_EQ(layout.skullAt, (std::array<int, 5>{1, 0, 3, 4, 2}));
}

TEST(SkullsLayoutTest, DataOutsideTheFixedArrangementIsReported) {
    const std::vector<std::string> ids = {"0", "1", "2", "3", "4", "5"};
    const std::vector<std::string> ring = {"1", "2", "3", "4", "5", "0"};
    const std::vector<std::string> skulls = {"1", "2", "3", "4", "5"};
    // The unplayable cases are: five ids, an id of 6, a duplicate id 4, four skulls, a skull of 0,
    // and a skull number too large for an int.
    const struct {
        std::vector<std::string> ids, siblings, skulls;
        bool playable;
    } cases[] = {
        {{"0", "1", "2", "3", "4"}, {"1", "2", "3", "4", "0"}, skulls, false},
        {{"0", "1", "2", "3", "4", "6"}, ring, skulls, false},
        {{"0", "1", "2", "3", "4", "4"}, ring, skulls, false},
        {ids, ring, {"1", "2", "3", "4"}, false},
        {ids, ring, {"1", "2", "3", "4", "0"}, false},
        {ids, ring, {"1", "2", "3", "4", "99999999999"}, false},
        // A sibling out of range is skipped; the puzzle still plays.
        {ids, {"1,7", "2", "-1,3", "4", "5", "0"}, skulls, true},
    };
    for (const auto& c : cases) {
        const cSkullsLayout layout = ReadSkullsLayout(c.ids, c.siblings, c.skulls);
        EXPECT_EQ(layout.playable, c.playable);
        // Every case reports a problem, including the playable one with skipped siblings.
        EXPECT_NE(layout.problem, "");
    }
    // Id 0's "1,7" keeps only 1, and id 2's "-1,3" keeps only 3.
    const cSkullsLayout skipped = ReadSkullsLayout(ids, {"1,7", "2", "-1,3", "4", "5", "0"}, skulls);
    EXPECT_EQ(skipped.neighbours[0], std::vector<int>{1});
    EXPECT_EQ(skipped.neighbours[2], std::vector<int>{3});
}

} // namespace
