// What the recording stand-ins of the game's services saw: the items flown, the pending location, the popups
// registered with locations and the exits to the menu.
#pragma once

#include "sources/panels/cInventoryAdd.h"

#include <map>
#include <set>
#include <string>
#include <vector>

class cGameForm;
class cLocationForm;

namespace fakes {

struct GameServices {
    std::vector<cInventoryAdd> flown;
    std::vector<std::string> combined;
    std::string pendingLocation;
    std::string pendingArgument;
    int32_t locationRequests = 0;
    int32_t exits = 0;
    // Forms registered by name, and those appearing or modal now.
    std::map<std::string, cGameForm*> forms;
    std::set<std::string> modal;
    std::vector<std::string> shown;
    std::vector<std::vector<cInventoryAdd>> popupItems;
};

// Cleared by the scenario bench for each test.
GameServices& Services();

} // namespace fakes
