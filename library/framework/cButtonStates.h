// This frame's and last frame's state of one input device's buttons: two 256-byte arrays whose roles swap
// each frame, so nothing is copied.
#pragma once

#include <cstdint>

class cButtonStates {
public:
    cButtonStates();
    cButtonStates(const cButtonStates&) = delete;
    cButtonStates& operator=(const cButtonStates&) = delete;

    // The former current array becomes the previous one; the new state is then written over the older one.
    void Advance();
    // Whether the first `length` bytes of the two arrays differ.
    bool Differs(int length) const;
    // A button went down when it is set now and was not in the previous frame; up the other way round.
    bool IsDown(int i) const { return current[i] != 0; }
    bool WentDown(int i) const { return current[i] != 0 && previous[i] == 0; }
    bool WentUp(int i) const { return current[i] == 0 && previous[i] != 0; }

    uint8_t* current;
    uint8_t* previous;
    bool changed = false;
    // How many leading bytes the update compares.
    int compareLength = 255;

private:
    uint8_t first_[256] = {};
    uint8_t second_[256] = {};
};
