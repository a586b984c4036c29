// The location form: its parts, its frame (gates, clock, camera), its start and hide, the sub-location fades
// through the render target, and the parking of objects under a full-screen sub-location.
#include "sources/framework/cLocationForm.h"

#include "framework/cInputManager.h"
#include "framework/win32/cWin32Application.h"
#include "scene/core/cSceneManager.h"
#include "scene/objects/cGameRenderTarget.h"
#include "scene/profiles/cProfileManager.h"
#include "sources/framework/LocationLinks.h"
#include "sources/framework/LocationLookups.h"
#include "sources/framework/cCloseUpPopup.h"
#include "sources/framework/cDialogManager.h"
#include "sources/framework/cGameCursorManager.h"
#include "sources/framework/cGameLogic.h"
#include "sources/framework/cGameProfile.h"
#include "sources/framework/cGameShellForm.h"
#include "sources/framework/cHelpManager.h"
#include "sources/framework/cLightObject.h"
#include "sources/framework/cLocationPopups.h"
#include "sources/framework/cLocationSound.h"
#include "sources/framework/cMovieForm.h"
#include "sources/framework/cObjectFader.h"
#include "sources/framework/cScreenFade.h"
#include "sources/framework/cSublocationList.h"
#include "sources/panels/cGamePanel.h"

#include <algorithm>

cLocationForm* currentLocationForm = nullptr;
cGamePanel* gamePanel = nullptr;
float subFadeDuration = 0.5f;
FadeCurve subFadeCurve;

namespace {

// Function keys F6 and F7 by key code.
constexpr int kKeyF6 = 64;
constexpr int kKeyF7 = 65;

bool KeyWentDown(int code) {
    return cInputManager::Instance()->GetRecord(cInputManager::kKeyboard).WentDown(code);
}

void PlayOn(cGameObject* object, const std::string& clip) {
    object->modelAnimation.Play(clip);
    object->animation.Play(clip);
}

void SetPanelSort(int value) {
    if (gamePanel)
        gamePanel->SetSortRecursive(value);
}

bool InFadeState(const cGameForm* form) {
    return form->state == cGameForm::kAppear || form->state == cGameForm::kDisappear;
}

cGameObject* BorderClose(cGameObject* location) {
    return location ? location->node.FindByPath("border/close") : nullptr;
}

void SetEnabled(cGameObject* object, bool enabled) {
    if (object)
        object->properties.SetEnabled(enabled);
}

// The location forms below the object that were opened in the parent stop reaching back to it: they are deleted
// as its children, after its own parts.
void ForgetParent(cGameObject* object, const cLocationForm* parent) {
    for (cGameObject* child : object->node.children) {
        if (auto* location = dynamic_cast<cLocationForm*>(child); location && location->parentLocation == parent)
            location->parentLocation = nullptr;
        ForgetParent(child, parent);
    }
}

} // namespace

cLocationForm::cLocationForm(const std::string& name, cLocationForm* parent)
    : cGameForm(name, parent), parentLocation(parent) {
    // A location nested in another location's tree is never picked as one of its objects.
    properties.SetProperty("ignore", "true");
    parkHolder = new cGameObject("hidden", this);
    parkHolder->properties.active = false;
    // The view first, then the bounds: bounds on an empty view would give a scale of 0.
    cBoundingBox view{{0.0f, 0.0f, 0.0f}, {1024.0f, 768.0f, 1.0f}};
    scroller.SetViewRect(view);
    scroller.SetSceneBounds(cBoundingBox{{0.0f, 0.0f, 0.0f}, {1024.0f, 768.0f, 1.0f}});
    if (!parent)
        currentLocationForm = this;
    fader = std::make_unique<cObjectFader>(this);
    logic = std::make_unique<cGameLogic>(this);
    sublocations = std::make_unique<cSublocationList>(this);
    ambience = std::make_unique<cLocationSound>(this);
    if (cGameObject* frame = node.FindChild("frame"))
        closeButton = frame->node.FindDescendant("close");
    closeUp = std::make_unique<cCloseUpPopup>(this);
    popups = std::make_unique<cLocationPopups>(this);
    if (!parent) {
        if (currentGameProfile)
            currentGameProfile->currentLocation = name;
        pendingLocation.clear();
    }
    ResetLocationCamera(this);
}

cLocationForm::~cLocationForm() {
    if (currentLocationForm == this)
        sublocations->CloseDisappearingForms();
    // A sub-location leaves its parent's lists; its own sub-locations, deleted after this form's members as its
    // children, no longer reach back.
    if (parentLocation) {
        std::erase(parentLocation->sublocations->sublocationForms, this);
        if (parentLocation->sublocations->openSublocation == this)
            parentLocation->sublocations->openSublocation = nullptr;
    }
    ForgetParent(this, this);
    // The logic goes first: its runner unbinds the scenario while the location still stands.
    logic.reset();
    if (currentLocationForm == this)
        currentLocationForm = nullptr;
}

const char* cLocationForm::GetTypeName() {
    return "location_form";
}

void cLocationForm::PreInput() {
    inputThisFrame = false;
}

bool cLocationForm::OnInput() {
    if (state != kWorking)
        return false;
    inputThisFrame = true;
    if (cProfileManager::Instance()->cheatMode) {
        if (KeyWentDown(kKeyF6))
            StartIspyZoom(this);
        if (KeyWentDown(kKeyF7))
            ResetLocationCamera(this);
    }
    logic->clickThisFrame = false;
    if (!(helpManager && helpManager->tipShown))
        SetCurrentLight(nullptr);
    const bool dialogueHolds = dialogManager && dialogManager->IsBusy() && dialogManager->dialogLength != 1;
    const cGameCursorManager* cursor = GameCursorManager();
    const bool movieRuns = movieForm && movieForm->state >= kAppear && movieForm->state <= kDisappear;
    if (dialogueHolds || IsGamePanelWindowOpen() || IsMinigameRunning() || IsDiaryOpen() ||
        (cursor && !cursor->mouseEnabled) || !pendingLocation.empty() || (cursor && cursor->slowdownTimer > 0.0f) ||
        movieRuns)
        return false;
    if (!closeUp || !closeUp->OnInput())
        logic->ProcessMouse();
    return cGameForm::OnInput();
}

int cLocationForm::Update(float dt) {
    if (zeroNextStep) {
        zeroNextStep = false;
        dt = 0.0f;
    }
    if (!firstUpdateDone) {
        // The second update of a new location runs with 0: loading must not reach its clock.
        firstUpdateDone = true;
        zeroNextStep = true;
    }
    SetEnabled(closeButton, !sublocations->openSublocation);
    if (state != kDisappear && state != kClosed) {
        locationTime += dt;
        ambience->Update(dt);
        fader->Update(dt);
        if (closeUp)
            closeUp->Update();
        if (currentLocationForm && pendingLocation.empty())
            logic->Update(dt);
        activeAreas.Update(dt);
        if (sublocations->openSublocation && !sublocations->openSublocation->IsActive())
            sublocations->openSublocation = nullptr;
        if (this == currentLocationForm && helpManager)
            helpManager->dismissed = false;
    }
    UpdateLocationCamera(this, dt);
    const int result = cGameForm::Update(dt);
    cScreenFade* fade = cScreenFade::Instance();
    if (this == currentLocationForm && !pendingLocation.empty() && !fade->running && !IsGamePanelBusy()) {
        if (dialogManager)
            dialogManager->HideWindows();
        fade->Begin(this);
        pendingTransitionScene.clear();
    }
    logic->clickThisFrame = false;
    return result;
}

void cLocationForm::Show() {
    Start();
}

void cLocationForm::Start() {
    PlayOn(this, "start");
    if (parentLocation && name.find("ispy") != std::string::npos)
        StartIspyZoom(parentLocation);
    if (this == currentLocationForm && dialogManager) {
        dialogManager->MoveAmongSiblings(false);
        dialogManager->Show();
    }
    cGameForm::Show();
    ambience->Start();
    if (closeUp)
        closeUp->primed = false;
    if (parentLocation)
        SetEnabled(BorderClose(parentLocation), false);
    SetEnabled(BorderClose(this), true);
    logic->OnShow();
    if (cLocationForm* open = sublocations->openSublocation) {
        open->Start();
        if (open->state != kDisappear)
            open->SelectState(kWorking);
    }
}

void cLocationForm::Hide() {
    if (parentLocation)
        ResetLocationCamera(parentLocation);
    if (state == kDisappear)
        return;
    if (name == "figurehouse" || name.find("ispy") != std::string::npos)
        if (cGameCursorManager* cursor = GameCursorManager())
            cursor->EndSlowdown();
    cGameForm::Hide();
    for (cLocationForm* at = this; at; at = at->sublocations->openSublocation)
        at->fader->FinishAll();
    logic->OnHide();
    ambience->Stop();
    if (parentLocation && closeChain) {
        for (cLocationForm* above = parentLocation; above; above = above->parentLocation) {
            if (cLocationForm* open = above->sublocations->openSublocation; open && open != this) {
                const bool chain = open->closeChain;
                open->closeChain = false;
                open->Hide();
                open->closeChain = chain;
                above->sublocations->openSublocation = nullptr;
            } else if (above != currentLocationForm) {
                above->Hide();
            }
        }
    }
    if (parentLocation)
        SetEnabled(BorderClose(parentLocation), true);
    fader->ClearWaits();
}

void cLocationForm::SelectState(int32_t newState) {
    if (newState == state)
        return;
    if (closeAtOnce) {
        closeAtOnce = false;
        newState = kClosed;
    }
    cGameForm::SelectState(newState);
    const bool current = this == currentLocationForm;
    const auto underTarget = [this]() {
        node.SetParent(renderTarget, false);
        renderTarget->force = true;
        renderTarget->properties.active = true;
        renderTarget->sort = 5;
        SetPanelSort(100);
    };
    const auto backFromTarget = [this]() {
        node.SetParent(renderTarget->GetParent(), false);
        renderTarget->force = false;
        renderTarget->properties.active = false;
        SetPanelSort(0);
    };
    switch (newState) {
    case kAppear:
        if (renderTarget) {
            underTarget();
            fadeTime = current ? 0.0f : subFadeDuration;
            if (properties.GetProperty("skip_fade") == "true")
                fadeTime = 0.0f;
            const cColor colour{1.0f, 1.0f, 1.0f, fadeTime != 0.0f ? 0.0f : 1.0f};
            renderTarget->quadModel.SetColour(colour);
        }
        break;
    case kWorking:
        if (renderTarget)
            backFromTarget();
        PlayOn(this, "main");
        phaseAnimated = false;
        if (fullscreen)
            ParkParentLocations(true, this);
        break;
    case kDisappear:
        if (renderTarget) {
            underTarget();
            fadeTime = current ? 0.0f : subFadeDuration;
            renderTarget->quadModel.SetColour(cColor{1.0f, 1.0f, 1.0f, 1.0f});
        }
        if (fullscreen)
            ParkParentLocations(false, this);
        if (current)
            fadeTime = 1.0f;
        break;
    case kClosed:
        if (renderTarget)
            backFromTarget();
        if (fullscreen)
            ParkParentLocations(false, this);
        activeAreas.RemoveTimedEffects();
        break;
    default:
        break;
    }
    UpdateLocationCamera(this, 0.0f);
}

bool cLocationForm::TickAppear(float dt) {
    if (renderTarget && fadeTime > 0.0f && this != currentLocationForm) {
        fadeTime -= dt;
        const float duration = subFadeDuration > 0.0f ? subFadeDuration : 1.0f;
        const float alpha =
            std::clamp(EvaluateFadeCurve(subFadeCurve, subFadeDuration - fadeTime) / duration, 0.0f, 1.0f);
        renderTarget->quadModel.SetColour(cColor{1.0f, 1.0f, 1.0f, alpha});
        if (fadeTime >= 0.0f)
            return false;
    }
    return cGameForm::TickAppear(dt);
}

bool cLocationForm::TickDisappear(float dt) {
    if (renderTarget && this != currentLocationForm) {
        fadeTime -= dt;
        const float duration = subFadeDuration > 0.0f ? subFadeDuration : 1.0f;
        renderTarget->quadModel.SetColour(cColor{1.0f, 1.0f, 1.0f, std::clamp(fadeTime / duration, 0.0f, 1.0f)});
        if (fadeTime < 0.0f)
            return cGameForm::TickDisappear(dt);
        return false;
    }
    if (effectLayer && effectLayer->modelAnimation.IsPlaying("disappear")) {
        fadeTime = 0.0f;
        return false;
    }
    if (fadeTime > 0.0f) {
        fadeTime -= dt;
        return false;
    }
    return true;
}

void UpdateLocationCamera(cLocationForm* location, float dt) {
    location->scroller.Update(dt);
    cMatrix camera = location->scroller.viewMatrix;
    if (location->parentLocation) {
        cMatrix combined;
        camera.Multiply(combined, location->parentLocation->scroller.viewMatrix);
        camera = combined;
    }
    if (location->renderTarget && InFadeState(location)) {
        location->renderTarget->transform.SetLocalMatrix(camera);
        location->transform.SetLocalMatrix(cMatrix());
    } else {
        location->transform.SetLocalMatrix(camera);
    }
}

void ResetLocationCamera(cLocationForm* location) {
    location->scroller.JumpTo(cVector3{512.0f, 384.0f, 0.0f}, 1.0f);
    subFadeDuration = 0.5f;
    ClearFadeCurve(subFadeCurve);
    AddFadeCurveKey(subFadeCurve, 0.0f, 0.0f);
    AddFadeCurveKey(subFadeCurve, 0.5f, 0.5f);
}

void StartIspyZoom(cLocationForm* location) {
    const cGameObject* clicked = location->logic ? location->logic->clickedObject : nullptr;
    if (!clicked)
        return;
    subFadeDuration = 1.5f;
    const cMatrix& world = clicked->transform.worldMatrix;
    const FadeCurve path = {{0.0f, 1.0f}, {0.5f, 1.7f}, {0.9f, 1.9f}, {1.5f, 2.0f}};
    location->scroller.StartPath(cVector3{world.m[3][0], world.m[3][1], 0.0f}, path);
    ClearFadeCurve(subFadeCurve);
    AddFadeCurveKey(subFadeCurve, 0.0f, 0.0f);
    AddFadeCurveKey(subFadeCurve, 0.8f, 0.0f);
    AddFadeCurveKey(subFadeCurve, 1.5f, 1.5f);
}

void ParkLocationObjects(cLocationForm* location, bool park) {
    ParkObjectsExcept(location, park, {});
}

cLocationForm* FindInnermostLocation() {
    cLocationForm* location = currentLocationForm;
    while (location && location->sublocations && location->sublocations->openSublocation)
        location = location->sublocations->openSublocation;
    return location;
}

void ParkObjectsExcept(cLocationForm* location, bool park, const std::vector<cGameObject*>& kept) {
    if (!location)
        return;
    cGameObject* holder = location->parkHolder;
    if (!holder)
        return;
    if (park) {
        if (holder->GetParent() != location)
            return;
        location->sublocations->DetachSublocations();
        const std::vector<cGameObject*> listed = location->node.children;
        location->sublocations->AttachSublocations();
        // The holder is never its own child: it leaves the location holding the others.
        for (size_t i = 0; i < listed.size(); ++i) {
            if (listed[i] == holder)
                location->parkIndex = i;
            else if (std::find(kept.begin(), kept.end(), listed[i]) == kept.end())
                listed[i]->node.SetParent(holder, false);
        }
        holder->node.SetParent(nullptr, false);
        return;
    }
    if (holder->GetParent())
        return;
    // All come back, the holder included, in the reverse of their order before parking.
    std::vector<cGameObject*> parked = holder->node.children;
    parked.insert(parked.begin() + static_cast<std::ptrdiff_t>(std::min(location->parkIndex, parked.size())), holder);
    for (auto at = parked.rbegin(); at != parked.rend(); ++at)
        (*at)->node.SetParent(location, false);
}

void ParkParentLocations(bool park, cLocationForm* sub) {
    for (cLocationForm* at = currentLocationForm; at && at != sub; at = at->sublocations->openSublocation)
        ParkLocationObjects(at, park);
}
