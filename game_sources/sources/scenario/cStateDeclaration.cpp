// State declarations.
#include "sources/scenario/cStateDeclaration.h"

cStateDeclaration::cStateDeclaration(const std::string& name, const XmlNode& element) : name(name) {
    // The name comes from the caller, not from the element. cCommand::Load reads the rest of the
    // element's tree.
    cCommand::Load(element);
}

void cStateDeclaration::Start() {
}

int32_t cStateDeclaration::Update() {
    return 1;
}

// Items are ignored, since a declaration has no arguments of its own.
void cStateDeclaration::LoadItem(const XmlNode&) {
}

void cStateDeclaration::SetBlocked(bool) {
}

const char* cStateDeclaration::GetTag() const {
    return "state_declaration";
}
