// The location form's parts and its place as the current location.
#include "sources/framework/cLocationForm.h"

#include "sources/framework/cGameLogic.h"
#include "sources/framework/cObjectFader.h"
#include "sources/framework/cSublocationList.h"

cLocationForm* currentLocationForm = nullptr;
cGamePanel* gamePanel = nullptr;

cLocationForm::cLocationForm(const std::string& name, cLocationForm* parent)
    : cGameForm(name, parent), parentLocation(parent) {
    // A location nested in another location's tree is never picked as one of its objects.
    properties.SetProperty("ignore", "true");
    if (!parent)
        currentLocationForm = this;
    fader = std::make_unique<cObjectFader>(this);
    logic = std::make_unique<cGameLogic>(this);
    sublocations = std::make_unique<cSublocationList>(this);
}

cLocationForm::~cLocationForm() {
    // The logic goes first: its runner unbinds the scenario while the location still stands.
    logic.reset();
    if (currentLocationForm == this)
        currentLocationForm = nullptr;
}

const char* cLocationForm::GetTypeName() {
    return "location_form";
}
