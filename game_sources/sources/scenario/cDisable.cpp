// The "disable" command.
#include "sources/scenario/cDisable.h"

#include "framework/XmlNode.h"
#include "sources/scenario/ObjectCommandSupport.h"

// Passes false so that every listed name becomes unclickable. The source text and number are
// handed on for logging.
void cDisable::Start() {
    EnableObjects(this, names, false, {".\\sources\\scenario\\commands\\items\\cDisable", 33});
}

int32_t cDisable::Update() {
    return 1;
}

// Every item appends its name, so one command can disable several objects.
void cDisable::LoadItem(const XmlNode& element) {
    names.push_back(GetXmlAttribute(&element, "name", std::string()));
}

const char* cDisable::GetTag() const {
    return "disable";
}
