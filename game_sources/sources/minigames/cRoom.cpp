// The doll-house room: its state from the profile, the looks' change, the items and the scene's clip sequence.
#include "sources/minigames/cRoom.h"

#include "scene/core/GameObjectUtils.h"
#include "sources/framework/LocationLinks.h"
#include "sources/framework/LocationLookups.h"
#include "sources/framework/cLocationForm.h"
#include "sources/minigames/MinigameUtils.h"
#include "sources/minigames/PuzzleObjectUtils.h"
#include "sources/panels/cGamePanel.h"
#include "sources/panels/cInventoryPanel.h"

namespace {

// Stands in for the variable when there is no profile.
std::string& Scratch() {
    // One scratch string is shared by every room. It is cleared on each return, so anything
    // written to it without a profile lasts only until the next call.
    static std::string scratch;
    return scratch;
}

bool IsClosedState(const std::string& value) {
    return value == "chain" || value == "dark_good" || value == "dark_evil";
}

// The sequence runs start → begin → play → loop → empty. "start" itself is never played: Update
// plays only the step after it, and after "loop" ends the sequence stops.
std::string NextStep(const std::string& step) {
    if (step == "start")
        return "begin";
    if (step == "begin")
        return "play";
    if (step == "play")
        return "loop";
    return std::string();
}

} // namespace

cRoom::cRoom(const std::string& name, cGameObject* parent) : cGameGeometry(name, parent) {
    StateVariable();
    // With this binding, setting the scene property "animation" writes straight into the member.
    properties.map.BindStringMember("animation", &animation);
}

cRoom::~cRoom() = default;

const char* cRoom::GetTypeName() {
    return "room";
}

// The reference points into the profile when the variable exists, so a write through it changes
// the saved state.
std::string& cRoom::StateVariable() {
    std::string* variable = PuzzleVariable("global." + name);
    if (variable)
        return *variable;
    Scratch().clear();
    return Scratch();
}

void cRoom::OnLoaded() {
    // A missing property yields an empty string. Update skips empty items before looking in the
    // inventory.
    items.push_back(properties.GetProperty("item1"));
    items.push_back(properties.GetProperty("item2"));
    // An empty state makes the first Update adopt the variable through SetState.
    state.clear();
}

bool cRoom::IsRoomClosed(int32_t number) {
    return IsClosedState(ReadPuzzleVariable("global.room" + std::to_string(number)));
}

// `value` is the profile variable on the first Update, so "chain" is stored back into it.
// currentChild is null when no child has that name.
void cRoom::SetState(std::string& value) {
    if (value.empty())
        value = "chain";
    state = value;
    currentChild = node.FindChild(value);
    for (cGameObject* child : node.children)
        child->properties.active = child->name == value;
}

// Every path returns false, so the click is never consumed by the room.
bool cRoom::OnInput() {
    if (!MouseWentDown(0) || !HitTestPickRay())
        return false;
    const std::string held = HeldInventoryItem();
    if (held.empty()) {
        cGameObject* parent = GetParent();
        const bool animating = parent && (IsAnimationPlaying(parent, "play") || IsAnimationPlaying(parent, "begin") ||
                                          IsAnimationPlaying(parent, "loop"));
        // While a scene clip plays, or the room is still "chain", an empty-handed click does
        // nothing. All five room variables must then hold a closed state.
        if (animating || state == "chain")
            return false;
        for (int32_t number = 1; number <= 5; ++number)
            if (!IsRoomClosed(number))
                return false;
        animation = "start";
        return false;
    }
    cInventoryPanel* strip = gamePanel ? gamePanel->inventoryPanel.get() : nullptr;
    // At most the first two items are checked. A matching held item starts the scene and, when the
    // inventory strip exists, is removed from it.
    for (size_t i = 0; i < items.size() && i < 2; ++i) {
        if (held == items[i]) {
            animation = "start";
            if (strip) {
                LogInventoryChange(items[i], 1, "taken", "the doll house");
                strip->DropItem(items[i], 1);
            }
        }
    }
    return false;
}

// The base class updates first. The state sync and clip steps below then act on the result.
int cRoom::Update(float dt) {
    const int result = cGameGeometry::Update(dt);
    std::string& variable = StateVariable();
    // Item 1 wins over item 2: carrying both gives "evil". The new value goes into the profile
    // variable and is picked up by the comparison below in the same frame.
    if (state.empty()) {
        SetState(variable);
    } else if (items.size() > 0 && !items[0].empty() && HasInventoryItem(items[0], 1)) {
        variable = "evil";
    } else if (items.size() > 1 && !items[1].empty() && HasInventoryItem(items[1], 1)) {
        variable = "good";
    }
    // From here, the old look keeps playing "hide" while the new look is made active at once.
    if (state != variable) {
        // A look still playing its "hide" goes at once: two looks leaving together would leave one behind.
        if (leavingChild)
            leavingChild->properties.active = false;
        leavingChild = node.FindChild(state);
        if (leavingChild) {
            leavingChild->modelAnimation.Play("hide");
            leavingChild->animation.Play("hide");
        }
        state = variable;
        currentChild = node.FindChild(state);
        if (currentChild)
            currentChild->properties.active = true;
    }
    // The leaving look is turned off only once "hide" has stopped on both of its animation
    // systems.
    if (leavingChild && !IsPlayingOnEither(leavingChild, "hide")) {
        leavingChild->properties.active = false;
        leavingChild = nullptr;
    }
    // The sequence moves on only when the current step is not playing on either system, so each
    // step starts after the one before it ends.
    if (currentChild && !animation.empty() && !IsPlayingOnEither(currentChild, animation)) {
        animation = NextStep(animation);
        if (!animation.empty()) {
            currentChild->modelAnimation.Play(animation);
            currentChild->animation.Play(animation);
        }
    }
    return result;
}
