// The "changedialog" command.
#include "sources/scenario/cChangeDialog.h"

#include "framework/XmlNode.h"
#include "sources/framework/cDialogManager.h"

void cChangeDialog::Start() {
    // Only the first and last names count. With names "a", "b", "c", "a" maps to "c" and "b" is
    // ignored; a single name maps to itself.
    if (dialogManager && !names.empty())
        dialogManager->aliases[names.front()] = names.back();
}

int32_t cChangeDialog::Update() {
    return 1;
}

void cChangeDialog::LoadItem(const XmlNode& element) {
    names.push_back(GetXmlAttribute(&element, "name", std::string()));
}

const char* cChangeDialog::GetTag() const {
    return "changedialog";
}
