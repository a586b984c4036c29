// The "focus_group" object type.
#include "scene/controls/cGameFocusGroup.h"

#include "framework/cInputManager.h"
#include "scene/core/GameObjectUtils.h"

#include <algorithm>
#include <cmath>

namespace {

// Seconds before mouse movement can make another step; key presses ignore it and restart it.
constexpr float kStepPause = 0.5f;

cVector3 Centre(const cBoundingBox& box) {
    return (box.min + box.max) * 0.5f;
}

} // namespace

cGameFocusGroup::cGameFocusGroup(const std::string& name, cGameObject* parent)
    : cGameObject(name, parent), onSetFocus(GetEventSlot("on_set_focus")) {
    cPropertyMap& map = properties.map;
    map.AddCallback("focus", this, &cGameFocusGroup::SetFocusName);
    map.AddBool("loop", &loop);
    map.AddBool("free_control", &freeControl);
    map.BindFloatProperty("max_dist", &maxDist);
    map.BindBoolCallbacks("vertical", this, nullptr, &cGameFocusGroup::SetVertical);
}

const char* cGameFocusGroup::GetTypeName() {
    return "focus_group";
}

cGameObject* cGameFocusGroup::GetFocused() {
    // A pointer that is no longer among the children is dropped before it is used.
    if (focused && std::find(node.children.begin(), node.children.end(), focused) == node.children.end())
        focused = nullptr;
    return focused;
}

bool cGameFocusGroup::IsFocusable(cGameObject* child) const {
    if (!child)
        return false;
    std::string notFocused;
    child->properties.map.GetText("not_focused", notFocused);
    // Excludes children whose "not_focused" text is "true", and inactive or disabled ones.
    return notFocused != "true" && child->properties.active && child->properties.enabled;
}

bool cGameFocusGroup::SetFocus(cGameObject* child) {
    cGameObject* current = GetFocused();
    if (!IsFocusable(child)) {
        if (child && child == current) {
            // Clearing the focused child plays its "normal" animation; a null child clears without
            // any animation.
            PlayAnimation(child, "normal");
            focused = nullptr;
        } else if (!child) {
            focused = nullptr;
        }
        return false;
    }
    if (current)
        PlayAnimation(current, "normal");
    focused = child;
    // A disabled group keeps the focus but shows no "focused" animation; OnEnabledChanged plays it
    // when the group is enabled again.
    if (properties.enabled)
        PlayAnimation(child, "focused");
    if (*onSetFocus)
        (*onSetFocus)->Invoke(child);
    return true;
}

void cGameFocusGroup::FocusNext() {
    const std::vector<cGameObject*>& children = node.children;
    cGameObject* current = GetFocused();
    auto at = std::find(children.begin(), children.end(), current);
    // With no focus, the first pass is skipped and the scan starts at index 0; with the last child
    // focused and loop off, the focus stays put.
    size_t i = current ? size_t(at - children.begin()) + 1 : children.size();
    for (; i < children.size(); ++i)
        if (SetFocus(children[i]))
            return;
    if (!loop && GetFocused())
        return;
    for (i = 0; i < children.size(); ++i)
        if (SetFocus(children[i]))
            return;
}

void cGameFocusGroup::FocusPrevious() {
    const std::vector<cGameObject*>& children = node.children;
    cGameObject* current = GetFocused();
    auto at = std::find(children.begin(), children.end(), current);
    // With no focus, the scan wraps at once from the end, so the last focusable child is taken.
    size_t i = current ? size_t(at - children.begin()) : 0;
    while (i > 0)
        if (SetFocus(children[--i]))
            return;
    if (!loop && GetFocused())
        return;
    for (i = children.size(); i > 0;)
        if (SetFocus(children[--i]))
            return;
}

bool cGameFocusGroup::FocusDirection(int direction) {
    cGameObject* current = GetFocused();
    if (!current) {
        // With nothing focused, any direction starts an in-order scan from the first child and
        // reports true even if no child takes the focus.
        FocusNext();
        return true;
    }
    if (current->transform.boundsDirty)
        current->transform.UpdateWorldBounds();
    const cVector3 from = Centre(current->transform.worldBox);
    cGameObject* best = nullptr;
    float bestLength = maxDist;
    for (cGameObject* candidate : node.children) {
        if (candidate == current || !IsFocusable(candidate))
            continue;
        if (candidate->transform.boundsDirty)
            candidate->transform.UpdateWorldBounds();
        // The offset points from the candidate to the current child, so a positive x means the
        // candidate lies at smaller x.
        cVector3 offset = from - Centre(candidate->transform.worldBox);
        offset.z = 0.0f;
        const float dx = offset.x, dy = offset.y;
        int way;
        // Doubling the cross axis favours children straight along the way: offset (30, 10) is way
        // 0 and scores the length of (30, 20), about 36, while (10, 40) is way 2 and scores (20,
        // 40), about 45; equal |dx| and |dy| count as vertical.
        if (std::fabs(dy) < std::fabs(dx)) {
            way = dx > 0.0f ? 0 : 3;
            offset.y *= 2.0f;
        } else {
            way = dy > 0.0f ? 2 : 1;
            offset.x *= 2.0f;
        }
        if (way != direction)
            continue;
        const float length = offset.Length();
        // Starting from maxDist, only children nearer than it count; on equal lengths the earlier
        // child wins.
        if (length < bestLength) {
            bestLength = length;
            best = candidate;
        }
    }
    return best && SetFocus(best);
}

bool cGameFocusGroup::KeyWentDown(uint32_t key) {
    // Bits 8 to 11 pick the record: kKeyUp (200) reads entry 200 of record 0, kKeyEnter (0x100)
    // entry 0 of record 1, and kNoKey gives record 15, which is never down.
    const int slot = int((key >> 8) & 0xF);
    if (slot == 15 || slot >= cInputManager::kSlotCount)
        return false;
    return cInputManager::Instance()->GetRecord(slot).WentDown(int(key & 0xFF));
}

bool cGameFocusGroup::MouseMatches(uint32_t key, float dx, float dy) {
    switch (key) {
    case kKeyLeft:
        return dx < 0.0f;
    case kKeyRight:
        return dx > 0.0f;
    case kKeyUp:
        return dy < 0.0f;
    case kKeyDown:
        return dy > 0.0f;
    default:
        return false;
    }
}

bool cGameFocusGroup::OnInput() {
    const float* movement = cInputManager::Instance()->GetAxes(cInputManager::kMouse);
    const float dx = movement[0], dy = movement[1];
    // Key presses always act; mouse movement acts only after the step pause has run out.
    const bool timerOut = repeatTimer < 0.0f;
    if (freeControl) {
        const bool vertical = std::fabs(dy) > std::fabs(dx);
        const bool horizontal = std::fabs(dx) > std::fabs(dy);
        // Up tries larger y and falls back to smaller x; down tries smaller y with the same
        // fallback.
        if (KeyWentDown(kKeyUp) || (timerOut && vertical && dy < 0.0f)) {
            repeatTimer = kStepPause;
            if (!FocusDirection(1))
                FocusDirection(0);
        } else if (KeyWentDown(kKeyDown) || (timerOut && vertical && dy > 0.0f)) {
            repeatTimer = kStepPause;
            if (!FocusDirection(2))
                FocusDirection(0);
        } else if (KeyWentDown(kKeyLeft) || (timerOut && horizontal && dx < 0.0f)) {
            repeatTimer = kStepPause;
            FocusDirection(0);
        } else if (KeyWentDown(kKeyRight) || (timerOut && horizontal && dx > 0.0f)) {
            repeatTimer = kStepPause;
            FocusDirection(3);
        }
    } else {
        const bool mouseStep = mouseSteps && timerOut;
        const bool previous = KeyWentDown(previousKey) || (mouseStep && MouseMatches(previousKey, dx, dy));
        const bool next = KeyWentDown(nextKey) || (mouseStep && MouseMatches(nextKey, dx, dy));
        // Previous is tested first, so when both fire only the previous step is taken.
        if (previous) {
            repeatTimer = kStepPause;
            FocusPrevious();
        } else if (next) {
            repeatTimer = kStepPause;
            FocusNext();
        }
    }
    cGameObject* current = GetFocused();
    if (KeyWentDown(activationKey) && activationAllowed && current && current->properties.enabled) {
        // Makes Update play "focused" again after the "pushed" animation ends.
        refocusPending = true;
        PlayAnimation(current, "pushed");
        current->FireEvent("on_click");
        // The handler may have disabled the child, or deleted it.
        current = GetFocused();
        if (current && !current->properties.enabled)
            SetFocus(nullptr);
    }
    return false;
}

void cGameFocusGroup::OnLoaded() {
    PlayAnimation(this, "normal");
    // An empty "focus" name clears any focus.
    SetFocus(focusName.empty() ? nullptr : node.FindChild(focusName));
}

int cGameFocusGroup::Update(float dt) {
    const int result = cGameObject::Update(dt);
    repeatTimer -= dt;
    cGameObject* current = GetFocused();
    // Waits until both the object's and its model's animations have stopped.
    if (current && refocusPending && !current->animation.IsAnyPlaying() && !current->modelAnimation.IsAnyPlaying()) {
        PlayAnimation(current, "focused");
        refocusPending = false;
    }
    return result;
}

void cGameFocusGroup::OnEnabledChanged() {
    // A notification with no real change plays nothing.
    if (properties.enabled == lastEnabled)
        return;
    lastEnabled = properties.enabled;
    if (cGameObject* current = GetFocused())
        PlayAnimation(current, lastEnabled ? "focused" : "normal");
}

void cGameFocusGroup::SetFocusName(const std::string& name) {
    focusName = name;
    SetFocus(node.FindChild(name));
}

void cGameFocusGroup::SetVertical(bool value) {
    previousKey = value ? kKeyUp : kKeyLeft;
    nextKey = value ? kKeyDown : kKeyRight;
    // Besides choosing the arrow pair, any set also turns mouse steps back on and resets the
    // activation key to kKeyEnter.
    mouseSteps = true;
    activationKey = kKeyEnter;
}
