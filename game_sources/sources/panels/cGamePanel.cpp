// The in-game panel: construction from "gamepanel", input (developer keys, auto slide, Escape, diary hover, the
// house and diary clicks), the per-frame update, the slide, the pages' cross-fade, the end effect and the panel's
// saved state.
#include "sources/panels/cGamePanel.h"

#include "framework/cInputManager.h"
#include "framework/cLog.h"
#include "framework/cMemberDelegate.h"
#include "graphics/directx/cDirectXGraphics.h"
#include "particles/cParticleEmitter.h"
#include "scene/controls/cMouseCursor.h"
#include "scene/core/GameObjectUtils.h"
#include "scene/core/cSceneManager.h"
#include "scene/data/cSceneResource.h"
#include "scene/forms/MessageBoxFunctions.h"
#include "scene/forms/cEditBoxForm.h"
#include "scene/forms/cMessageBoxOk.h"
#include "scene/forms/cMessageBoxYesNo.h"
#include "scene/forms/cModalForm.h"
#include "scene/objects/cGameCamera.h"
#include "scene/profiles/cProfileManager.h"
#include "sources/bonus/cInGameOptions.h"
#include "sources/framework/LocationLinks.h"
#include "sources/framework/LocationLookups.h"
#include "sources/framework/cCloseUpPopup.h"
#include "sources/framework/cDialogManager.h"
#include "sources/framework/cEffectsDesc.h"
#include "sources/framework/cEmitterList.h"
#include "sources/framework/cGameCursorManager.h"
#include "sources/framework/cGameLogic.h"
#include "sources/framework/cGameProfile.h"
#include "sources/framework/cHelpManager.h"
#include "sources/framework/cLocationForm.h"
#include "sources/framework/cLocationPopups.h"
#include "sources/framework/cScreenFade.h"
#include "sources/framework/cSublocationList.h"
#include "sources/minigames/MinigameUtils.h"
#include "sources/minigames/cMinigame.h"
#include "sources/panels/cAimsPanel.h"
#include "sources/panels/cDiary.h"
#include "sources/panels/cEffectList.h"
#include "sources/panels/cHintPanel.h"
#include "sources/panels/cInventoryAdd.h"
#include "sources/panels/cInventoryPanel.h"
#include "sources/panels/cIspyPanel.h"

#include <algorithm>
#include <cstdlib>

// Set by the constructor and cleared by the destructor; SaveState does nothing while it is false.
bool gamePanelAlive = false;

namespace {

// ShowPanel plays this clip forward to bring the strip in and backward to take it out;
// RestoreState seeks it to its end or start.
const char* const kSlideClip = "show_panel";
// The panel's first-time tips (their texts are "help\\" + name): where the strip went, and what takes an item that
// stays on the cursor back.
const char* const kStripTip = "16";
const char* const kHeldItemTip = "17";
// Seconds the strip must stay out before its tip shows; ShowFirstTimeTips adds each frame's dt to
// stripOutTime until this is reached.
constexpr float kStripTipDelay = 0.5f;
const char* const kEndClip = "play_effect";
// While any of these is in the inventory, the house button plays its "house" clip everywhere but
// the figure house.
const char* const kFigures[] = {"(2)boy", "(3)slimeman", "(4)woman_doll", "(6)police_doll"};

// The developer keys: the main row's digit keys (key codes 2 to 10) in the order they are tested, with the items
// each gives.
struct DeveloperKey {
    int code;
    std::vector<const char*> items;
};
// On a key's press each listed item flies into the inventory with count 1; keys pressed in the
// same frame each add theirs.
const DeveloperKey kDeveloperKeys[] = {
    {3, {"(3)slimeman"}},
    {5, {"(6)police_doll"}},
    {2, {"(2)boy"}},
    {4, {"(10)arrow_1", "(9)arrow_2", "(12)minigamedoor_key", "(4)meat"}},
    {6, {"(3)minigame_lever", "(2)fangs", "(4)game_key"}},
    {7, {"(3)card", "(12)battery"}},
    {8, {"(2)police_key", "(2)rug"}},
    {9, {"ce_flash", "ce_thread", "ce_lamp"}},
    {10, {"(2)water", "(2)wedge"}},
};
const int kEscape = 1;

// Empty without a location form, so every comparison with a location name is false then.
std::string CurrentLocationName() {
    return currentLocationForm ? currentLocationForm->name : std::string();
}

// Unlike Visible, this also needs a world alpha above 0.0001, so a faded-out button takes no hover
// or click.
bool SeenByMouse(cGameObject* object) {
    return object && object->IsActive() && object->transform.worldColour.a > 0.0001f;
}

bool Visible(cGameObject* object) {
    return object && object->IsActive();
}

// While a help tip is shown, the panel ignores left clicks on the house and the diary.
bool HelpTipShown() {
    return helpManager && helpManager->tipShown;
}

// Scenario commands waiting for the event "exit" go on.
void FireExitEvent() {
    if (currentLocationForm && currentLocationForm->logic)
        currentLocationForm->logic->FireEvent("exit");
}

// The Exit over an open close-up: the location's script waits while the close-up is open, so the location's own
// "exit" would be answered only once the player had closed it, out of place (a remark, a room left, long after the
// press). The press leads back out of the close-up, as its close button does; a scene without one (a hidden-object
// scene, left by its own way once its list is done) keeps the player. True when a close-up was open.
bool LeaveOpenCloseUp() {
    cLocationForm* innermost = FindInnermostLocation();
    // The innermost location being the current one means no close-up is open; the press then goes
    // to the location as its exit event.
    if (!innermost || innermost == currentLocationForm)
        return false;
    // If any test fails (no close button, a disabled one, closing not allowed, the close-up not
    // yet working), the press is still used up: true comes back and no exit event fires.
    if (innermost->closeUp && innermost->closeUp->closeButton && innermost->closeUp->closeButton->IsEnabled() &&
        cCloseUpPopup::MayClose() && innermost->GetState() == cGameForm::kWorking)
        innermost->Hide();
    return true;
}

} // namespace

// Depth first. The object itself is hit-tested whatever its state, but a child counts only if it
// is active, enabled and not fully transparent, and such a child also hides its whole subtree.
bool IsMouseOverTree(cGameObject* object) {
    if (!object)
        return false;
    if (object->HitTestPickRay())
        return true;
    for (cGameObject* child : object->node.children)
        if (child->IsActive() && child->IsEnabled() && child->transform.worldColour.a > 0.0001f &&
            IsMouseOverTree(child))
            return true;
    return false;
}

// The form starts with no parent; the real parent is set at the end through AttachLater. If the
// scene is missing the constructor returns early, so cursorManager, the sub-panels and the pages
// stay null and the member calls below are skipped.
cGamePanel::cGamePanel(cGameObject* parent) : cGameForm("game_panel", nullptr) {
    gamePanelAlive = true;
    gamePanel = this;
    cResourceHandle scene;
    scene.AssignScene("gamepanel");
    if (!LoadFromSceneRoot(this, scene)) {
        // Nothing of the game works without its panel.
        KLOG(kLogFatal, "Game panel scene 'gamepanel' not found\n");
        return;
    }
    cursorManager = new cGameCursorManager(this);
    hintPanel = std::make_unique<cHintPanel>(this);
    inventoryPanel = std::make_unique<cInventoryPanel>(this);
    ispyPanel = std::make_unique<cIspyPanel>(this);
    effectList = std::make_unique<cEffectList>(this);
    effectsDesc = std::make_unique<cEffectsDesc>(this);
    drawWithoutModel = true;
    SetEventHandlerByPath("panel_menu/menu", "on_click", MakeDelegate(this, &cGamePanel::OpenInGameOptions));
    SetEventHandlerByPath("panel_menu/exit", "on_click", MakeDelegate(this, &cGamePanel::OnExitClick));
    houseButton = node.FindChild("house");
    diaryButton = node.FindChild("diary");
    diaryButton2 = node.FindChild("diary_2");
    inventoryPage = node.FindChild("inv_panel");
    mouseOverZone = inventoryPage ? inventoryPage->node.FindChild("mouse_over") : nullptr;
    menuButton = node.FindByPath("panel_menu/menu");
    optionsWindow = new cInGameOptions("in_game_options");
    animation.Play("reset");
    modelAnimation.Play("reset");

    // The order here fixes page numbers: SelectPage(0) below shows "inv_panel" and hides the other
    // two.
    static const char* const kPageNames[kPageCount] = {"inv_panel", "minigame_panel", "ispy_panel"};
    for (int32_t i = 0; i < kPageCount; ++i) {
        pages[i] = node.FindChild(kPageNames[i]);
        if (!pages[i])
            KLOG(kLogFatal, "Game panel object '%s' not found\n", kPageNames[i]);
    }
    SelectPage(0);

    emitterList = std::make_unique<cEmitterList>();
    cResourceHandle inventoryScene;
    inventoryScene.AssignScene("inventory");
    emitterList->Add(inventoryScene);
    inventoryScene.Release();

    cSceneManager* sceneManager = cSceneManager::Instance();
    // The panel goes under the parent's "rt/target" if there is one, otherwise under the scene
    // manager's default camera.
    cGameObject* target = parent ? parent->node.FindByPath("rt/target") : nullptr;
    if (!target)
        target = sceneManager->GetDefaultCamera();
    sceneManager->AttachLater(this, target, cSharedPtr<cDelegate>());
    // OnInput hides the strip only once this timer is below zero, so a strip that starts out needs
    // Update to run it down first.
    autoHideTimer = 0.0f;
}

cGamePanel::~cGamePanel() {
    // Runs first, while gamePanelAlive is still true and the sub-panels exist; once the flag is
    // cleared SaveState returns at once.
    SaveState();
    if (gamePanel == this)
        gamePanel = nullptr;
    gamePanelAlive = false;
    flyEffects.clear();
    runningEffects.clear();
    pageTracks.clear();
    emitterList.reset();
    timedTracks.clear();
    effectsDesc.reset();
    ispyPanel.reset();
    inventoryPanel.reset();
    hintPanel.reset();
    effectList.reset();
    goals.reset();
}

bool cGamePanel::OnInput() {
    cInputManager* input = cInputManager::Instance();
    const cButtonStates& keys = input->GetRecord(cInputManager::kKeyboard);
    const cButtonStates& mouse = input->GetRecord(cInputManager::kMouse);

    // Developer keys work only in the profile manager's cheat mode and with an inventory panel to
    // fly into.
    if (cProfileManager::Exists() && cProfileManager::Instance()->cheatMode && inventoryPanel)
        for (const DeveloperKey& key : kDeveloperKeys)
            if (keys.WentDown(key.code))
                for (const char* item : key.items)
                    FlyItemToInventory(currentLocationForm, cInventoryAdd(item, 1));

    // Auto slide: a hidden strip comes in when the pointer reaches the enabled inventory page's
    // "mouse_over" zone. While it is out, a pointer on the zone (or no zone at all) resets the
    // timer to kAutoHideDelay. Once Update has run the timer below zero with the pointer away, the
    // strip slides out.
    if (!IsPanelVisible()) {
        if (inventoryPage && inventoryPage->IsEnabled() && mouseOverZone && mouseOverZone->HitTestPickRay())
            ShowPanel(true);
    } else if (!mouseOverZone || mouseOverZone->HitTestPickRay()) {
        autoHideTimer = kAutoHideDelay;
    } else if (autoHideTimer < 0.0f) {
        ShowPanel(false);
    }

    // Escape does what a menu click does, but only while the menu button is active and enabled.
    if (keys.WentDown(kEscape) && menuButton && menuButton->IsActive() && menuButton->IsEnabled())
        OpenInGameOptions();

    bool diaryHovered = false;
    // Both diary buttons are checked. The hover clip starts only if neither player is already
    // running "mouse_over", so it is not restarted every frame.
    for (cGameObject* diary : {diaryButton, diaryButton2})
        if (SeenByMouse(diary) && diary->HitTestPickRay()) {
            diaryHovered = true;
            if (!diary->animation.IsPlaying("mouse_over") && !diary->modelAnimation.IsPlaying("mouse_over"))
                PlayAnimation(diary, "mouse_over");
        }

    // Clicks count only with no help tip showing and the panel working.
    if (!HelpTipShown() && mouse.WentDown(0) && state == kWorking) {
        if (SeenByMouse(houseButton) && IsClickEnabled(houseButton) && CurrentLocationName() != "figurehouse" &&
            houseButton->HitTestPickRay()) {
            const std::string location = CurrentLocationName();
            // Only an accepted change records where the player came from. Clicking in "location_2"
            // with "(2)boy" selected stores global.location = "location_2" and global.figurehouse
            // = "(2)boy".
            if (cScreenFade::RequestLocationChange(currentLocationForm, "figurehouse", "")) {
                if (cGameProfile* profile = currentGameProfile) {
                    profile->GetVariable("global.location") = location;
                    profile->GetVariable("global.figurehouse") = inventoryPanel ? inventoryPanel->selectedItem : "";
                }
            }
        }
        // The diary opens through its one static instance; without a diary the hover does nothing.
        if (diaryHovered && cDiary::instance)
            cDiary::instance->Show();
    }

    if (cursorManager)
        cursorManager->OnInput();
    if (inventoryPanel)
        inventoryPanel->OnInput();
    // True unless the panel is working, in which case "on_input" fires and false is returned.
    bool result = true;
    if (state == kWorking) {
        FireEvent("on_input");
        result = false;
    }
    // A right click drops the item carried on the cursor.
    if (mouse.WentDown(1) && inventoryPanel)
        inventoryPanel->ClearCursorItem();
    // The cursor is chosen only while the pointer is over a visible part of the panel; elsewhere
    // the location keeps control of it.
    if (IsMouseOverTree(this))
        UpdateCursor();
    return result;
}

void cGamePanel::UpdateCursor() {
    std::string cursor = "cursor";
    // A hand when GetCursor reports true, or over the menu button or a visible house button; a
    // plain cursor otherwise.
    if (inventoryPanel && inventoryPanel->GetCursor(cursor)) {
        cursor = "hand";
    } else if ((menuButton && menuButton->HitTestPickRay()) ||
               (SeenByMouse(houseButton) && houseButton->HitTestPickRay())) {
        cursor = "hand";
    } else {
        cursor = "cursor";
    }
    // While the cursor manager has objects attached, the cursor is left as it is.
    if (cursorManager && !cursorManager->attached.empty())
        return;
    if (cMouseCursor::Exists())
        cMouseCursor::Instance()->SetCursor(cursor);
}

void cGamePanel::Draw() {
    // Trail movers and fly sparks draw after the panel's own objects. Sparks draw with an identity
    // world transform and the depth test off, and the earlier depth-test setting is put back
    // afterwards.
    cGameObject::Draw();
    if (effectList)
        for (const std::unique_ptr<cTrailMover>& record : effectList->records)
            record->Draw();
    if (flyEffects.empty())
        return;
    cDirectXGraphics* graphics = cDirectXGraphics::Instance();
    const bool depth = graphics->IsDepthTestEnabled();
    graphics->EnableDepthTest(false);
    graphics->SetWorldTransform(cMatrix());
    for (const std::unique_ptr<cParticleEmitter>& emitter : flyEffects)
        emitter->Draw();
    graphics->EnableDepthTest(depth);
}

int cGamePanel::Update(float dt) {
    // The tooltip is cleared each frame unless the inventory is under the mouse or locationTooltip
    // was set since the last frame. The flag is reset right away, so it must be set again every
    // frame to keep a tooltip.
    if (inventoryPanel && !inventoryPanel->underMouse && !locationTooltip && cursorManager)
        cursorManager->SetTooltip(std::u16string());
    locationTooltip = false;
    // The Hall keeps the panel in: one that arrives slid away comes in (it refuses only to slide out there), else
    // the Hall's cellar would have its list of things to find out of reach.
    if (CurrentLocationName() == "location_1_1" && !IsPanelVisible())
        ShowPanel(true);
    ShowFirstTimeTips(dt);
    // In the figure house the strip is held in and the house clip stops, since the player is
    // already there.
    if (CurrentLocationName() == "figurehouse") {
        ShowPanel(true);
        if (houseButton)
            houseButton->animation.Stop("house");
    } else if (houseButton) {
        if (CarriesFigure()) {
            if (!houseButton->animation.IsPlaying("house"))
                houseButton->animation.Play("house");
        } else {
            houseButton->animation.Stop("house");
        }
    }
    // Falls on every frame, but OnInput sets it back to kAutoHideDelay while the pointer is on the
    // zone, so only time away from the strip brings it below zero.
    autoHideTimer -= dt;

    if (effectList)
        effectList->Update(dt);
    // Each timed track steps, then its listener sees it, even on its last step; a finished track
    // is erased without moving i, so the next track moves into slot i.
    for (size_t i = 0; i < timedTracks.size();) {
        TimedTrack& timed = timedTracks[i];
        timed.track.Update(dt);
        if (timed.listener)
            timed.listener->Invoke(&timed);
        if (!timed.track.playing) {
            timedTracks.erase(timedTracks.begin() + ptrdiff_t(i));
            continue;
        }
        ++i;
    }
    cGameForm::Update(dt);
    if (hintPanel)
        hintPanel->Update(dt);
    if (goals)
        goals->Update(dt);
    if (ispyPanel)
        ispyPanel->Update(dt);
    if (inventoryPanel)
        inventoryPanel->Update(dt);

    // Each cross-fade track sets its page's local colour, and it is dropped after the step that
    // ends it, so the page keeps the final alpha.
    for (size_t i = 0; i < pageTracks.size();) {
        PageTrack& fade = pageTracks[i];
        fade.track.Update(dt);
        fade.page->transform.SetLocalColour(fade.track.currentColor);
        if (!fade.track.playing) {
            pageTracks.erase(pageTracks.begin() + ptrdiff_t(i));
            continue;
        }
        ++i;
    }

    // Once the end clip has stopped in both players, the effect object is deleted; PlayEndEffect
    // then builds a new one when it is next called.
    if (endEffect && !IsEndEffectPlaying()) {
        endEffect->DeleteLater();
        endEffect = nullptr;
    }
    // Effects started by StartEffect are deleted as soon as neither of their animation players is
    // running anything.
    std::erase_if(runningEffects, [](cGameObject* effect) {
        if (effect->animation.IsAnyPlaying() || effect->modelAnimation.IsAnyPlaying())
            return false;
        effect->DeleteLater();
        return true;
    });

    // The fly-in sparks: stepped here, freed once they stopped and hold no particle.
    for (const std::unique_ptr<cParticleEmitter>& emitter : flyEffects)
        emitter->Update(dt);
    // A spark is freed once it has stopped playing and holds no particles, so a finished emitter
    // still draws its last particles until they die out.
    std::erase_if(flyEffects, [](const std::unique_ptr<cParticleEmitter>& emitter) {
        return !emitter->playing && emitter->particles.empty();
    });
    return 0;
}

bool cGamePanel::MayShowTip() {
    // A tip waits until the player is free to read it: the location at rest, nothing else said or shown over it.
    const cLocationForm* location = currentLocationForm;
    // Blocked with no help manager, a panel or location that is not working, a location change
    // pending or a screen fade running.
    if (!helpManager || state != kWorking || !location || location->GetState() != kWorking ||
        !pendingLocation.empty() || (cScreenFade::Exists() && cScreenFade::Instance()->running))
        return false;
    return !IsReadingShownOverLocation() && !IsWindowOpen() && !IsDiaryOpen() && !IsEndEffectPlaying() &&
           !(location->sublocations && location->sublocations->openSublocation) &&
           !(location->popups && location->popups->IsMinigameRunning());
}

void cGamePanel::ShowFirstTimeTips(float dt) {
    cGameProfile* profile = currentGameProfile;
    // A blocked frame sets stripOutTime back to zero, so the delay must pass in one unbroken
    // stretch in which tips are allowed.
    if (!profile || !MayShowTip()) {
        stripOutTime = 0.0f;
        return;
    }
    // The held item's tip belongs to the tutorial; the strip's tip is how the game is played and comes either way.
    if (heldItemTipPending && profile->showTips) {
        // Said while the item still rides on the cursor.
        heldItemTipPending = false;
        // The flag is cleared even if the item has been dropped by then, so the tip is not asked
        // for again until NoteItemKeptAfterWrongUse runs.
        if (inventoryPanel && !inventoryPanel->selectedItem.empty()) {
            helpManager->ShowTip("d", kHeldItemTip, node.FindChild("tip_mark"), nullptr);
            return;
        }
    }
    // Outside the first location the strip slides away once the pointer leaves it, which a new player does not
    // expect: the first time it is out, a tip says where it went and how it comes back.
    // The strip must have been out a moment, so that the tip does not race what the location is about to show.
    const bool out = !IsPanelVisible() && currentPage == kInventoryPage && inventoryPage &&
                     inventoryPage->IsEnabled() && !animation.IsPlaying(kSlideClip);
    // With dt at 0.1, stripOutTime reaches 0.5 on the fifth frame out; any frame that is not out
    // sets it back to zero.
    stripOutTime = out ? stripOutTime + dt : 0.0f;
    const auto seen = profile->shownTips.find(kStripTip);
    // The tip is asked for on every such frame until shownTips holds a true entry for it.
    if ((seen == profile->shownTips.end() || !seen->second) && stripOutTime >= kStripTipDelay)
        helpManager->ShowPlayTip("d", kStripTip, node.FindChild("tip_mark"));
}

// True as soon as any one figure is held.
bool cGamePanel::CarriesFigure() {
    for (const char* name : kFigures)
        if (HasInventoryItem(name, 1))
            return true;
    return false;
}

void cGamePanel::NoteItemKeptAfterWrongUse() {
    heldItemTipPending = true;
}

// Takes ownership; a null emitter is ignored. Update steps the emitter and Draw draws it until it
// is freed.
void cGamePanel::AddFlyEffect(std::unique_ptr<cParticleEmitter> emitter) {
    if (emitter)
        flyEffects.push_back(std::move(emitter));
}

void cGamePanel::Show() {
    // The inventory page is enabled and the goals and inventory are reset before the form shows;
    // the arrows are updated after the form has shown.
    if (inventoryPage)
        inventoryPage->properties.SetEnabled(true);
    animation.Play("start");
    modelAnimation.Play("start");
    if (cursorManager)
        cursorManager->SetTooltip(std::u16string());
    if (goals)
        goals->Setup();
    if (inventoryPanel)
        inventoryPanel->Reset();
    cGameForm::Show();
    if (inventoryPanel)
        inventoryPanel->UpdateArrows();
    if (goals)
        goals->RefreshArrows();
}

void cGamePanel::Hide() {
    cGameForm::Hide();
    // The options window goes away with the panel.
    if (optionsWindow && optionsWindow->IsActive())
        optionsWindow->Hide();
}

void cGamePanel::OnStateChanged(int32_t newState) {
    // The panel takes input only in kWorking, so clicks while it appears or disappears are
    // ignored.
    properties.enabled = newState == kWorking;
}

// Visibility is stored as text in the profile: "1" or "true" means visible. Any other value, or no
// profile, counts as hidden.
bool cGamePanel::IsPanelVisible() {
    cGameProfile* profile = currentGameProfile;
    if (!profile)
        return false;
    const std::string& value = profile->GetVariable("gpanel.panel_visible");
    return value == "1" || value == "true";
}

void cGamePanel::StorePanelVisible(bool show) {
    if (cGameProfile* profile = currentGameProfile)
        profile->GetVariable("gpanel.panel_visible") = show ? "true" : "false";
}

void cGamePanel::ShowPanel(bool show) {
    // In "location_1_1" every request becomes a show.
    if (CurrentLocationName() == "location_1_1")
        show = true;
    // Already in the asked-for state: only the timer is reset.
    if (show == IsPanelVisible()) {
        autoHideTimer = kAutoHideDelay;
        return;
    }
    // Showing plays forward from 0 and hiding plays backward from the clip's end. A slide reversed
    // midway starts from the current time: with a 1 s clip, hiding 0.4 s into a show plays back
    // from 0.4 with no jump.
    float objectStart = 0.0f, modelStart = 0.0f;
    if (!show) {
        objectStart = animation.GetClipLength(kSlideClip);
        modelStart = modelAnimation.GetLength(kSlideClip);
    }
    if (animation.IsPlaying(kSlideClip)) {
        objectStart = animation.GetTime(kSlideClip);
        modelStart = modelAnimation.GetTime(kSlideClip);
    }
    // Stored before the clip runs, so IsPanelVisible reports the target state for the whole slide.
    StorePanelVisible(show);
    animation.Play(kSlideClip);
    modelAnimation.Play(kSlideClip);
    animation.SetClipForward(kSlideClip, show);
    modelAnimation.SetForward(kSlideClip, show);
    animation.Seek(kSlideClip, objectStart);
    modelAnimation.SetTime(kSlideClip, modelStart);
    autoHideTimer = kAutoHideDelay;
}

void cGamePanel::SelectPage(int32_t index) {
    for (int32_t i = 0; i < kPageCount; ++i) {
        if (!pages[i])
            continue;
        // Only the chosen page is opaque and enabled; the others become transparent and disabled,
        // and missing pages are skipped.
        pages[i]->transform.SetLocalColour({1.0f, 1.0f, 1.0f, i == index ? 1.0f : 0.0f});
        pages[i]->properties.SetEnabled(i == index);
    }
    currentPage = index;
}

void cGamePanel::SwitchPage(int32_t index, float fade, float delay) {
    if (index < 0 || index >= kPageCount)
        return;
    // Choosing the current page makes it fully shown again and starts no fade.
    if (index == currentPage) {
        if (pages[index]) {
            pages[index]->properties.SetEnabled(true);
            pages[index]->transform.SetLocalColour({1.0f, 1.0f, 1.0f, 1.0f});
        }
        return;
    }
    // Running fades are dropped; a page left midway keeps its partial colour unless a new track
    // below takes it over.
    pageTracks.clear();
    // Each track holds its start alpha for delay seconds and then fades over fade seconds: with
    // fade 0.5 and delay 0.2 the keys fall at 0, 0.2 and 0.7.
    auto addTrack = [&](cGameObject* page, float from, float to) {
        if (!page)
            return;
        PageTrack fadeTrack;
        fadeTrack.page = page;
        const cMatrix& local = page->transform.localMatrix;
        // The keys are built from the page's current local matrix, with only the colour set from
        // the given alpha.
        fadeTrack.track.keys.push_back(cKeyframeTrack::MakeKeyColor(local, {1, 1, 1, from}, 0.0f));
        fadeTrack.track.keys.push_back(cKeyframeTrack::MakeKeyColor(local, {1, 1, 1, from}, delay));
        fadeTrack.track.keys.push_back(cKeyframeTrack::MakeKeyColor(local, {1, 1, 1, to}, delay + fade));
        fadeTrack.track.Play();
        page->transform.SetLocalColour(fadeTrack.track.currentColor);
        pageTracks.push_back(std::move(fadeTrack));
    };
    cGameObject* outgoing = pages[currentPage];
    // The outgoing page takes no clicks from the start of its fade, while the incoming one is
    // enabled and made active at once.
    if (outgoing)
        outgoing->properties.SetEnabled(false);
    addTrack(outgoing, 1.0f, 0.0f);
    cGameObject* incoming = pages[index];
    if (incoming) {
        incoming->properties.SetEnabled(true);
        incoming->properties.active = true;
    }
    addTrack(incoming, 0.0f, 1.0f);
    currentPage = index;
}

void cGamePanel::SetMinigameTitle(const std::string& textId) {
    // Without the minigame page or its "minigame" child the title is left unchanged.
    if (!pages[kMinigamePage])
        return;
    if (cGameObject* title = pages[kMinigamePage]->node.FindChild("minigame"))
        title->properties.SetProperty("text_id", textId);
}

void cGamePanel::ShowDiaryButtons(bool show) {
    animation.Play(show ? "show_diary" : "hide_diary");
    animation.Play(show ? "show_house" : "hide_house");
    // The house button only takes clicks while the diary buttons are shown.
    if (houseButton)
        SetClickEnabled(houseButton, show);
}

void cGamePanel::PlayEndEffect() {
    // The end effect is built once, from the "endeffect" node of the "end_effect" scene, and
    // reused while it exists; each call restarts its clip. Without the scene or node nothing
    // plays.
    if (!endEffect) {
        cResourceHandle scene;
        scene.AssignScene("end_effect");
        if (scene) {
            auto* resource = static_cast<cSceneResource*>(scene.Get());
            endEffect = cSceneManager::Instance()->CreateFromNodeNamed(resource->GetRoot(), "endeffect", this);
        }
        if (!endEffect)
            return;
    }
    endEffect->animation.Play(kEndClip);
    endEffect->modelAnimation.Play(kEndClip);
}

bool cGamePanel::IsEndEffectPlaying() {
    return endEffect && (endEffect->animation.IsPlaying(kEndClip) || endEffect->modelAnimation.IsPlaying(kEndClip));
}

float cGamePanel::GetEndEffectProgress() {
    if (!endEffect)
        return 0.0f;
    const float length = endEffect->animation.GetClipLength(kEndClip);
    // The fraction of the object clip played: 1.5 s into a 3 s clip gives 0.5. No effect or a
    // zero-length clip gives 0.
    return length > 0.0f ? endEffect->animation.GetTime(kEndClip) / length : 0.0f;
}

// Each call makes a new effect from the named scene's "endeffect" node; it stays in runningEffects
// until Update finds its animations stopped and deletes it.
void cGamePanel::StartEffect(const std::string& sceneName) {
    cResourceHandle scene;
    scene.AssignScene(sceneName);
    if (!scene)
        return;
    auto* resource = static_cast<cSceneResource*>(scene.Get());
    cGameObject* effect = cSceneManager::Instance()->CreateFromNodeNamed(resource->GetRoot(), "endeffect", this);
    if (!effect)
        return;
    PlayAnimation(effect, kEndClip);
    runningEffects.push_back(effect);
}

bool cGamePanel::IsWindowOpen() {
    if (optionsWindow && optionsWindow->IsActive())
        return true;
    // A window counts as open if the options window or any of the three shared message and edit
    // boxes is active.
    for (cGameObject* box : {static_cast<cGameObject*>(g_editBoxForm), static_cast<cGameObject*>(g_messageBoxYesNo),
                             static_cast<cGameObject*>(g_messageBoxOk)})
        if (box && box->IsActive())
            return true;
    return false;
}

bool cGamePanel::IsMouseOverPanelParts() {
    // Only these four parts count, each only while active and under the pick ray.
    for (const char* path : {"ispy_panel", "panel_menu", "panel_hint", "house"}) {
        cGameObject* part = node.FindByPath(path);
        if (Visible(part) && part->HitTestPickRay())
            return true;
    }
    return false;
}

void cGamePanel::SaveState() {
    // Does nothing once the destructor has cleared gamePanelAlive, or with no profile.
    if (!gamePanelAlive)
        return;
    cGameProfile* profile = currentGameProfile;
    if (!profile)
        return;
    if (!cMinigame::GetCurrent()) {
        profile->SaveLocationObjects("gpanel", "", this);
        return;
    }
    // The minigame's mode of the panel is not the game's: a game loaded later opens the minigame again, or has
    // left it. The panel is stored as the minigame leaves it and then goes on as it was.
    constexpr const char* kShown = "gpanel (shown)";
    // With a minigame running, the panel's current look is saved to a temporary record, the panel
    // is put into its normal look and saved as "gpanel", and then the temporary record is restored
    // and erased. The stored "gpanel" never holds the minigame's look.
    profile->SaveLocationObjects(kShown, "", this);
    const int32_t page = currentPage;
    SettleOutOfMinigame();
    profile->SaveLocationObjects("gpanel", "", this);
    if (cLocationRecord* shown = profile->FindRecord(kShown))
        profile->RestoreLocationObjects(*shown, "", this);
    profile->records.erase(kShown);
    // SettleOutOfMinigame selects the inventory page, so the page in use is put back by hand.
    currentPage = page;
}

// The normal look: inventory page selected, the hint doll active, the diary and house buttons at
// the end of their show clips, and the house clickable.
void cGamePanel::SettleOutOfMinigame() {
    SelectPage(kInventoryPage);
    if (hintPanel && hintPanel->doll)
        hintPanel->doll->properties.active = true;
    for (cGameObject* button : {diaryButton, diaryButton2})
        if (button)
            ShowClipEnd(button, "show_diary");
    if (houseButton) {
        ShowClipEnd(houseButton, "show_house");
        SetClickEnabled(houseButton, true);
    }
}

bool cGamePanel::RestoreState() {
    cGameProfile* profile = currentGameProfile;
    if (profile)
        if (cLocationRecord* record = profile->FindRecord("gpanel"))
            profile->RestoreLocationObjects(*record, "", this);
    // A game stored with a minigame's mode of the panel and no minigame showing now (saved so by an earlier
    // build): the panel comes back as the minigame would have left it.
    const cGameObject* minigamePage = pages[kMinigamePage];
    // A minigame page left visible with no minigame running means the record held the minigame's
    // look; it is settled back to the normal one.
    if (!cMinigame::GetCurrent() && minigamePage && minigamePage->transform.localColour.a > 0.0f)
        SettleOutOfMinigame();
    // Puts the restored page's colour and enabled state back in line with currentPage.
    SelectPage(currentPage);
    // The slide clip is placed at its end or start and stopped, so the strip appears in or out at
    // once with no animation.
    animation.Play(kSlideClip);
    modelAnimation.Play(kSlideClip);
    if (IsPanelVisible()) {
        animation.Seek(kSlideClip, animation.GetClipLength(kSlideClip));
        modelAnimation.SetTime(kSlideClip, modelAnimation.GetLength(kSlideClip));
    } else {
        animation.Seek(kSlideClip, 0.0f);
        modelAnimation.SetTime(kSlideClip, 0.0f);
    }
    animation.Stop(kSlideClip);
    modelAnimation.Stop(kSlideClip);
    if (inventoryPanel) {
        inventoryPanel->Clear();
        if (profile) {
            std::vector<cGameProfile::Item> items;
            // The swap leaves profile->items empty; every stored item is then added to the panel
            // again with its count.
            items.swap(profile->items);
            for (const cGameProfile::Item& item : items)
                inventoryPanel->AddItem(cInventoryAdd(item.name, item.count));
        }
    }
    return true;
}

void cGamePanel::OpenInGameOptions(cGameObject*) {
    // Ignored while a screen fade runs.
    if (cScreenFade::Exists() && cScreenFade::Instance()->running)
        return;
    if (optionsWindow) {
        optionsWindow->MoveAmongSiblings(false);
        optionsWindow->Show();
        cMatrix local;
        // The options window is placed at z = -1600 under its parent.
        local.InitTranslation({0.0f, 0.0f, -1600.0f});
        optionsWindow->transform.SetLocalMatrix(local);
    }
    // With underMouse true, Update does not clear the cursor tooltip.
    if (inventoryPanel)
        inventoryPanel->underMouse = true;
}

void cGamePanel::OnExitClick(cGameObject*) {
    // Over a minigame the Exit leaves the minigame, back to the location it was opened in, and over a close-up the
    // close-up; the location's own way out is for the location.
    if (cMinigame* minigame = cMinigame::GetCurrent())
        minigame->Hide();
    else if (!LeaveOpenCloseUp())
        FireExitEvent();
    // As with the options, underMouse set to true keeps Update from clearing the tooltip.
    if (inventoryPanel)
        inventoryPanel->underMouse = true;
}
