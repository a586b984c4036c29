// The process-wide context a click command sets while its children collect hint steps: the target clicked, the
// item it requires and where the target stands.
#pragma once

#include "framework/cVector3.h"

#include <string>

class cHintContext {
public:
    std::string targetName;
    std::string itemName;
    cVector3 position;
};

extern cHintContext hintContext;

// Empty names and the position 0, 0, 0.
void ResetHintStepDefaults();
