// The skulls puzzle's graph apart from its scene: the places' "id" and "siblings" texts and the skulls' "id"
// texts, checked against the fixed arrangement of six places and five skulls, so that they can be fuzzed.
#pragma once

#include <array>
#include <string>
#include <vector>

struct cSkullsLayout {
    static constexpr int kPlaceCount = 6;
    static constexpr int kSkullCount = 5;

    // For each place id, the index of its place in the input, or -1.
    std::array<int, kPlaceCount> placeAt;
    // For each place id, the ids of its neighbours in the order given.
    std::array<std::vector<int>, kPlaceCount> neighbours;
    // For skull id k, the index of its skull in the input at k - 1, or -1.
    std::array<int, kSkullCount> skullAt;
    // Every place and skull id is used once: the fixed arrangement can be laid out.
    bool playable = false;
    // What made the layout unplayable, or a sibling that was skipped; empty when all was well.
    std::string problem;
};

// Reads the places (their "id" and "siblings" texts, in the same order) and the skulls' "id" texts. Ids are read as
// atoi reads them; a sibling outside 0 to 5 is skipped, empty items of the "," list too.
cSkullsLayout ReadSkullsLayout(const std::vector<std::string>& placeIds, const std::vector<std::string>& placeSiblings,
                               const std::vector<std::string>& skullIds);

// The fixed start: the skull id on each place id (0 for the empty place 0).
extern const std::array<int, cSkullsLayout::kPlaceCount> kSkullsStartArrangement;
