// The form of one game location. Here: the location as a form that publishes itself as the current top-level
// location while it lives.
#pragma once

#include "scene/forms/cGameForm.h"

class cLocationForm : public cGameForm {
public:
    // A location without a parent location is a top-level one and becomes the current location.
    cLocationForm(const std::string& name, cLocationForm* parent);
    ~cLocationForm() override;

    const char* GetTypeName() override { return "location_form"; }

    // Null for a top-level location.
    cLocationForm* parentLocation = nullptr;
    // How long the location has run, in seconds.
    float locationTime = 0.0f;
    // A change to another location was requested from here.
    bool leaving = false;
    // The sub-location open inside this one, or null.
    cLocationForm* openSublocation = nullptr;
};

// The current top-level location, null when none.
extern cLocationForm* currentLocationForm;
