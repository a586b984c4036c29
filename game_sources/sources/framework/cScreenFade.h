// The switch from one screen to the next (location to location, main menu to location, location to main menu)
// under a snapshot of the old screen that plays its "rt_effect" over the change.
#pragma once

#include "framework/cSharedPtr.h"
#include "framework/cSingletonInstance.h"

#include <cstdint>
#include <string>

class cDirectXTexture;
class cGameObject;
class cGameRenderTarget;
class cLocationForm;

class cScreenFade : public cSingletonInstance<cScreenFade> {
public:
    enum : int32_t { kToMenu = 0, kFromMenu = 1, kLocationToLocation = 2, kIdle = 3 };

    // Builds the default snapshot object from the scene "rt_screen_fade".
    cScreenFade();
    ~cScreenFade() override;

    // Asks for a change from the location; false while a transition runs or another change is pending.
    static bool RequestLocationChange(cLocationForm* location, const std::string& name, const std::string& scene);
    // Records the pending change and stops the location's scenario step.
    static void SetPendingLocation(const std::string& name, cLocationForm* location, const std::string& scene);
    // Starts a location-to-location transition from the location.
    void Begin(cLocationForm* location);
    // Leaves the current location for the main menu.
    void StartExit();
    // Enters the location from the main menu; nothing while a transition runs.
    void StartFromMenu(const std::string& location);
    // The transition's step, once per frame after the scene update.
    void Step();
    // A location-to-location transition runs and the scenario has not released the logic.
    bool IsLogicFrozen() const;

    std::string nextLocation;
    std::string transitionScene;
    int32_t mode = kIdle;
    cLocationForm* newLocation = nullptr;
    cLocationForm* leavingLocation = nullptr;
    cGameObject* effect = nullptr;
    cGameObject* defaultEffect = nullptr;
    cGameObject* customEffect = nullptr;
    cSharedPtr<cDirectXTexture> snapshot;
    bool startPending = false;
    bool running = false;

private:
    cGameObject* CreateEffect(const std::string& sceneName);
    cGameRenderTarget* Target() const;
    void Capture(cGameRenderTarget* rt);
    void Switch(cGameRenderTarget* rt);
    void SwitchLocations(cGameRenderTarget* rt);
    void SwitchFromMenu(cGameRenderTarget* rt);
    void SwitchToMenu(cGameRenderTarget* rt);
    bool EffectPlays() const;
};

// The location a requested change leads to (empty: none is pending) and the scene its transition uses.
extern std::string pendingLocation;
extern std::string pendingTransitionScene;
