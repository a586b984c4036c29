// The location form's place as the current location.
#include "sources/framework/cLocationForm.h"

cLocationForm* currentLocationForm = nullptr;

cLocationForm::cLocationForm(const std::string& name, cLocationForm* parent)
    : cGameForm(name, parent), parentLocation(parent) {
    // A location nested in another location's tree is never picked as one of its objects.
    properties.SetProperty("ignore", "true");
    if (!parent)
        currentLocationForm = this;
}

cLocationForm::~cLocationForm() {
    if (currentLocationForm == this)
        currentLocationForm = nullptr;
}
