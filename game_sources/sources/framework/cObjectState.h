// The saved state of one scene object of a location, kept in the location's record of the game profile.
#pragma once

class cObjectState {
public:
    // The object's "click_enable" property.
    bool clickEnabled = false;
    // The object's active flag.
    bool visible = false;
};
