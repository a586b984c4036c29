// "debug": writes the state of objects and the values of variables to the log.
#pragma once

#include "sources/scenario/cItemListCommand.h"

class cDebugCmd : public cItemListCommand {
public:
    // One set of log lines per "object" or "var" item that names something.
    void Start() override;
    int32_t Update() override;
    const char* GetTag() const override;
};
