// The diary window and its tabs.
#include "sources/panels/cDiary.h"

#include "framework/cInputManager.h"
#include "framework/cMemberDelegate.h"
#include "resource_man/cResourceHandle.h"
#include "scene/controls/cMouseCursor.h"
#include "scene/core/GameObjectUtils.h"
#include "scene/core/cSceneManager.h"
#include "sources/bonus/cTabControl.h"
#include "sources/framework/GameObjects.h"
#include "sources/framework/LocationLookups.h"
#include "sources/framework/cDialogManager.h"
#include "sources/framework/cGameProfile.h"
#include "sources/framework/cGameShellForm.h"
#include "sources/framework/cHelpManager.h"
#include "sources/framework/cLocationForm.h"
#include "sources/framework/cScreenFade.h"
#include "sources/panels/cDiaryGoalsPage.h"
#include "sources/panels/cDiaryPage.h"
#include "sources/panels/cGamePanel.h"
#include "sources/panels/cIspyItem.h"
#include "sources/panels/cLocationsMap.h"

namespace {

bool LeftWentDown() {
    return cInputManager::Instance()->GetRecord(cInputManager::kMouse).WentDown(0);
}

// The cursor changes only when a mouse cursor object exists.
void SetCursor(const char* name) {
    if (cMouseCursor::Exists())
        cMouseCursor::Instance()->SetCursor(name);
}

// Every page sits 50 units toward -z from the diary's origin.
void PlacePage(cGameObject* page) {
    cMatrix place;
    place.InitTranslation({0.0f, 0.0f, -50.0f});
    page->transform.SetLocalMatrix(place);
}

} // namespace

// The window is built with no parent and attached to `parent` later through AttachLater. Its
// controls are found by name in its own loaded scene and may be null.
cDiary::cDiary(const std::string& name, cGameObject* parent) : cGameWindow(name, nullptr) {
    cResourceHandle scene;
    AssignSceneByName(scene, name.c_str());
    LoadFromSceneRoot(this, scene);
    scene.Release();
    left = node.FindChild("left");
    up = node.FindChild("up");
    right = node.FindChild("right");
    down = node.FindChild("down");
    close = node.FindChild("close");
    mapButton = node.FindChild("map");
    cMatrix place;
    // The diary is placed at z -900, and its depth is flattened to 1% by the z scale.
    place.InitScaleTranslation({0.0f, 0.0f, -900.0f}, {1.0f, 1.0f, 0.01f});
    transform.SetLocalMatrix(place);
    // The tab button "journal" is the scene's child, found before the page of that name joins.
    cGameObject* journalButton = node.FindChild("journal");
    cGameObject* goalButton = node.FindChild("goal");
    tabControl = new cTabControl("tab_control", this);
    journal = new cDiaryPage("journal", this);
    journal->diary = this;
    locationsMap = new cLocationsMap("locations_map", this);
    goals = new cDiaryGoalsPage("goals", this);
    PlacePage(journal);
    PlacePage(locationsMap);
    PlacePage(goals);
    // The map tab starts disabled. Show decides whether it is allowed.
    if (mapButton)
        mapButton->properties.SetEnabled(false);
    tabControl->AddTab(journalButton, journal);
    tabControl->AddTab(mapButton, locationsMap);
    tabControl->AddTab(goalButton, goals);
    // Each tab change snaps the bug clip to its end.
    tabControl->onChange = MakeDelegate(this, &cDiary::OnTabChanged);
    tabControl->clickSound = "paper";
    renderToTexture = true;
    cSceneManager::Instance()->AttachLater(this, parent, cSharedPtr<cDelegate>());
}

cDiary::~cDiary() {
    // The shared pointer is cleared only when it points at this diary.
    if (instance == this)
        instance = nullptr;
}

// The old diary is deleted first, and its destructor clears `instance`. The new diary is then
// attached to the effect layer.
cDiary* cDiary::CreateInstance() {
    delete instance;
    instance = new cDiary("diary", effectLayer);
    return instance;
}

bool cDiary::IsOpen() const {
    return state == kAppear || state == kWorking || state == kDisappear;
}

void cDiary::OnTabChanged(int32_t) {
    ResetBugAction();
}

// Both animation systems jump to the clip's end and stop, so the diary is left in the clip's final
// pose.
void cDiary::ResetBugAction(cGameObject*) {
    animation.Seek("bug_action", animation.GetClipLength("bug_action"));
    modelAnimation.SetTime("bug_action", modelAnimation.GetLength("bug_action"));
    animation.Stop("bug_action");
    modelAnimation.Stop("bug_action");
}

// Show does nothing while the diary is open. The first show marks the variable "true" and opens
// spread 0. Later shows open the last spread (SpreadCount() - 1, at least 0). Without a profile it
// opens spread 0.
void cDiary::Show() {
    if (IsOpen())
        return;
    cGameForm::Show();
    int32_t spread = 0;
    if (currentGameProfile) {
        std::string& opened = currentGameProfile->GetVariable("global.diary_was_opened");
        if (opened == "true")
            spread = std::max(0, cDiaryPage::SpreadCount() - 1);
        else
            opened = "true";
    }
    journal->ShowSpread(spread, false);
    tabControl->SelectTab(0);
    if (gamePanel)
        gamePanel->ShowDiaryButtons(false);
    if (currentGameProfile)
        currentGameProfile->diaryOpen = true;
    // The map is not allowed in location "location_1_1". The map tip is shown only when it is
    // allowed.
    const bool mapAllowed = !(currentLocationForm && currentLocationForm->name == "location_1_1");
    if (mapButton) {
        mapButton->properties.SetEnabled(mapAllowed);
        if (mapAllowed && helpManager)
            helpManager->ShowTip("dr", "14", mapButton, nullptr);
    }
    PlaySoundOnce("paper");
    // Only shows that pass the IsOpen check are counted, and the bug clip plays on the 3rd, 6th
    // and later multiples of 3.
    ++openings;
    if (openings % 3 == 0) {
        animation.Play("bug_action");
        modelAnimation.Play("bug_action");
    }
}

void cDiary::Hide() {
    cGameForm::Hide();
    journal->Hide();
    if (gamePanel)
        gamePanel->ShowDiaryButtons(true);
    if (currentGameProfile)
        currentGameProfile->diaryOpen = false;
    PlaySoundOnce("paper");
    ResetBugAction();
}

// Input over the game panel is left to the panel.
bool cDiary::OnInput() {
    if (gamePanel && IsMouseOverTree(gamePanel))
        return false;
    const bool pressed = LeftWentDown();
    cGameObject* hovered = nullptr;
    // The last hovered control in this order wins, so "close" takes precedence over an overlapping
    // arrow.
    for (cGameObject* control : {left, right, up, down, close})
        if (IsUnderPick(control))
            hovered = control;
    // The borders act only while the diary shows or works.
    const bool acting = state == kAppear || state == kWorking;
    if (hovered) {
        // A click on any border closes the diary. In "figurehouse" it also asks to return to the
        // location stored in the profile.
        if (pressed && acting) {
            if (currentLocationForm && currentLocationForm->name == "figurehouse" && currentGameProfile) {
                const std::string& back = currentGameProfile->GetVariable("global.location");
                cScreenFade* fade = cScreenFade::Exists() ? cScreenFade::Instance() : nullptr;
                // An empty name names no location; a running transition takes no second request.
                if (!back.empty() && !(fade && fade->running))
                    cScreenFade::SetPendingLocation(back, currentLocationForm, "");
            }
            Hide();
            if (hovered == close)
                PlaySoundOnce("button");
        }
        // The border cursors are set whether or not the button is pressed.
        if (hovered == up)
            SetCursor("up");
        else if (hovered == down)
            SetCursor("down");
        else if (hovered == right)
            SetCursor("ur");
        else if (hovered == left)
            SetCursor("ul");
        else
            SetCursor("hand");
    } else {
        bool overTab = false;
        for (const auto& tab : tabControl->tabs)
            overTab |= IsUnderPick(tab.first);
        SetCursor(overTab ? "hand" : "cursor");
    }
    // A click on the disabled map button opens "map_inhome" unless that dialog is already the
    // current one.
    if (pressed && mapButton && !mapButton->IsEnabled() && IsUnderPick(mapButton) &&
        !(dialogManager && dialogManager->currentDialog == "map_inhome"))
        ShowDialogIfIdle("map_inhome", "special");
    // Outside the working state the input is consumed. Only a working diary passes it to its
    // handler and lets it continue.
    if (state != kWorking)
        return true;
    FireSlot(inputHandler);
    return false;
}
