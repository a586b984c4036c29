// The close-up controller: the background, the close button's press and release, and the outside click.
#include "sources/framework/cCloseUpPopup.h"

#include "framework/cInputManager.h"
#include "framework/cMemberDelegate.h"
#include "graphics/directx/cDirectXGraphics.h"
#include "scene/core/cSceneManager.h"
#include "sources/framework/LocationLinks.h"
#include "sources/framework/LocationLookups.h"
#include "sources/framework/cDialogManager.h"
#include "sources/framework/cGameLogic.h"
#include "sources/framework/cHelpManager.h"
#include "sources/framework/cLocationForm.h"

#include <algorithm>

namespace {

const cButtonStates& Mouse() {
    return cInputManager::Instance()->GetRecord(cInputManager::kMouse);
}

bool IsTrue(const cGameObject* object, const char* property) {
    return object->properties.GetProperty(property) == "true";
}

cGameObject* FindBackground(cLocationForm* form) {
    if (cGameObject* found = ResolveObjectPathFrom("background", form))
        return found;
    if (cGameObject* found = form->node.FindChildByProperty("background", "true"))
        return found;
    for (cGameObject* child : form->node.children)
        if (child->node.FindChildByProperty("background", "true"))
            return child;
    return nullptr;
}

// The pick ray for the mouse kept 2 units inside the screen, for the outside test only: a click on the screen's
// very edge still counts as outside. The game's camera is orthographic, so the ray moves with the point.
class cClampedPick {
public:
    cClampedPick() : scene_(cSceneManager::Instance()), ray_(scene_->pickRay) {
        const float width = 1024.0f, height = 768.0f;
        const float x = std::clamp(scene_->cursorPosition[0], 2.0f, width - 2.0f);
        const float y = std::clamp(scene_->cursorPosition[1], 2.0f, height - 2.0f);
        scene_->pickRay.origin.x += x - scene_->cursorPosition[0];
        scene_->pickRay.origin.y += y - scene_->cursorPosition[1];
    }
    ~cClampedPick() { scene_->pickRay = ray_; }

private:
    cSceneManager* scene_;
    cRay ray_;
};

} // namespace

cCloseUpPopup::cCloseUpPopup(cLocationForm* form) : form(form) {
    if (cGameObject* frame = form->node.FindChild("frame"))
        closeButton = frame->node.FindDescendant("close");
    if (closeButton)
        closeButton->SetEventHandler("on_click", MakeDelegate(this, &cCloseUpPopup::OnCloseClicked));
    background = FindBackground(form);
    if (!background)
        return;
    const std::string just = background->properties.GetProperty("just_close");
    justClose = just == "1" || just == "true";
}

void cCloseUpPopup::OnCloseClicked(cGameObject*) {
    closeClicked = true;
}

bool cCloseUpPopup::IsOutsideClick() const {
    if (!background || !form->logic->clickThisFrame)
        return false;
    cClampedPick clamp;
    if (IsTrue(background, "click_enable"))
        return form->logic->hoveredName.empty();
    float distance = 0.0f;
    return !background->transform.localBox.IntersectRay(background->GetLocalPickRay(), distance);
}

bool cCloseUpPopup::MayClose() {
    const bool dialogueAllows = !dialogManager || !dialogManager->IsBusy() || dialogManager->dialogLength == 1;
    return dialogueAllows && !IsGamePanelWindowOpen();
}

bool cCloseUpPopup::Update() {
    bool result = false;
    if (primed && form != currentLocationForm && !(helpManager && helpManager->tipShown)) {
        const cGameLogic& logic = *form->logic;
        const bool closeHit = closeButton && closeButton->HitTestPickRay();
        if (logic.clickThisFrame && closeHit && (logic.hoveredName.empty() || logic.hoveredName == "background"))
            pressArmed = true;
        const bool byButton = closeHit && closeClicked && pressArmed;
        if (byButton || IsOutsideClick()) {
            if (MayClose()) {
                result = true;
                if (!IsMouseOverGamePanel() && form->state == cGameForm::kWorking)
                    form->Hide();
            }
        }
    }
    primed = true;
    closeClicked = false;
    return result;
}

bool cCloseUpPopup::OnInput() {
    const cButtonStates& mouse = Mouse();
    if (mouse.WentDown(0)) {
        if (justClose && form != currentLocationForm && !IsMouseOverGamePanel()) {
            form->Hide();
            return true;
        }
        return false;
    }
    // The release frame keeps the armed press: the close button's click comes after the input walk, and the
    // update of that frame must still see both.
    if (!mouse.IsDown(0) && !mouse.WentUp(0))
        pressArmed = false;
    return false;
}
