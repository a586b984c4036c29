// The hint button, its charge and the hint signs.
#include "sources/panels/cHintPanel.h"

#include "framework/cLog.h"
#include "framework/cMemberDelegate.h"
#include "platform/Random.h"
#include "scene/core/GameObjectUtils.h"
#include "scene/core/cGameObject.h"
#include "scene/core/cSceneManager.h"
#include "scene/data/cSceneResource.h"
#include "scene/forms/cGameForm.h"
#include "scene/profiles/cProfileManager.h"
#include "sound/cSoundPlayer.h"
#include "sources/framework/GameObjects.h"
#include "sources/framework/LocationLookups.h"
#include "sources/framework/cDialogManager.h"
#include "sources/framework/cGameLogic.h"
#include "sources/framework/cGameProfile.h"
#include "sources/framework/cHelpManager.h"
#include "sources/framework/cLocationForm.h"
#include "sources/framework/cLocationObject.h"
#include "sources/framework/cSublocationList.h"
#include "sources/minigames/cMinigame.h"
#include "sources/panels/cDiary.h"
#include "sources/panels/cGamePanel.h"
#include "sources/panels/cInventoryPanel.h"
#include "sources/panels/cInventorySlot.h"
#include "sources/panels/cIspyPanel.h"
#include "sources/scenario/cHintSolver.h"

namespace {

bool Plays(const cGameObject* object, const char* clip) {
    return object && (object->animation.IsPlaying(clip) || object->modelAnimation.IsPlaying(clip));
}

void PlayHandle(cResourceHandle& sound) {
    if (sound && cSoundPlayer::Exists())
        cSoundPlayer::Instance()->PlaySound(sound, false, 0.0f);
}

bool IspyListsOpen(const cGamePanel* owner) {
    return owner && owner->ispyPanel && owner->ispyPanel->HasOpenScene();
}

} // namespace

cHintPanel::cHintPanel(cGamePanel* owner) : owner(owner) {
    cGameObject* root = owner;
    auto find = [&](const char* path) {
        cGameObject* object = root ? root->node.FindByPath(path) : nullptr;
        // The scenario bench and the fuzz harnesses build the panel on scenes without its hint part: the hints
        // are then off, and the game goes on.
        if (!object)
            KLOG(kLogError, "Hint panel object '%s' not found\n", path);
        return object;
    };
    arrow = find("hint_arrow");
    rechargeDisplay = find("panel_hint");
    doll = find("panel_hint/doll");
    dollHintAnimation = doll ? doll->node.FindChild("hint_animation") : nullptr;
    buttonParent = find("panel_hint/button_parent");
    hintButton = buttonParent ? buttonParent->node.FindChild("hint") : nullptr;
    if (doll)
        for (cGameObject* child : doll->node.children)
            child->properties.active = false;
    if (owner) {
        owner->modelAnimation.Play("hint");
        owner->modelAnimation.Stop("hint");
        owner->animation.Play("hint");
        owner->animation.Stop("hint");
    }
    if (hintButton)
        hintButton->SetEventHandler("on_click", MakeDelegate(this, &cHintPanel::OnHintClick));
    for (int i = 1; root; ++i) {
        cGameObject* exit = root->node.FindChild("hint_exit" + std::to_string(i));
        if (!exit)
            break;
        exit->properties.active = false;
        exitObjects.push_back(exit);
    }
    cResourceHandle effectScene;
    effectScene.AssignScene("ispy_hint_effect");
    if (effectScene && root) {
        hintEffect = new cGameObject("ispy_hint_effect", root);
        LoadFromSceneRoot(hintEffect, effectScene);
        hintEffect->properties.active = false;
        // A sign, not a control: the panel's mouse test passes over it, so the item it glows over takes the click.
        hintEffect->properties.SetEnabled(false);
    }
    effectScene.Release();
    hintSound.AssignSound("hint");
    fullSound.AssignSound("hint_full");
    SetRechargeParameter();
    if (rechargeDisplay) {
        rechargeDisplay->animation.Play("hint_progress");
        rechargeDisplay->animation.Seek("hint_progress", rechargeDisplay->animation.GetClipLength("hint_progress"));
        rechargeDisplay->animation.Stop("hint_progress");
        rechargeDisplay->modelAnimation.Play("hint_progress");
        rechargeDisplay->modelAnimation.SetTime("hint_progress",
                                                rechargeDisplay->modelAnimation.GetLength("hint_progress"));
        rechargeDisplay->modelAnimation.Stop("hint_progress");
    }
    // A game stored while the button refilled comes back refilling. Where the refill stood is not stored (its clip
    // runs on the display's mesh, or on the doll), and the held charge alone would fill the button at once: the
    // refill starts over, as right after a use.
    if (const float charge = Charge(); charge > 0.0f && charge < 0.6f)
        SetCharge(0.0f);
}

cHintPanel::~cHintPanel() {
    hintSound.Release();
    fullSound.Release();
}

float cHintPanel::Charge() const {
    return currentGameProfile ? currentGameProfile->hintProgress : spareCharge;
}

void cHintPanel::SetCharge(float charge) {
    if (currentGameProfile)
        currentGameProfile->hintProgress = charge;
    else
        spareCharge = charge;
}

std::string cHintPanel::GetDollAnimation() const {
    if (doll)
        for (cGameObject* child : doll->node.children)
            if (child->properties.active)
                return child->name;
    return {};
}

void cHintPanel::PlayDollAnimation(const std::string& childName) {
    if (!doll)
        return;
    for (cGameObject* child : doll->node.children) {
        child->animation.StopAll();
        child->modelAnimation.StopAll();
        child->properties.active = false;
    }
    if (cGameObject* child = doll->node.FindChild(childName))
        child->properties.active = true;
    doll->Update(0.0f);
}

void cHintPanel::ShowHintButton(bool show) {
    if (!hintButton)
        return;
    const char* clip = show ? "show_hint_button" : "hide_hint_button";
    if (hintButton->animation.GetCurrentAnimationName() != clip)
        hintButton->animation.Play(clip);
}

void cHintPanel::SetRechargeParameter() {
    if (!rechargeDisplay)
        return;
    const bool hard = currentGameProfile && currentGameProfile->noHelp;
    rechargeDisplay->modelAnimation.SetParameter("hint_progress", hard ? 120.0f : 60.0f);
    if (cProfileManager::Exists() && cProfileManager::Instance()->cheatMode)
        rechargeDisplay->modelAnimation.SetParameter("hint_progress", 1.0f);
}

void cHintPanel::Update(float dt) {
    // A panel scene without the hint part (the scenario bench, the fuzz harnesses) has no hints to run.
    if (!hintButton && !doll && !rechargeDisplay)
        return;
    std::erase_if(spawnedEffects.effects, [](cGameObject* effect) {
        if (PlaysAnything(effect))
            return false;
        effect->DeleteLater();
        return true;
    });
    // 1. The button and its caption.
    cGameObject* caption = hintButton ? hintButton->node.FindChild("text") : nullptr;
    bool show = false;
    const cDiary* diary = cDiary::instance;
    const bool diaryOpen =
        diary && (diary->GetState() == cGameForm::kWorking || diary->GetState() == cGameForm::kAppear);
    if (!diaryOpen) {
        if (caption)
            caption->properties.SetProperty("text_id", "hint");
        // In the doll house too: a stuck player is not left without the hint where a figure waits for its room.
        if (currentLocationForm)
            show = true;
    }
    if (cMinigame::GetCurrent() || (show && PuzzleToSkip())) {
        show = true;
        // The skip reads while it charges (the button drawn disabled): a blank button over a minigame is a box the
        // player cannot tell from the minigame's own.
        if (caption) {
            caption->properties.SetProperty("text_id", "skip");
            caption->transform.SetLocalColour({1.0f, 1.0f, 1.0f, 1.0f});
        }
    }
    ShowHintButton(show);
    // 2.
    if (hintButton && !hintButton->properties.active && rechargeDisplay)
        rechargeDisplay->modelAnimation.SetPosition("hint_progress", 1.0f);
    // 3. The charge.
    float charge = Charge();
    if (charge >= 1.0f) {
        if (doll && doll->properties.active && !PlaysAnything(doll)) {
            PlayBoth(doll, "hint");
            PlayBoth(doll, "hint_use");
            PlayDollAnimation("hint_anim");
        }
    } else {
        std::string* animateDoll =
            currentGameProfile ? &currentGameProfile->GetVariable("gpanel.animateDoll") : nullptr;
        if (charge == 0.0f) {
            if (hintButton)
                hintButton->properties.SetEnabled(false);
            const bool animate = IspyListsOpen(owner);
            if (animateDoll)
                *animateDoll = animate ? "true" : "false";
            if (animate) {
                PlayDollAnimation("hint_anim");
                PlayBoth(doll, "hint");
                PlayBoth(doll, "hint_use");
            }
            SetRechargeParameter();
            if (rechargeDisplay)
                rechargeDisplay->modelAnimation.Play("hint_progress");
            if (caption && !cMinigame::GetCurrent())
                caption->transform.SetLocalColour({1.0f, 1.0f, 1.0f, 0.0f});
        }
        if (animateDoll && *animateDoll == "true" && doll && doll->properties.active) {
            charge = 0.5f;
            if (GetDollAnimation() == "hint_anim" && !Plays(doll, "hint_use") &&
                !(rechargeDisplay && rechargeDisplay->modelAnimation.IsPlaying("hint_progress"))) {
                PlayDollAnimation("hint_animation");
                PlayBoth(doll, "glow");
                PlayBoth(rechargeDisplay, "hint_show_text");
            }
            if (GetDollAnimation() == "hint_animation" && !Plays(doll, "glow"))
                charge = 1.0f;
        } else {
            if (rechargeDisplay && rechargeDisplay->modelAnimation.IsPlaying("hint_progress")) {
                charge = 0.5f;
            } else {
                if (charge < 0.6f) {
                    PlayBoth(rechargeDisplay, "hint_show_text");
                    charge = 0.75f;
                }
                if (!(rechargeDisplay && rechargeDisplay->animation.IsPlaying("hint_show_text")))
                    charge = 1.0f;
            }
        }
        if (charge >= 1.0f) {
            PlayHandle(fullSound);
            if (dollHintAnimation)
                dollHintAnimation->properties.active = true;
            // The caption hidden when the charge was used reads again once it is full.
            if (caption)
                caption->transform.SetLocalColour({1.0f, 1.0f, 1.0f, 1.0f});
        }
        SetCharge(charge);
    }
    // 4.
    if (hintButton && hintButton->IsEnabled() != (charge >= 1.0f))
        hintButton->properties.SetEnabled(charge >= 1.0f);
    // 5. The doll idles, unless it is refilling the charge: a list found whole during its refill would turn it
    // to idling, and the refill, which waits for the doll's own animation, would never end.
    idleTimer += dt;
    const bool dollRefills = charge < 1.0f && doll && doll->properties.active && currentGameProfile &&
                             currentGameProfile->GetVariable("gpanel.animateDoll") == "true";
    if (!IspyListsOpen(owner) && !dollRefills && doll && !PlaysAnything(doll)) {
        if (idleTimer > kIdleDelay) {
            PlayDollAnimation("idle_anim");
            PlayBoth(doll, plat::Rand() % 2 ? "idle2" : "idle1");
            idleTimer = 0.0f;
        } else {
            PlayDollAnimation("breathe_animation");
            if (breatheTimer > kBreatheDelay) {
                PlayBoth(doll, "breathe");
                breatheTimer = 0.0f;
            }
            breatheTimer += dt;
        }
    }
    // 6. The delayed hint effect.
    if (effectPending && effectDelay < 0.0f) {
        if (hintEffect) {
            hintEffect->properties.active = true;
            PlayBoth(hintEffect, "hint");
        }
        effectPending = false;
        effectDelay = 0.0f;
    } else if (!effectPending && hintEffect && hintEffect->properties.active && !PlaysAnything(hintEffect)) {
        // Shown once over the hinted item: it goes when its clip has played, not staying over a found item.
        hintEffect->properties.active = false;
    }
    effectDelay -= dt;
    // 7. The arrow over the hinted item's slot, once the strip stands still.
    cInventoryPanel* strip = owner ? owner->inventoryPanel.get() : nullptr;
    if (displayMode == kItemArrow && owner) {
        owner->ShowPanel(true);
        const bool showing = owner->animation.IsPlaying("show_panel");
        if (!showing && !(strip && strip->scrolling)) {
            SpawnHintEffect(shownAction.target, "gamehint_effect_all");
            if (strip) {
                strip->scrollLocked = true;
                if (cInventorySlot* slot = strip->FindSlot(shownAction.item); slot && arrow) {
                    cMatrix place;
                    place.InitTranslation(slot->transform.worldMatrix.GetTranslation());
                    arrow->transform.SetWorldMatrix(place);
                    arrow->animation.ApplyPose(false);
                    PlayBoth(arrow, "arrow");
                    arrow->properties.active = true;
                }
            }
            // Once, slot or not: else an effect would spawn every frame.
            displayMode = kNoDisplay;
        }
    }
    // 8. The arrow holds the strip where it points: still, and slid in. The strip's own slide-out, two seconds after
    // the pointer leaves it, would leave the arrow pointing at the empty edge of the screen.
    if (strip && !Plays(arrow, "arrow"))
        strip->scrollLocked = false;
    if (owner && displayMode == kNoDisplay && arrow && arrow->properties.active && Plays(arrow, "arrow"))
        owner->ShowPanel(true);
}

void cHintPanel::OnHintClick(cGameObject*) {
    // The button skips a running minigame as solving it would: "win", the end effect, the end sequence.
    if (cMinigame* minigame = cMinigame::GetCurrent()) {
        minigame->result = "win";
        if (owner)
            owner->PlayEndEffect();
        minigame->PlayEndSequence();
        return;
    }
    // A stuck player is not left before a puzzle the hint cannot point into: it is solved for them, as a minigame's
    // skip wins it.
    if (cLocationObject* puzzle = PuzzleToSkip()) {
        puzzle->Skip();
        PlayHandle(hintSound);
        return;
    }
    if (currentGameProfile && !currentGameProfile->ispyScenes.empty()) {
        if (owner && owner->ispyPanel && owner->ispyPanel->FindHintTarget()) {
            SetCharge(0.0f);
            PlayHandle(hintSound);
        }
        return;
    }
    if (helpManager && helpManager->tipShown)
        return;
    cLocationForm* location = FindInnermostLocation();
    if (!location)
        return;
    cHintSolver solver(location);
    std::vector<cHintAction> actions;
    if (solver.FindNextHint(actions)) {
        for (const cHintAction& action : actions) {
            if (action.kind == 10)
                continue;
            ShowHintAction(action);
            if (action.kind == 9)
                SetCharge(0.0f);
        }
        return;
    }
    const bool bonus = currentGameProfile && currentGameProfile->GetVariable("global.ce_mode") == "true";
    if (dialogManager)
        dialogManager->ShowDialog("hint", bonus ? "exitkpce" : "exitkp");
}

void cHintPanel::ShowHintAction(const cHintAction& action) {
    shownAction = action;
    if (!action.item.empty()) {
        displayMode = kItemArrow;
        if (owner) {
            owner->ShowPanel(true);
            if (owner->inventoryPanel) {
                owner->inventoryPanel->revealRequest = action.item;
                owner->inventoryPanel->RevealStep();
            }
        }
    } else {
        const std::string effect = action.kind == 5 && !action.direction.empty() ? "gamehint_effect_" + action.direction
                                                                                 : std::string("gamehint_effect_all");
        SpawnHintEffect(action.target, effect);
    }
    PlayHandle(hintSound);
}

cLocationObject* cHintPanel::PuzzleToSkip() {
    if (currentGameProfile && !currentGameProfile->ispyScenes.empty())
        return nullptr;
    cLocationForm* location = FindInnermostLocation();
    if (!location || !location->logic)
        return nullptr;
    for (cLocationObject* object : location->logic->locationObjects)
        if (IsVisibleInTree(object) && object->CanSkip())
            return object;
    return nullptr;
}

void cHintPanel::SpawnHintEffect(const std::string& target, const std::string& effectName) {
    cLocationForm* location = FindInnermostLocation();
    cGameObject* object = location ? ResolveObjectPathFrom(target, location) : nullptr;
    if (!object)
        return;
    cResourceHandle scene;
    scene.AssignScene(effectName);
    const cSceneNode* root = scene ? scene.GetAs<cSceneResource>()->GetRoot() : nullptr;
    if (root) {
        if (cGameObject* effect = cSceneManager::Instance()->CreateFromNode(root, location)) {
            effect->name = "hint";
            cVector3 at = object->transform.worldMatrix.GetTranslation();
            at.z -= 1.0f;
            cMatrix place;
            place.InitTranslation(at);
            effect->transform.SetWorldMatrix(place);
            PlayBoth(effect, "hint");
            spawnedEffects.effects.push_back(effect);
        }
    }
    scene.Release();
}

void cHintPanel::ShowHintAt(int32_t mode, const cVector3& position) {
    for (cGameObject* exit : exitObjects)
        exit->properties.active = false;
    displayMode = mode;
    if (hintEffect) {
        cMatrix place;
        place.InitScaleTranslation({position.x, position.y, -800.0f}, {1.0f, 1.0f, 0.1f});
        hintEffect->transform.SetWorldMatrix(place);
        hintEffect->SetSortRecursive(0);
    }
    PlayHandle(hintSound);
    effectDelay = doll && doll->properties.active ? 1.0f : 0.0f;
    effectPending = true;
}

void cHintPanel::ClearHint() {
    for (cGameObject* exit : exitObjects)
        exit->properties.active = false;
    if (arrow)
        arrow->properties.active = false;
    if (hintEffect)
        hintEffect->properties.active = false;
    if (owner && owner->inventoryPanel)
        owner->inventoryPanel->scrollLocked = false;
    effectPending = false;
}

void cHintPanel::ResetHint() {
    SetCharge(1.0f);
    PlayBoth(rechargeDisplay, "reset_hint");
    if (hintButton)
        hintButton->properties.SetEnabled(buttonEnableValue);
}

void cHintPanel::HideArrowForItem(const std::string& itemName) {
    if (!arrow || arrow->animation.GetCurrentAnimationName() == "hide_arrow")
        return;
    if (!shownAction.item.empty() && shownAction.item == itemName)
        PlayBoth(arrow, "hide_arrow");
}
