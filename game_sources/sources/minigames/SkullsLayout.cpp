// Reading the skulls puzzle's graph.
#include "sources/minigames/SkullsLayout.h"

#include "framework/cFrameworkUtils.h"

#include <climits>
#include <cstdlib>

const std::array<int, cSkullsLayout::kPlaceCount> kSkullsStartArrangement = {0, 5, 3, 4, 1, 2};

namespace {

void Note(cSkullsLayout& layout, const std::string& text) {
    // Only the first note is kept, so problem names the earliest fault found.
    if (layout.problem.empty())
        layout.problem = text;
}

// As atoi reads a number, but a value past the int range gives -1 instead of undefined results.
int ReadId(const std::string& text) {
    // Text that is not a number reads as 0, which is a valid place id, just as atoi would read it.
    const long value = std::strtol(text.c_str(), nullptr, 10);
    return value < INT_MIN || value > INT_MAX ? -1 : static_cast<int>(value);
}

} // namespace

cSkullsLayout ReadSkullsLayout(const std::vector<std::string>& placeIds, const std::vector<std::string>& placeSiblings,
                               const std::vector<std::string>& skullIds) {
    cSkullsLayout layout;
    // -1 marks an unused id; that is how a second use of the same id is caught below.
    layout.placeAt.fill(-1);
    layout.skullAt.fill(-1);
    bool playable = placeIds.size() == cSkullsLayout::kPlaceCount && skullIds.size() == cSkullsLayout::kSkullCount;
    // Reading goes on after a count mismatch, so the ids are still mapped, but this note is the
    // one kept.
    if (!playable)
        Note(layout, "the puzzle needs six places and five skulls");
    for (size_t i = 0; i < placeIds.size(); ++i) {
        const int id = ReadId(placeIds[i]);
        if (id < 0 || id >= cSkullsLayout::kPlaceCount || layout.placeAt[id] >= 0) {
            Note(layout, "place id '" + placeIds[i] + "' is outside 0 to 5 or used twice");
            playable = false;
            continue;
        }
        layout.placeAt[id] = static_cast<int>(i);
    }
    for (int id = 0; id < cSkullsLayout::kPlaceCount; ++id) {
        const int place = layout.placeAt[id];
        // placeSiblings is indexed by the place's input position, not by its id. A place whose
        // siblings text is missing gets no neighbours.
        if (place < 0 || size_t(place) >= placeSiblings.size())
            continue;
        std::vector<std::string> items;
        SplitString(",", placeSiblings[place], items);
        for (const std::string& item : items) {
            if (item.empty())
                continue;
            const int sibling = ReadId(item);
            if (sibling < 0 || sibling >= cSkullsLayout::kPlaceCount) {
                // Bad siblings are skipped and noted, but they leave the layout playable.
                Note(layout, "sibling '" + item + "' of place " + std::to_string(id) + " is outside 0 to 5");
                continue;
            }
            // For example, siblings text "1,3" on the place with id 0 gives neighbours[0] = {1,
            // 3}.
            layout.neighbours[id].push_back(sibling);
        }
    }
    for (size_t i = 0; i < skullIds.size(); ++i) {
        const int id = ReadId(skullIds[i]);
        // Skull ids run from 1, so id 3 at input index 0 sets skullAt[2] to 0.
        if (id < 1 || id > cSkullsLayout::kSkullCount || layout.skullAt[id - 1] >= 0) {
            Note(layout, "skull id '" + skullIds[i] + "' is outside 1 to 5 or used twice");
            playable = false;
            continue;
        }
        layout.skullAt[id - 1] = static_cast<int>(i);
    }
    // With six places, five skulls and no id refused, each id was used exactly once.
    layout.playable = playable;
    return layout;
}
