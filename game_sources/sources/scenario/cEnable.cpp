// The "enable" command.
#include "sources/scenario/cEnable.h"

#include "framework/XmlNode.h"
#include "sources/scenario/ObjectCommandSupport.h"

// Passes true so that every listed name becomes clickable again. The source text and number are
// handed on for logging.
void cEnable::Start() {
    EnableObjects(this, names, true, {".\\sources\\scenario\\commands\\items\\cEnable", 32});
}

int32_t cEnable::Update() {
    return 1;
}

// Every item appends its name, including an empty one.
void cEnable::LoadItem(const XmlNode& element) {
    names.push_back(GetXmlAttribute(&element, "name", std::string()));
}

const char* cEnable::GetTag() const {
    return "enable";
}
