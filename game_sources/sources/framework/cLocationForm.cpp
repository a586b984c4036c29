// The location form: its parts, its frame (gates, clock, camera), its start and hide, the sub-location fades
// through the render target, and the parking of objects under a full-screen sub-location.
#include "sources/framework/cLocationForm.h"

#include "framework/cInputManager.h"
#include "framework/cLog.h"
#include "framework/win32/cWin32Application.h"
#include "resource_man/cResourceHandle.h"
#include "scene/core/cSceneManager.h"
#include "scene/data/cSceneResource.h"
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
#include "sources/framework/cPopupForm.h"
#include "sources/framework/cScreenFade.h"
#include "sources/framework/cSublocationList.h"
#include "sources/panels/cDiary.h"
#include "sources/panels/cGamePanel.h"
#include "sources/panels/cHintPanel.h"
#include "sources/panels/cIspyPanel.h"
#include "sources/panels/cLocationsMap.h"
#include "sources/scenario/cScenarioThread.h"

#include <algorithm>

cLocationForm* currentLocationForm = nullptr;
cLocationForm* dialogueOwner = nullptr;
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

// The render target hands its own colour to its quad on every update of its own, after its subtree (this
// location) has run: the fade goes on the target object, and on the quad for a draw before that update.
void SetFadeAlpha(cGameRenderTarget* target, float alpha) {
    const cColor colour{1.0f, 1.0f, 1.0f, alpha};
    target->transform.SetLocalColour(colour);
    target->quadModel.SetColour(colour);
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
    popups = std::make_unique<cLocationPopups>(this);
    if (!parent) {
        if (currentGameProfile)
            currentGameProfile->currentLocation = name;
        pendingLocation.clear();
    }
    ResetLocationCamera(this);
}

cLocationForm::~cLocationForm() {
    // Objects parked behind a window that covers the location go back to their places: the save below finds them at
    // their own paths, and they die with the location, not apart from it.
    if (parkHolder && !parkHolder->GetParent())
        ParkLocationObjects(this, false);
    if (dialogueOwner == this) {
        if (dialogManager) {
            dialogManager->Hide();
            dialogManager->properties.active = false;
        }
        dialogueOwner = nullptr;
    }
    const bool topLevel = !parentLocation && currentLocationForm == this;
    if (currentLocationForm == this) {
        sublocations->CloseDisappearingForms();
        currentLocationForm = nullptr;
    }
    if (topLevel)
        SaveToProfile();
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
}

cLocationForm* cLocationForm::Create(const std::string& name, cLocationForm* parent) {
    auto* location = new cLocationForm(name, parent);
    location->Build();
    return location;
}

void cLocationForm::Build() {
    if (!parentLocation) {
        std::lock_guard<plat::CriticalSection> lock(cSceneManager::Instance()->sceneLock);
        dialogueOwner = this;
        if (dialogManager)
            dialogManager->properties.active = false;
        if (gamePanel)
            gamePanel->SelectPage(0);
    }
    cResourceHandle scene;
    scene.AssignScene(name);
    const cSceneResource* resource = scene ? scene.GetAs<cSceneResource>() : nullptr;
    const cSceneNode* root = resource ? resource->GetRoot() : nullptr;
    if (root) {
        const cSceneNode* own = resource->FindNode(name + "/" + name);
        LoadFromNode(own ? *own : *root);
    } else if (parentLocation) {
        // A scenario may name a close-up its data lacks: the form stays empty and listed, so it is made once, and
        // an empty form never opens.
        KLOG(kLogError, "missing location scene: %s", name.c_str());
        parentLocation->sublocations->AddSublocation(this);
        return;
    } else {
        KLOG(kLogFatal, "missing location scene: %s", name.c_str());
        return;
    }
    if (cGameObject* frame = node.FindChild("frame"))
        closeButton = frame->node.FindDescendant("close");
    if (parentLocation)
        parentLocation->sublocations->AddSublocation(this);
    if (!cSublocationList::Find("form_dialog_shadow")) {
        cResourceHandle shadowScene;
        shadowScene.AssignScene("form_dialog_shadow");
        if (const cSceneNode* shadowRoot = shadowScene ? shadowScene.GetAs<cSceneResource>()->GetRoot() : nullptr) {
            auto* shadow = new cPopupForm("form_dialog_shadow", this);
            shadow->LoadFromNode(*shadowRoot);
            cSublocationList::Register(shadow);
        }
    }
    movieForm = dynamic_cast<cMovieForm*>(cSublocationList::Find("movie_form"));
    if (!movieForm) {
        movieForm = new cMovieForm("movie_form", this);
        cSublocationList::Register(movieForm);
    }
    SetClickEnabledRecursive(this, false);
    properties.SetEnabled(true);
    if (!parentLocation) {
        if (gamePanel && gamePanel->ispyPanel)
            gamePanel->ispyPanel->Reset();
        currentLocationForm = this;
    }
    logic->runner.Bind();
    // The close-up's controller looks for the frame's close button and the background: the scene must be in, the
    // form listed with its parent and its objects known to the scripts.
    closeUp = std::make_unique<cCloseUpPopup>(this);
    RestoreOrStart();
    if (parentLocation) {
        renderTarget = new cGameRenderTarget("rt", parentLocation);
        renderTarget->sort = 0;
        renderTarget->properties.active = false;
    } else {
        if (currentGameProfile)
            currentGameProfile->currentLocation = name;
        pendingLocation.clear();
    }
    firstUpdateDone = false;
    zeroNextStep = false;
    ResetLocationCamera(this);
    SetSortRecursive(0);
    // The time spent loading must not reach the next step.
    cWin32Application::Instance()->ResetFrameTimer();
}

void cLocationForm::RestoreOrStart() {
    cLocationRecord* record = currentGameProfile ? currentGameProfile->FindRecord(name) : nullptr;
    if (!record || !record->stored) {
        logic->Start();
        return;
    }
    locationTime = record->time;
    const std::string open = record->openSublocation;
    if (!logic->LoadThreadsOrStart())
        return;
    // The threads loaded, so the profile was not reset: the record still stands.
    record = currentGameProfile->FindRecord(name);
    if (!record)
        return;
    currentGameProfile->RestoreLocationObjects(*record, std::string(), this);
    if (currentLocationForm && currentLocationForm->popups)
        currentLocationForm->popups->HideComics();
    if (!open.empty()) {
        cLocationForm* sub = sublocations->GetOrCreate(open);
        // The scenario's command that opens the close-up built it with its meshes put off until it opens, and
        // loads them as it opens it; opened here instead, it loads them here. Until then its objects have no
        // bounds, and a click on any of them hits nothing (only a draw would have loaded them).
        sub->ApplyPendingModel();
        sublocations->openSublocation = sub;
        sub->properties.active = true;
    }
    if (this == currentLocationForm)
        if (cGameForm* added = cSublocationList::Find("add_inventory_form"); added && added->IsActive())
            added->Show();
    RefreshTree(true, true);
    Update(0.0f);
}

void cLocationForm::SaveToProfile() {
    cGameProfile* profile = currentGameProfile;
    if (!profile)
        return;
    ParkLocationObjects(this, false);
    // Fades still running would store half-faded objects: they end where they were going.
    fader->FinishAll();
    for (const auto& thread : logic->runner.threads)
        thread->fader.FinishAll();
    cLocationRecord& record = profile->FindOrAddRecord(name);
    record.time = locationTime;
    const cLocationForm* open = sublocations->openSublocation;
    record.openSublocation =
        forgetOpenSublocation || exitToRoot || !open || open->state == kDisappear ? std::string() : open->name;
    if (parentLocation)
        record.parentLocation = parentLocation->name;
    // The panel stays up from one location to the next without a script showing it in each, so a game loaded here
    // would come back without it, its inventory out of reach: the panel up as the player leaves counts as shown here.
    if (!parentLocation && gamePanel && gamePanel->IsActive() &&
        (gamePanel->state == kAppear || gamePanel->state == kWorking))
        record.gamePanelShown = true;
    record.stored = true;
    sublocations->DetachSublocations();
    profile->SaveLocationObjects(name, std::string(), this);
    profile->SaveScenarioThreads(name, logic->runner);
    sublocations->AttachSublocations();
    sublocations->SaveSublocations();
    if (!parentLocation) {
        if (gamePanel)
            gamePanel->SaveState();
        // What the scripts revealed on the diary's map is kept with the game.
        if (cDiary::instance && cDiary::instance->locationsMap)
            cDiary::instance->locationsMap->SaveState();
    }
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
    // The minigames that hold the location are those its popups made; one on its way out already lets go.
    const bool minigameRuns =
        currentLocationForm && currentLocationForm->popups && currentLocationForm->popups->IsMinigameRunning();
    if (dialogueHolds || IsGamePanelWindowOpen() || minigameRuns || IsDiaryOpen() ||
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
    if (gamePanel) {
        gamePanel->RestoreState();
        const cLocationRecord* record = currentGameProfile ? currentGameProfile->FindRecord(name) : nullptr;
        if (record && record->gamePanelShown)
            ShowGamePanel(true);
        else if (gamePanel->IsActive())
            ShowGamePanel(false);
    }
    // The map as this player's game left it. Only a top-level location takes it back: the map is stored when a
    // top-level location is, so a close-up shown later would undo what the scripts revealed since.
    if (!parentLocation && cDiary::instance && cDiary::instance->locationsMap)
        cDiary::instance->locationsMap->RestoreState();
    Start();
}

void cLocationForm::Start() {
    PlayOn(this, "start");
    const bool ispy = name.find("ispy") != std::string::npos;
    if (parentLocation && ispy)
        StartIspyZoom(parentLocation);
    if (gamePanel) {
        if (name == "figurehouse" || ispy)
            gamePanel->ShowDiaryButtons(false);
        if (gamePanel->ispyPanel) {
            gamePanel->ispyPanel->BindLocation(this);
            gamePanel->ispyPanel->RestoreScenes();
        }
    }
    if (this == currentLocationForm && dialogManager) {
        dialogManager->MoveAmongSiblings(false);
        dialogManager->Show();
    }
    // The tips need their manager working: hidden, it takes no click and never lets a tip go.
    if (this == currentLocationForm && helpManager)
        helpManager->Show();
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
    const bool ispy = name.find("ispy") != std::string::npos;
    if (name == "figurehouse" || ispy) {
        if (gamePanel)
            gamePanel->ShowDiaryButtons(true);
        if (cGameCursorManager* cursor = GameCursorManager())
            cursor->EndSlowdown();
    }
    if (gamePanel) {
        if (gamePanel->hintPanel) {
            if (ispy)
                gamePanel->hintPanel->ResetHint();
            gamePanel->hintPanel->ClearHint();
        }
        if (gamePanel->ispyPanel)
            gamePanel->ispyPanel->RemoveTempObjects();
    }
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
    // A closing sub-location leaves its parent with the manager working again.
    if (helpManager) {
        helpManager->Hide();
        if (parentLocation)
            helpManager->Show();
    }
    // The diary goes with the location, closed at once. One the player had open stays open in the profile, so the
    // game shows it again when it comes back from the main menu; one already closing (the player closed it, and
    // its close may be what leaves the location) stays closed.
    if (cDiary* diary = cDiary::instance; diary && diary->IsOpen()) {
        const bool closing = diary->GetState() == kDisappear;
        if (!closing)
            diary->Hide();
        diary->SelectState(kClosed);
        if (currentGameProfile && !closing)
            currentGameProfile->diaryOpen = true;
    }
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
            SetFadeAlpha(renderTarget, fadeTime != 0.0f ? 0.0f : 1.0f);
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
            SetFadeAlpha(renderTarget, 1.0f);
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
        // A closed sub-location is read from its record (by the hint and by the scripts of the locations around
        // it) until it opens again: the record says what the player left in it, not what was there before.
        if (parentLocation)
            SaveToProfile();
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
        SetFadeAlpha(renderTarget, alpha);
        if (fadeTime >= 0.0f)
            return false;
    }
    return cGameForm::TickAppear(dt);
}

bool cLocationForm::TickDisappear(float dt) {
    if (renderTarget && this != currentLocationForm) {
        fadeTime -= dt;
        const float duration = subFadeDuration > 0.0f ? subFadeDuration : 1.0f;
        SetFadeAlpha(renderTarget, std::clamp(fadeTime / duration, 0.0f, 1.0f));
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
    // A sub-location (or its render target) is a child of its parent location, whose own local matrix is the
    // parent's view: the parent's inverse view takes it out again, so the sub-location shows at its own view and
    // not at the parent's zoom (twice, once inherited and once multiplied: the hidden-object scene opened from
    // its zoomed parent was drawn four times its size).
    if (location->parentLocation) {
        cMatrix combined;
        camera.Multiply(combined, location->parentLocation->scroller.inverseViewMatrix);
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

void ParkObjectsExcept(cLocationForm* location, bool park, const std::set<const cGameObject*>& keep) {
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
            else if (!keep.count(listed[i]))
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

void ParkLocationObjects(cLocationForm* location, bool park) {
    ParkObjectsExcept(location, park, {});
}

cLocationForm* FindInnermostLocation() {
    cLocationForm* at = currentLocationForm;
    while (at && at->sublocations && at->sublocations->openSublocation)
        at = at->sublocations->openSublocation;
    return at;
}

void ParkParentLocations(bool park, cLocationForm* sub) {
    for (cLocationForm* at = currentLocationForm; at && at != sub; at = at->sublocations->openSublocation)
        ParkLocationObjects(at, park);
}
