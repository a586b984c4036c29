// "delay": waits a number of seconds of the location's time, for a mouse press, or for its parent to be idle.
#pragma once

#include "sources/scenario/cCommand.h"

#include <string>

class cDelay : public cCommand {
public:
    // Notes the location's time.
    void Start() override;
    int32_t Update() override;
    // "name": the seconds, "click", or a "#" variable; the last item wins.
    void LoadItem(const XmlNode& element) override;
    const char* GetTag() const override;
    // The start time goes first, as the 8 bytes of the double.
    void Save(plat::BinaryWriter& writer) override;
    bool LoadState(plat::BinaryReader& reader) override;

    std::string argument;
    double startTime = 0.0;
};
