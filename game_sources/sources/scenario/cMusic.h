// "music": suspends the location music or resumes it.
#pragma once

#include "sources/scenario/cCommand.h"

#include <string>

class cMusic : public cCommand {
public:
    void Start() override;
    int32_t Update() override;
    // The last item's "name": "suspend" or "resume"; any other word does nothing.
    void LoadItem(const XmlNode& element) override;
    const char* GetTag() const override;

    std::string action;
};
