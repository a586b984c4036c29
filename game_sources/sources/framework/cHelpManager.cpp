// The help manager: its arrows, showing and dismissing a tip, the blink and the tutorial switch.
#include "sources/framework/cHelpManager.h"

#include "framework/cFrameworkUtils.h"
#include "framework/cInputManager.h"
#include "framework/cMemberDelegate.h"
#include "resource_man/cResourceHandle.h"
#include "scene/core/GameObjectUtils.h"
#include "sound/cSoundPlayer.h"
#include "sources/framework/GamePanelLink.h"
#include "sources/framework/cGameProfile.h"
#include "sources/framework/cLocationForm.h"
#include "sources/panels/cGamePanel.h"

#include <algorithm>

// This is set by the constructor and cleared by the destructor only while it still points at that
// manager.
cHelpManager* helpManager = nullptr;

namespace {

// This is the time in seconds after a tip appears during which clicks do not dismiss it. Present
// sets the timer, Update counts it down, and OnInput needs it below 0.
constexpr float kIgnoreClicks = 0.3f;
// This is the lower alpha of the blink. Alpha moves 1 per second between this value and 1, so each
// half-cycle lasts 0.6 s.
constexpr float kPulseLow = 0.4f;

// Each key is the one ShowTip receives; its path points into the "arrow_help" scene. A path that
// is not found is stored as null, and Present and OnInput check for that.
const struct {
    const char* key;
    const char* path;
} kArrows[] = {{"d", "arrow_d"}, {"lt", "arrow_lt"}, {"rt", "arrow_rt"}, {"dr", "arrow_dr"}};

void PlayModelFirst(cGameObject* object, const std::string& clip) {
    object->modelAnimation.Play(clip);
    object->animation.Play(clip);
}

} // namespace

cHelpManager::cHelpManager(cGameObject* parent) : cGameForm("help_manager", parent) {
    helpForm = new cGameForm("help", this);
    cResourceHandle scene;
    scene.AssignScene("arrow_help");
    LoadFromSceneRoot(helpForm, scene);
    // Every arrow starts inactive; Present activates only the one for the tip's key.
    for (const auto& arrow : kArrows) {
        cGameObject* object = helpForm->node.FindByPath(arrow.path);
        arrows[arrow.key] = object;
        if (object)
            object->properties.active = false;
    }
    // The "ignore" property is set on this form, as the location form does on itself.
    properties.SetProperty("ignore", "true");
    helpManager = this;
}

cHelpManager::~cHelpManager() {
    if (helpManager == this)
        helpManager = nullptr;
}

// The pulse object and the arrows are raw pointers. They are nulled here when their object is
// deleted, so Update and OnInput never touch a deleted object.
void cHelpManager::OnObjectDeleted(cGameObject* object) {
    if (object == pulseObject)
        pulseObject = nullptr;
    for (auto& arrow : arrows)
        if (arrow.second == object)
            arrow.second = nullptr;
}

void cHelpManager::ForgetPulse() {
    if (!pulseObject)
        return;
    // Full opacity is restored before the object is dropped, so a blink stopped halfway does not
    // leave it faded.
    pulseObject->transform.SetLocalColour(cColor{1.0f, 1.0f, 1.0f, 1.0f});
    pulseObject = nullptr;
}

void cHelpManager::Show() {
    dismissed = false;
    helpForm->properties.active = false;
    for (auto& arrow : arrows)
        if (arrow.second)
            arrow.second->properties.active = false;
    cGameForm::Show();
    // The manager goes straight to kWorking with no tip up. Because tipShown is cleared, OnInput
    // ignores clicks until Present runs.
    SelectState(kWorking);
    tipShown = false;
}

void cHelpManager::Hide() {
    ForgetPulse();
    helpForm->Hide();
    SetModal(false);
    cGameForm::Hide();
}

void cHelpManager::ShowTip(const std::string& key, const std::string& name, cGameObject* target, cGameObject* pulse) {
    cGameProfile* profile = currentGameProfile;
    if (!profile || !profile->showTips)
        return;
    if (!name.empty() && profile->shownTips[name])
        return;
    Present(key, name, target, pulse);
}

void cHelpManager::ShowPlayTip(const std::string& key, const std::string& name, cGameObject* target) {
    cGameProfile* profile = currentGameProfile;
    // Unlike ShowTip, this does not check showTips, so the tip comes even with the tutorial
    // switched off.
    if (!profile || (!name.empty() && profile->shownTips[name]))
        return;
    Present(key, name, target, nullptr);
}

void cHelpManager::Present(const std::string& key, const std::string& name, cGameObject* target, cGameObject* pulse) {
    ignoreClicksTimer = kIgnoreClicks;
    tipName = name;
    arrowKey = key;
    pulseObject = pulse;
    for (auto& arrow : arrows)
        if (arrow.second)
            arrow.second->properties.active = false;
    // Without a target, no arrow is activated and the help form is shown where it last stood.
    if (target) {
        for (cGameObject* child : target->node.children)
            child->properties.map.SetText("light", "true");
        auto found = arrows.find(key);
        if (found != arrows.end() && found->second) {
            cGameObject* arrow = found->second;
            arrow->properties.active = true;
            if (cGameObject* text = arrow->node.FindByPath("help_window/text_help"))
                text->properties.SetProperty("text_id", "help\\" + name);
            if (cGameObject* skip = arrow->node.FindDescendant("skiptutor")) {
                // Ticked when the player has switched the tutorial off: only a tip on how to play comes then.
                const bool tutorialOn = currentGameProfile && currentGameProfile->showTips;
                skip->properties.SetProperty("checked", tutorialOn ? "false" : "true");
                skip->SetEventHandler("on_click", MakeDelegate(this, &cHelpManager::OnSkipTutorClicked));
            }
        }
        const cMatrix& targetWorld = target->transform.worldMatrix;
        cMatrix place;
        // The form takes the target's world x and y and sits at a fixed depth of -1200.
        place.InitTranslation({targetWorld.m[3][0], targetWorld.m[3][1], -1200.0f});
        helpForm->transform.SetWorldMatrix(place);
        helpForm->SetSortRecursive(0);
    }
    helpForm->Show();
    PlayModelFirst(helpForm, "appear2");
    if (cSoundPlayer::Exists()) {
        cResourceHandle chain;
        chain.AssignSound("chain");
        cSoundPlayer::Instance()->PlaySound(chain, false, 0.0f);
    }
    tipShown = true;
    ClearPanelTooltip();
}

void cHelpManager::Dismiss() {
    tipShown = false;
    // A tip without a name is not remembered, so it can be shown again.
    if (!tipName.empty() && currentGameProfile)
        currentGameProfile->shownTips[tipName] = true;
    SetModal(false);
    helpForm->Hide();
    PlayModelFirst(helpForm, "disappear2");
    ForgetPulse();
    // The dismissing click reaches the panel and the location in the same frame.
    if (gamePanel)
        gamePanel->DispatchInput(false);
    if (currentLocationForm)
        currentLocationForm->DispatchInput(false);
    // A location's Update sets this back to false each frame for the current location, so it only
    // reports the frame of the dismissal.
    dismissed = true;
}

bool cHelpManager::OnInput() {
    // Every path returns false, so the manager never takes a click from the objects under it. It
    // dismisses only on a left-button press, after the ignore time, while a tip is up.
    if (!(ignoreClicksTimer < 0.0f && tipShown))
        return false;
    if (!cInputManager::Instance()->GetRecord(cInputManager::kMouse).WentDown(0))
        return false;
    auto arrow = arrows.find(arrowKey);
    if (arrow != arrows.end() && arrow->second) {
        cGameObject* skip = arrow->second->node.FindDescendant("skiptutor");
        // A click on the tutorial check box toggles it without closing the tip.
        if (skip && skip->HitTestPickRay())
            return false;
    }
    // With a blinking object, only a click on that object dismisses the tip.
    if (pulseObject && !pulseObject->HitTestPickRay())
        return false;
    Dismiss();
    return false;
}

int cHelpManager::Update(float dt) {
    cGameForm::Update(dt);
    ignoreClicksTimer -= dt;
    if (pulseObject) {
        const cColor& world = pulseObject->transform.worldColour;
        // Example: a rising alpha of 0.95 with dt 0.1 gives 1.05. It is clamped to 1 and the blink
        // turns to falling.
        float alpha = world.a + (pulseRising ? dt : -dt);
        if (alpha >= 1.0f) {
            alpha = 1.0f;
            pulseRising = false;
        } else if (alpha <= kPulseLow) {
            alpha = kPulseLow;
            pulseRising = true;
        }
        pulseObject->transform.SetLocalColour(cColor{world.r, world.g, world.b, alpha});
    }
    return 0;
}

void cHelpManager::OnSkipTutorClicked(cGameObject* checkbox) {
    if (!checkbox)
        return;
    if (currentGameProfile)
        currentGameProfile->showTips = !IsTrueString(checkbox->properties.GetProperty("checked"));
}
