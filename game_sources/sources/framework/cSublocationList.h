// The sub-location forms and the named forms registered with a location, and the sub-location open now.
#pragma once

class cLocationForm;

class cSublocationList {
public:
    explicit cSublocationList(cLocationForm* owner);

    cLocationForm* owner;
    // The sub-location open now, or null.
    cLocationForm* openSublocation = nullptr;
};
