// The clown minigame solved by search: breadth-first over (cell, clowns' turn mod 4) with the minigame's own rules,
// from the board as it stands after its reset.
#pragma once

#include "sources/minigames/ClownBoard.h"
#include "sources/minigames/cClownMinigame.h"

#include <map>
#include <queue>
#include <utility>
#include <vector>

namespace testsupport {

// The cells to step on, in order: the steps to the finish, or (caught) the steps to the first allowed step that the
// clowns' turn then catches. Empty when there are none.
inline std::vector<int> ClownSteps(const cClownMinigame& clown, bool caught = false) {
    using State = std::pair<int, int>;
    auto guarded = [&](int cell, int turn) {
        for (cClownMinigame::cClown c : clown.clowns) {
            c.facing = (clown.cells[c.cell].kind - '1' + turn) % 4;
            if (clown.IsGuarded(cell, c))
                return true;
        }
        return false;
    };
    std::map<State, State> from;
    std::queue<State> open;
    const State start{clown.startCell, 0};
    from[start] = start;
    open.push(start);
    while (!open.empty()) {
        const State s = open.front();
        open.pop();
        for (int q = 0; q < int(clown.cells.size()); ++q) {
            if (guarded(q, s.second) || !IsStepAllowed(clown.cells[s.first], clown.cells[q], false))
                continue;
            const State next{q, (s.second + 1) % 4};
            const bool atFinish = q == clown.finishCell;
            const bool catches = !atFinish && guarded(q, next.second);
            if ((caught && catches) || (!caught && atFinish)) {
                std::vector<int> steps{q};
                for (State t = s; t != start; t = from[t])
                    steps.insert(steps.begin(), t.first);
                return steps;
            }
            if (catches || atFinish)
                continue;
            if (!from.count(next)) {
                from[next] = s;
                open.push(next);
            }
        }
    }
    return {};
}

} // namespace testsupport
