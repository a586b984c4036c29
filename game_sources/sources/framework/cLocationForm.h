// The form of one game location or sub-location: its game logic with the scenario, its object fader, its
// sub-locations, its scriptable objects and its own clock.
#pragma once

#include "scene/forms/cGameForm.h"

#include <memory>
#include <string>
#include <vector>

class cGameLogic;
class cGamePanel;
class cObjectFader;
class cSublocationList;

class cLocationForm : public cGameForm {
public:
    cLocationForm(const std::string& name, cLocationForm* parent);
    ~cLocationForm() override;

    const char* GetTypeName() override;

    // The location this one was opened in; null for a top-level location.
    cLocationForm* parentLocation = nullptr;
    std::unique_ptr<cObjectFader> fader;
    std::unique_ptr<cGameLogic> logic;
    std::unique_ptr<cSublocationList> sublocations;
    // The objects flagged "scriptable", once each, in order of registration.
    std::vector<cGameObject*> scriptableObjects;
    // How long the location has run, in seconds: the clock of scenario delays.
    float locationTime = 0.0f;
    // Leaving this location does not remember the sub-location open in it.
    bool exitToRoot = false;
    // When this form closes, the sub-locations around it close too, up to the top location.
    bool closeToTop = false;
    // A change to another location was requested from here.
    bool leaving = false;
};

// Asks for the move to the next location with its entry argument: the scenario step ends at once and the location
// is flagged as leaving.
void SetPendingLocation(cLocationForm* location, const std::string& next, const std::string& argument);

// The current top-level location, or null.
extern cLocationForm* currentLocationForm;
// The in-game panel, null until the first location is built.
extern cGamePanel* gamePanel;
