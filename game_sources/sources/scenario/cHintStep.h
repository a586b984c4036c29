// A hint step: something the player could do or a command would do, with the steps that follow from it.
#pragma once

#include "framework/cVector3.h"

#include <cstdint>
#include <string>
#include <vector>

class cHintStep {
public:
    cHintStep() = default;
    cHintStep(int32_t kind, const std::string& target, const cVector3& position, const std::string& text);

    // Makes the step empty (kind -1); the position is left as it is.
    void Init();
    // Whether the step or any step below it has the kind.
    bool HasKind(int32_t wanted) const;
    // The first step of the kind, depth first, the step itself first.
    bool FindKind(int32_t wanted, const cHintStep*& found) const;

    int32_t kind = -1;
    std::string target;
    std::string label;
    std::string text;
    cVector3 position;
    int32_t value = 0;
    std::vector<cHintStep> subSteps;
};
