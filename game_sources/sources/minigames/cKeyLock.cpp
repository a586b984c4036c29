// The two-key lock: clip stepping, the keys' hit test and the solution read from the pictures' clips.
#include "sources/minigames/cKeyLock.h"

#include "scene/core/cGameObject.h"
#include "sources/minigames/MinigameUtils.h"
#include "sources/minigames/PuzzleObjectUtils.h"

#include <cstdlib>

namespace {

// The object's current clip name holding the prefix; empty when neither component's does.
std::string CurrentClipWith(cGameObject* object, const std::string& prefix) {
    // The prefix may stand anywhere in the name; the object animation is tried before the model
    // animation.
    std::string name = object->animation.GetCurrentAnimationName();
    if (name.find(prefix) != std::string::npos)
        return name;
    name = object->modelAnimation.GetCurrentName();
    if (name.find(prefix) != std::string::npos)
        return name;
    return std::string();
}

bool IsKeyAnimating(cGameObject* key) {
    return IsAnimatingOnEither(key);
}

} // namespace

cKeyLock::cKeyLock(const std::string& name, cGameObject* parent) : cLocationObject(name, parent) {
}

cKeyLock::~cKeyLock() = default;

const char* cKeyLock::GetTypeName() {
    return "keylock_hardcode";
}

int cKeyLock::GetClipNumber(cGameObject* object, const std::string& prefix) {
    if (!object)
        return 0;
    // Example: current clip pic_8 gives 8; with no matching clip it reads pic_1, so 1.
    std::string name = CurrentClipWith(object, prefix);
    if (name.empty())
        name = prefix + "1";
    // The digits are read from just past the prefix's length, so the prefix is taken to open the
    // name.
    return std::atoi(name.c_str() + prefix.size());
}

void cKeyLock::StepClip(const std::string& prefix, cGameObject* object, int highest) {
    if (!object)
        return;
    const std::string current = CurrentClipWith(object, prefix);
    // Example with highest 8: pic_3 steps to 4, and pic_8 gives 9 % 9 = 0, which becomes 1; an
    // object with no matching clip starts at 1.
    int next = 1;
    if (!current.empty()) {
        next = (std::atoi(current.c_str() + prefix.size()) + 1) % (highest + 1);
        if (next == 0)
            next = 1;
    }
    PlayOnBoth(object, prefix + std::to_string(next));
}

void cKeyLock::OnLoaded() {
    redKey = node.FindChild("redkey");
    blueKey = node.FindChild("bluekey");
    upperPicture = FindDescendant(this, "pic_up");
    lowerPicture = FindDescendant(this, "pic_down");
    // The pictures start at pic_1 and pic_2, away from the pair 8 and 7 that Update checks.
    ShowClipEnd(upperPicture, "pic_1");
    ShowClipEnd(lowerPicture, "pic_2");
}

bool cKeyLock::OnInput() {
    return false;
}

bool cKeyLock::HitTestMouse() {
    return IsHitByPickRay(redKey) || IsHitByPickRay(blueKey);
}

void cKeyLock::OnMouseOver() {
    // Nothing steps once solved, while either key plays a clip, or without a left press in this
    // frame.
    if (IsLockSolved(this) || IsKeyAnimating(redKey) || IsKeyAnimating(blueKey) || !MouseWentDown(0))
        return;
    // Both keys are tested, so a press that hits both steps both. A key cycles states 1 to 6 while
    // its picture cycles 1 to 8, red with the upper picture and blue with the lower.
    if (IsHitByPickRay(redKey)) {
        StepClip("state_", redKey, 6);
        StepClip("pic_", upperPicture, 8);
    }
    if (IsHitByPickRay(blueKey)) {
        StepClip("state_", blueKey, 6);
        StepClip("pic_", lowerPicture, 8);
    }
}

bool cKeyLock::CanSkip() {
    // All four objects are needed, because Skip sets both pictures directly.
    return !IsLockSolved(this) && redKey && blueKey && upperPicture && lowerPicture;
}

void cKeyLock::Skip() {
    if (!CanSkip())
        return;
    ShowClipEnd(upperPicture, "pic_8");
    ShowClipEnd(lowerPicture, "pic_7");
    MarkLockSolved(this);
}

int cKeyLock::Update(float dt) {
    const int result = cGameObject::Update(dt);
    // Checked after the base update and only while both keys are still. MarkLockSolved is called
    // again on each frame the pictures stay at 8 and 7.
    if (!IsKeyAnimating(redKey) && !IsKeyAnimating(blueKey) && upperPicture && lowerPicture &&
        GetClipNumber(upperPicture, "pic_") == 8 && GetClipNumber(lowerPicture, "pic_") == 7)
        MarkLockSolved(this);
    return result;
}
