// The screen fade: recording a requested transition.
#include "sources/framework/cScreenFade.h"

#include "sources/framework/cGameProfile.h"
#include "sources/framework/cLocationForm.h"

std::string pendingLocation;
std::string pendingTransitionScene;

cScreenFade::cScreenFade() = default;

cScreenFade::~cScreenFade() = default;

void cScreenFade::StartFromMenu(const std::string& location) {
    if (running)
        return;
    effect = defaultEffect;
    startPending = true;
    running = true;
    nextLocation = location;
    mode = kFromMenu;
    leavingLocation = nullptr;
}

void cScreenFade::Step() {
}

bool cScreenFade::IsLogicFrozen() {
    if (!running)
        return false;
    cGameProfile* profile = currentGameProfile;
    return !profile || profile->GetVariable("global.logic_freezed") != "false";
}

bool RequestLocationChange(cLocationForm* location, const std::string& name, const std::string& scene) {
    if ((cScreenFade::Exists() && cScreenFade::Instance()->running) || !pendingLocation.empty())
        return false;
    SetPendingLocation(name, location, scene);
    return true;
}

void SetPendingLocation(const std::string& name, cLocationForm* location, const std::string& scene) {
    pendingLocation = name;
    pendingTransitionScene = scene;
    if (location)
        location->leaving = true;
}
