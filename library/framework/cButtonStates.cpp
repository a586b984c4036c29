/*
 * Swaps two views of the owned arrays each frame and compares their leading bytes.
 */
#include "framework/cButtonStates.h"

#include <cstring>
#include <utility>

cButtonStates::cButtonStates() : current(first_), previous(second_) {
}

void cButtonStates::Advance() {
    std::swap(current, previous);
}

bool cButtonStates::Differs(int length) const {
    // Capped at the arrays' 256 bytes.
    return length > 0 && std::memcmp(current, previous, static_cast<size_t>(length < 256 ? length : 256)) != 0;
}
