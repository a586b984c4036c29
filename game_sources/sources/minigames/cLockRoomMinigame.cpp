// The lock room: holding and applying items, the room's reactions to clicks, its devices and the win.
#include "sources/minigames/cLockRoomMinigame.h"

#include "graphics/mesh/cDeviceMeshInstance.h"
#include "scene/controls/cMouseCursor.h"
#include "scene/core/cGameObject.h"
#include "scene/models/cObjectModel.h"
#include "sources/framework/cGameCursorManager.h"
#include "sources/framework/cLocationForm.h"
#include "sources/minigames/MinigameUtils.h"
#include "sources/minigames/cMinigame.h"
#include "sources/panels/cGamePanel.h"

#include <cstring>
#include <memory>

namespace {

// Every comment of this room is a dialogue of this location's set, shown through
// ShowMinigameDialog.
constexpr const char* kCommentLocation = "location_6_1";

bool Contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

void SetCursorVisible(bool visible) {
    if (cMouseCursor::Exists())
        cMouseCursor::Instance()->SetVisible(visible);
}

// The z of the world translation; the picking code treats the smaller z as the nearer object.
float WorldZ(const cGameObject* object) {
    return object->transform.worldMatrix.m[3][2];
}

} // namespace

cLockRoomMinigame::cLockRoomMinigame(const std::string& name, cGameObject* parent) : cMinigame(name, parent) {
    // The item and reaction lists are gathered once, from the children's properties.
    node.FindChildrenByProperty(pickables, "pickable", "true");
    node.FindChildrenByProperty(clickables, "clickable", "true");
    codeMachine.Init(node.FindChild("code_machine"));
    // The code machine's comments go through Comment, so they follow the same dialogue rules.
    codeMachine.showComment = [this](const std::string& dialog) { Comment(dialog); };
    tilePuzzle.Init(node.FindChild("puzzle"));
    animation.Play("flower_hide");
    titleTextId = "minigames\\lock";
    // Replaces the title the base constructor built from the minigame's name.
    endAnimations = {"flower_eat"};
    endSound.AssignSound("mg_finish");
}

// A room destroyed while an item is held puts the item back and restores the cursor.
cLockRoomMinigame::~cLockRoomMinigame() {
    if (heldItem)
        EndHolding(false);
}

void cLockRoomMinigame::Show() {
    cMinigame::Show();
    // This clip plays from showing until the weight is picked up; PickUp stops it then.
    PlayOnBoth(this, "podsvetka");
}

void cLockRoomMinigame::SelectState(int32_t newState) {
    // A room that stops working gives the held item back.
    if (heldItem && newState != kWorking && newState != kAppear)
        EndHolding(false);
    cMinigame::SelectState(newState);
}

void cLockRoomMinigame::Comment(const std::string& dialog) {
    ShowMinigameDialog(kCommentLocation, dialog);
}

void cLockRoomMinigame::EndHolding(bool used) {
    // An unused item and its cursor object become active again; a used one stays inactive, so it
    // is gone from the room.
    if (!used) {
        if (heldItem)
            heldItem->properties.active = true;
        if (heldCursorObject)
            heldCursorObject->properties.active = true;
    }
    heldItem = nullptr;
    heldCursorObject = nullptr;
    SetCursorVisible(true);
    // The cursor manager's carried image goes and the inventory's placement comes back.
    if (gamePanel && gamePanel->cursorManager) {
        cGameCursorManager* cursor = gamePanel->cursorManager;
        cursor->SetAttachedImage(nullptr);
        cursor->attachedImageOffset = {30.0f, -40.0f, 0.0f};
        cursor->attachedImageScale = {0.8f, 0.8f, 0.8f};
    }
}

bool cLockRoomMinigame::PickUp() {
    cGameObject* item = nullptr;
    // The first pickable in list order that is visible (alpha above 0.0001), active and under the
    // mouse is taken.
    for (cGameObject* candidate : pickables) {
        if (candidate->transform.worldColour.a > 0.0001f && candidate->IsActive() && IsHitByPickRay(candidate)) {
            item = candidate;
            break;
        }
    }
    if (!item)
        return false;
    // A hit clickable nearer than the item blocks the pick, e.g. an item at z 5 behind a clickable
    // at z 3; the item itself is skipped.
    for (cGameObject* clickable : clickables)
        if (clickable != item && IsHitByPickRay(clickable) && WorldZ(clickable) < WorldZ(item))
            return false;
    heldItem = item;
    // An object named item + "_cursor" lends its mesh to the cursor when present; otherwise the
    // item's own mesh is used.
    heldCursorObject = node.FindChild(item->name + "_cursor");
    if (!heldCursorObject)
        heldCursorObject = item;
    // A copy of the held object's mesh follows the mouse, at the mouse itself and at full size.
    if (gamePanel && gamePanel->cursorManager) {
        cGameCursorManager* cursor = gamePanel->cursorManager;
        cObjectModel* model = heldCursorObject->GetModel();
        cDeviceMeshInstance* mesh = model ? model->GetDeviceMeshInstance() : nullptr;
        cursor->SetAttachedImage(mesh ? std::make_unique<cDeviceMeshInstance>(*mesh) : nullptr);
        cursor->attachedImageOffset = {0.0f, 0.0f, 0.0f};
        cursor->attachedImageScale = {1.0f, 1.0f, 1.0f};
    }
    // Both objects stay inactive while held, until EndHolding(false) brings them back.
    heldItem->properties.active = false;
    heldCursorObject->properties.active = false;
    SetCursorVisible(false);
    const std::string& n = item->name;
    if (Contains(n, "battery_part") || Contains(n, "gear") || Contains(n, "picture"))
        PlaySoundOnce("plastic_put");
    // Picking up the weight also stops the lighting clip started in Show.
    if (n == "weight") {
        PlaySoundOnce("plastic_put");
        if (IsPlayingOnEither(this, "podsvetka"))
            StopLoopingOnBoth(this, "podsvetka");
    }
    if (n == "lighter")
        PlaySoundOnce("mg_zajigalka");
    if (n == "hose")
        PlaySoundOnce("mg_tube");
    return true;
}

void cLockRoomMinigame::ClickObject() {
    cGameObject* clicked = nullptr;
    for (cGameObject* clickable : clickables)
        if (IsHitByPickRay(clickable) && (!clicked || WorldZ(clickable) < WorldZ(clicked)))
            clicked = clickable;
    // The nearest hit clickable wins, and nothing reacts without a left press in this frame.
    if (!clicked || !MouseWentDown(0))
        return;
    const std::string& n = clicked->name;
    // A reaction whose clip is still playing is skipped, so repeated clicks do not restart it.
    auto reacts = [&](const char* clip) { return !animation.IsPlaying(clip); };
    // Each branch tests a different name, so one click triggers at most one reaction.
    if (n == "lock" && !won && reacts("click_lock")) {
        animation.Play("click_lock");
        PlaySoundOnce("mg_lock");
    }
    // Some reactions wait for an item applied earlier, as recorded in usedItems by OnInput.
    if (n == "cat_dialog" && IsUsed("weight") && reacts("click_cat")) {
        animation.Play("click_cat");
        Comment("mini_cat");
        PlaySoundOnce("mg_cat");
    }
    if (n == "project_dialog" && reacts("click_projector") && gearsPlaced < 3) {
        animation.Play("click_projector");
        Comment("mini_projector");
        PlaySoundOnce("mg_proector");
    }
    if (n == "rug_dialog")
        Comment("mini_rug");
    // The code machine and the projector comment until all three gears are placed.
    if (n == "code_machine" && gearsPlaced != 3)
        Comment("mini_code");
    if (n == "seed_apply") {
        PlaySoundOnce("mg_pot");
        // Watered means the hose attached and the water shown. Example: a seed planted with no
        // hose gives mini_flowerwater; with both done, no comment shows.
        const bool watered = hoseAttached && waterShown;
        if (!watered && !seedPlanted)
            Comment("mini_flowerpot");
        if (watered && !seedPlanted)
            Comment("mini_flowerseed");
        if (seedPlanted && !watered)
            Comment("mini_flowerwater");
    }
    if (n == "picture_4_apply" && picturesPlaced != 4)
        Comment("mini_puzzle");
    if (n == "object_04" && reacts("click_gear") && IsUsed("coin")) {
        animation.Play("click_gear");
        Comment("mini_automat");
        PlaySoundOnce("mg_candy");
    }
    if (n == "lighter_apply" && reacts("click_fireplace") && IsUsed("lighter")) {
        animation.Play("click_fireplace");
        Comment("mini_woods");
        PlaySoundOnce("mg_fire");
    }
    if (n == "baloon_dialog" && IsUsed("lighter") && reacts("click_baloon")) {
        animation.Play("click_baloon");
        Comment("mini_baloon");
        PlaySoundOnce("mg_ballon");
    }
    if (n == "can_dialog" && IsUsed("lighter") && reacts("click_watering_can")) {
        animation.Play("click_watering_can");
        Comment("mini_wateringcan");
        PlaySoundOnce("mg_leika");
    }
    if (n == "weight_left") {
        Comment("mini_weight");
        PlaySoundOnce("mg_fish");
    }
    if (n == "fish") {
        Comment("mini_fish");
        PlaySoundOnce("mg_fish");
    }
    if (n == "puzzle_dialog" && tilePuzzle.solved && !hoseAttached)
        Comment("mini_tube");
}

bool cLockRoomMinigame::OnInput() {
    if (AcceptsInput()) {
        bool handled = false;
        if (heldItem && (MouseWentDown(0) || MouseWentDown(1))) {
            handled = true;
            const std::string itemName = heldItem->name;
            // Battery parts go to the code machine's SetBattery instead of a spot; any other item
            // needs its own spot under the mouse. Either mouse button applies.
            const bool ok = Contains(itemName, "battery_part") ? codeMachine.SetBattery() : ApplyItem(itemName);
            // Only successful applications are recorded, and these unlock the reactions in
            // ClickObject.
            if (ok)
                usedItems.insert(itemName);
            // A failed application puts the item back in the room.
            EndHolding(ok);
        } else if (!heldItem && MouseWentDown(0)) {
            // A press that picks nothing leaves heldItem null, so it falls through to the clicks
            // and devices below.
            PickUp();
        }
        // While an item is held, and in the frame it is picked up, nothing else reacts; in the frame it is
        // applied the devices do.
        if (!heldItem) {
            if (!handled)
                ClickObject();
            codeMachine.HandleInput(handled);
            tilePuzzle.HandleInput();
        }
    }
    FireEvent("on_input");
    return false;
}

bool cLockRoomMinigame::ApplyItem(const std::string& itemName) {
    // The spot is the child named item + "_apply"; on success the room plays the clip item +
    // "_anim".
    cGameObject* target = node.FindChild(itemName + "_apply");
    if (!IsHitByPickRay(target))
        return false;
    animation.Play(itemName + "_anim");
    // Only gear_1 to gear_3 count, up to three; the third starts "light".
    if (gearsPlaced < 3 && (itemName == "gear_1" || itemName == "gear_2" || itemName == "gear_3")) {
        ++gearsPlaced;
        PlaySoundOnce("plastic_put");
        if (gearsPlaced == 3)
            animation.Play("light");
    }
    if (itemName == "weight")
        PlaySoundOnce("mg_girja");
    if (itemName == "coin")
        PlaySoundOnce("mg_coin");
    if (itemName == "lighter")
        fireLit = true;
    if (itemName == "seed") {
        seedPlanted = true;
        PlaySoundOnce("mg_garden");
    }
    // Any of the four pictures counts, while the win in Update needs exactly three.
    if (itemName == "picture_1" || itemName == "picture_2" || itemName == "picture_3" || itemName == "picture_4") {
        ++picturesPlaced;
        PlaySoundOnce("plastic_put");
    }
    if (itemName == "hose") {
        hoseAttached = true;
        // Attaching the hose stops the second water if it has started.
        if (secondWaterStarted)
            StopLoopingOnBoth(this, "water2");
    }
    if (itemName == "lighter") {
        PlayOnBoth(this, "fire");
        animation.Play("show_fire");
        PlaySoundOnce("mg_startfire");
    }
    return true;
}

int cLockRoomMinigame::Update(float dt) {
    // A win gives back any item still held before anything else runs.
    if (result == "win" && heldItem)
        EndHolding(false);
    if (result != "win") {
        // The lighter's effects wait until its applying clip ends. The water steps then run in
        // order: water1 once the fire is lit, show_water once the tile puzzle is also solved, and
        // water2 until the hose is attached.
        const bool lighterDone = fireLit && !animation.IsPlaying("lighter_anim");
        if (!firstWaterStarted && lighterDone) {
            firstWaterStarted = true;
            PlayOnBoth(this, "water1_show");
            PlayOnBoth(this, "water1");
        }
        if (!waterShown && lighterDone && tilePuzzle.solved) {
            animation.Play("show_water");
            waterShown = true;
        }
        if (!secondWaterStarted && tilePuzzle.solved && waterShown && !hoseAttached) {
            secondWaterStarted = true;
            PlayOnBoth(this, "water2");
        }
        // won keeps Win from repeating while the end sequence plays and result is not yet read.
        if (!won && hoseAttached && seedPlanted && waterShown && picturesPlaced == 3) {
            Win();
            won = true;
        }
    }
    return cMinigame::Update(dt);
}
