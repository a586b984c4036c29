// "sound": plays, loops and stops sound effects, and suspends or restarts every sound of the open locations; a
// zero delay below it waits for the sounds it played once.
#pragma once

#include "resource_man/cResourceHandle.h"
#include "sources/scenario/cCommand.h"

#include <vector>

class cSoundCmd : public cCommand {
public:
    enum { kPlay = 0, kLoop, kStop, kSuspendAll, kRestartAll };

    struct Entry {
        int32_t mode = kStop;
        // Empty when the "sound" table has no such name.
        cResourceHandle sound;
    };

    void Start() override;
    int32_t Update() override;
    // "name" is the mode ("play", "loop", "suspend_all", "restart_all"; anything else stops), "arg" the sound.
    void LoadItem(const XmlNode& element) override;
    // False while a sound it played once still has a channel.
    bool IsIdle() override;
    const char* GetTag() const override;

    static int32_t ModeOf(const std::string& word);

    std::vector<Entry> entries;
};
