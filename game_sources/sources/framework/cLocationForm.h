// The form of one game location or sub-location: its game logic with the scenario, its object fader, its
// sub-locations, its scriptable objects and its own clock.
#pragma once

#include "scene/forms/cGameForm.h"
#include "sources/framework/FadeCurve.h"
#include "sources/framework/cActiveAreaStars.h"
#include "sources/framework/cSceneScroller.h"
#include "sources/framework/cScriptableObjects.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class cCharacterSet;
class cCloseUpPopup;
class cGameLogic;
class cLocationPopups;
class cLocationSound;
class cGamePanel;
class cGameRenderTarget;
class cMovieForm;
class cObjectFader;
class cSublocationList;

class cLocationForm : public cGameForm {
public:
    // The form and its parts only, with no scene: Create builds a location as the game enters it.
    cLocationForm(const std::string& name, cLocationForm* parent);
    // A top-level location saves itself into the current profile.
    ~cLocationForm() override;

    // The whole location: the form, its scene (a missing one ends the program), its registered forms, its
    // scenario, then its state restored from the profile or started afresh.
    static cLocationForm* Create(const std::string& name, cLocationForm* parent);
    // A visited location takes back its clock, threads, objects and open sub-location; another starts afresh.
    void RestoreOrStart();
    // Fades end first; then the record, the objects' states and the threads, those of each sub-location, and for a
    // top-level location the panel's state.
    void SaveToProfile();

    const char* GetTypeName() override;
    void PreInput() override;
    // The location's gates, the close-up controller and the pick; the children take input after it.
    bool OnInput() override;
    int Update(float dt) override;
    // Restores the panel's state and starts the location.
    void Show() override;
    void Hide() override;
    void SelectState(int32_t newState) override;
    bool TickAppear(float dt) override;
    bool TickDisappear(float dt) override;
    // Starts the location: its animations, sound, the close-up's first frame and the logic's show.
    void Start();

    // A full-screen sub-location parks the objects of the locations above it while it works.
    bool fullscreen = false;
    bool forgetOpenSublocation = false;
    bool firstUpdateDone = false;
    // The next update runs with a step of 0.
    bool zeroNextStep = false;
    // "frame"'s descendant "close", or null.
    cGameObject* closeButton = nullptr;
    // Sub-locations only: the render target "rt" in the parent through which the location fades.
    cGameRenderTarget* renderTarget = nullptr;
    // The registered movie form.
    cMovieForm* movieForm = nullptr;
    cSceneScroller scroller;
    // The inactive child "hidden" that holds parked objects.
    cGameObject* parkHolder = nullptr;
    // Where the holder stood among the location's children when they were parked.
    size_t parkIndex = 0;
    // Hiding this sub-location also hides the open ones above it.
    bool closeChain = false;
    // Seconds left of the appear or disappear fade.
    float fadeTime = 0.0f;
    // The next state change closes at once.
    bool closeAtOnce = false;
    // The location this one was opened in; null for a top-level location.
    cLocationForm* parentLocation = nullptr;
    std::unique_ptr<cObjectFader> fader;
    std::unique_ptr<cLocationSound> ambience;
    std::unique_ptr<cGameLogic> logic;
    std::unique_ptr<cSublocationList> sublocations;
    // Top-level locations only: the comic pages, effect forms and minigames.
    std::unique_ptr<cLocationPopups> popups;
    std::unique_ptr<cCloseUpPopup> closeUp;
    // Sparkles on the areas the hints point at.
    cActiveAreaStars activeAreas;
    // The objects flagged "scriptable", once each, in order of registration, indexed by name.
    cScriptableObjects scriptableObjects;
    // How long the location has run, in seconds: the clock of scenario delays.
    float locationTime = 0.0f;
    // Leaving this location does not remember the sub-location open in it.
    bool exitToRoot = false;
    // When this form closes, the sub-locations around it close too, up to the top location.
    bool closeToTop = false;
    // The location's input call ran in the working state this frame.
    bool inputThisFrame = false;
    // The sets made for the location's "character" objects, by name; the sets are the form's children.
    std::map<std::string, cCharacterSet*> characterSets;
    // A change to another location was requested from here.
    bool leaving = false;

private:
    // The rest of the construction after the form and its parts: scene, registered forms, scenario, state.
    void Build();
};

// Moves the location's children (the holder included) out of the tree under its holder, or brings them back in the
// reverse of their order before.
void ParkLocationObjects(cLocationForm* location, bool park);
// The same, keeping the children in the set where they are (a full-screen minigame keeps itself in).
void ParkObjectsExcept(cLocationForm* location, bool park, const std::set<const cGameObject*>& keep);
// The current location followed down through each open sub-location to the innermost one; null without one.
cLocationForm* FindInnermostLocation();
// Parks or unparks the current location and the open sub-locations down to, not including, the sub-location.
void ParkParentLocations(bool park, cLocationForm* sub);
// The camera: the scroller advanced, its matrix on the location (or on its render target while it fades).
void UpdateLocationCamera(cLocationForm* location, float dt);
void ResetLocationCamera(cLocationForm* location);
// Zooms towards the clicked object as a hidden-object scene opens; its fade waits for the zoom.
void StartIspyZoom(cLocationForm* location);

// How long, and with what curve, sub-locations fade in.
extern float subFadeDuration;
extern FadeCurve subFadeCurve;

// The current top-level location, or null.
extern cLocationForm* currentLocationForm;
// The top-level location that took over the dialogue manager, or null.
extern cLocationForm* dialogueOwner;
// The in-game panel, null until the first location is built.
extern cGamePanel* gamePanel;
