// The sub-location forms and the named forms registered with a location, and the sub-location open now.
#pragma once

#include <string>

class cGameForm;
class cLocationForm;

class cSublocationList {
public:
    explicit cSublocationList(cLocationForm* owner);

    // The registered form of that name, or null.
    cGameForm* Find(const std::string& name);
    // Shows the registered form of that name as a popup; null when none is registered.
    cGameForm* Show(const std::string& name);
    // The form of that name is appearing or on the modal stack.
    bool IsFormModal(const std::string& name);

    cLocationForm* owner;
    // The sub-location open now, or null.
    cLocationForm* openSublocation = nullptr;
};
