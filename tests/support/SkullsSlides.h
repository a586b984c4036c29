// The stones minigame solved by search: breadth-first over the arrangements (a stone slides to the first free place
// its place lists) to the one where each place holds its own stone.
#pragma once

#include "scene/core/cGameObject.h"
#include "sources/minigames/cSkullsMinigame.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <optional>
#include <queue>
#include <utility>
#include <vector>

namespace testsupport {

using SkullsArrangement = std::array<int, 6>;

// The stone's id at each place, 0 where a place is free.
inline SkullsArrangement CurrentSkulls(const cSkullsMinigame& skulls) {
    SkullsArrangement a{};
    for (size_t i = 0; i < a.size() && i < skulls.places.size(); ++i)
        a[i] = skulls.places[i].skull ? std::atoi(skulls.places[i].skull->properties.GetProperty("id").c_str()) : 0;
    return a;
}

// The places to click, in order, that bring every stone home; none when no slides do.
inline std::optional<std::vector<int>> SkullsSlides(const cSkullsMinigame& skulls) {
    if (skulls.places.size() != 6)
        return std::nullopt;
    const SkullsArrangement goal{0, 1, 2, 3, 4, 5}, start = CurrentSkulls(skulls);
    std::map<SkullsArrangement, std::pair<SkullsArrangement, int>> from{{start, {start, -1}}};
    std::queue<SkullsArrangement> open;
    open.push(start);
    while (!open.empty() && !from.count(goal)) {
        const SkullsArrangement a = open.front();
        open.pop();
        for (int p = 0; p < 6; ++p) {
            if (!a[p])
                continue;
            for (int n : skulls.places[p].neighbours) {
                if (n < 0 || n >= 6 || a[n])
                    continue;
                SkullsArrangement b = a;
                std::swap(b[p], b[n]);
                if (!from.count(b)) {
                    from[b] = {a, p};
                    open.push(b);
                }
                break;
            }
        }
    }
    if (!from.count(goal))
        return std::nullopt;
    std::vector<int> clicks;
    for (SkullsArrangement a = goal; a != start; a = from[a].first)
        clicks.push_back(from[a].second);
    std::reverse(clicks.begin(), clicks.end());
    return clicks;
}

} // namespace testsupport
