// The "music" command.
#include "sources/scenario/cMusic.h"

#include "framework/XmlNode.h"
#include "sources/framework/cLocationForm.h"
#include "sources/framework/cLocationSound.h"
#include "sources/scenario/ObjectCommandSupport.h"

// Both "suspend" and "resume" need the command's location and its ambience; without either the
// command does nothing, and any other action word is ignored.
void cMusic::Start() {
    cLocationForm* location = CommandLocation(this);
    if (!location || !location->ambience)
        return;
    if (action == "suspend")
        SuspendMusic(*location->ambience);
    else if (action == "resume")
        ResumeMusic(*location->ambience);
}

int32_t cMusic::Update() {
    // Returns 1, which cSpecial::Update also returns once its action is done, so the command
    // completes on its first update; all the work happens in Start.
    return 1;
}

void cMusic::LoadItem(const XmlNode& element) {
    action = GetXmlAttribute(&element, "name", std::string());
}

const char* cMusic::GetTag() const {
    return "music";
}
