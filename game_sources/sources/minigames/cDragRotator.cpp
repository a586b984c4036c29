// The knob control: step and drag modes over the object's "move" clip.
#include "sources/minigames/cDragRotator.h"

#include "framework/MathUtils.h"
#include "framework/cInputManager.h"
#include "scene/core/cAnimationPlayer.h"
#include "scene/core/cGameObject.h"
#include "scene/core/cSceneManager.h"
#include "sound/cSoundPlayer.h"

#include <cmath>

namespace {

constexpr float kFullTurn = 6.2831854820251465f;
// A step knob is at rest within this distance of its target, and a drag moving less than this
// counts as still.
constexpr float kRestLimit = 0.0001f;
// Reading the angle back from the clip's time is exact to far less than this.
constexpr float kShownLimit = 0.001f;

// The mouse record from the input manager; it is used for both the click test and the held button.
const cButtonStates& Mouse() {
    return cInputManager::Instance()->GetRecord(cInputManager::kMouse);
}

} // namespace

float RoundHalfAwayFromZero(float x) {
    // Example: 2.5 gives 3.0, which truncates to 3; -2.5 gives -3.0, which truncates to -3; 2.4
    // gives 2.9, which truncates to 2.
    return static_cast<float>(static_cast<long long>(x < 0.0f ? x - 0.5f : x + 0.5f));
}

void DispatchRotatorInput(std::vector<cDragRotator>& rotators) {
    // While a knob is busy, it alone sees the input.
    for (cDragRotator& rotator : rotators) {
        if (rotator.IsBusy()) {
            rotator.HandleInput();
            return;
        }
    }
    // Idle knobs read the click in order; once one takes it, the later knobs never see it.
    for (cDragRotator& rotator : rotators) {
        rotator.HandleInput();
        if (rotator.IsBusy())
            return;
    }
}

bool cDragRotator::IsBusy() const {
    // The comparison is exact, so a step knob stays busy until Advance sets its current angle
    // equal to its target.
    return dragging || (stepMode && currentAngle != targetAngle);
}

void cDragRotator::HandleInput() {
    if (!object)
        return;
    if (stepMode)
        HandleStep();
    else
        HandleDrag();
}

void cDragRotator::HandleStep() {
    // A step starts only on a fresh click on the knob while it is at rest, so clicks during a turn
    // are dropped.
    if (!Mouse().WentDown(0) || !object->HitTestPickRay() || std::fabs(targetAngle - currentAngle) >= kRestLimit)
        return;
    // A zero step would divide by zero; such a knob has nowhere to go.
    if (stepAngle == 0.0f)
        return;
    // The target snaps to a multiple of the step. Example: step 0.5 and target 1.0 give 1.5 / 0.5
    // = 3, so the new target is 1.5. The target is not wrapped here.
    targetAngle = RoundHalfAwayFromZero((targetAngle + stepAngle) / stepAngle) * stepAngle;
    cSoundPlayer::Instance()->PlaySound(rotationSound, false, 0.0f);
}

void cDragRotator::HandleDrag() {
    const cButtonStates& mouse = Mouse();
    const float* cursor = cSceneManager::Instance()->cursorPosition;
    if (mouse.WentDown(0)) {
        if (!object->HitTestPickRay())
            return;
        // Adopts the drawn angle first; the next line then makes it the base from which the drag
        // is measured.
        FollowShownAngle();
        dragging = true;
        dragStart = {cursor[0], cursor[1], 0.0f};
        still = false;
        currentAngle = targetAngle;
        stillTime = 0.0f;
        object->FireEvent("on_aquired");
        return;
    }
    if (mouse.IsDown(0)) {
        if (!dragging)
            return;
        // Nothing changes until the cursor has moved from where it was pressed.
        const cVector3 d{cursor[0] - dragStart.x, cursor[1] - dragStart.y, 0.0f - dragStart.z};
        if (d.Length() == 0.0f)
            return;
        const cVector3 centre = object->transform.worldMatrix.GetTranslation();
        // Both vectors run from the knob's centre, to the press point and to the cursor. The
        // signed angle between them, added to the angle at the press, gives the new absolute
        // angle.
        cVector3 a{dragStart.x - centre.x, dragStart.y - centre.y, 0.0f};
        cVector3 b{cursor[0] - centre.x, cursor[1] - centre.y, 0.0f};
        a.Normalize();
        b.Normalize();
        const float angle = SignedAngle(a, b) + targetAngle;
        cSoundPlayer* player = cSoundPlayer::Instance();
        if (AreAnglesClose(angle, currentAngle, kRestLimit)) {
            still = true;
            // stillTime grows in Advance, so the sound stops only after more than 0.1 s without
            // movement.
            if (stillTime > 0.1f && player->HasSound(rotationSound))
                player->StopSound(rotationSound, 0.0f);
        } else {
            stillTime = 0.0f;
            still = false;
            // A looping sound starts only when none is playing, so movement on every frame does
            // not restart it.
            if (!player->HasSound(rotationSound))
                player->PlaySound(rotationSound, true, 0.0f);
        }
        // Stored already wrapped into [0, 2 pi).
        currentAngle = ApplyAngle(angle);
        return;
    }
    // On button release a drag commits its angle and fires "on_released"; dragging is cleared in
    // any case.
    if (dragging) {
        targetAngle = currentAngle;
        object->FireEvent("on_released");
        cSoundPlayer::Instance()->StopSound(rotationSound, 0.0f);
    }
    dragging = false;
}

void cDragRotator::Advance(float dt) {
    if (!stepMode) {
        if (still)
            stillTime += dt;
        // Between drags the knob keeps taking the angle it is drawn at, so a clip moved elsewhere
        // is followed.
        if (!dragging)
            FollowShownAngle();
        return;
    }
    if (std::fabs(targetAngle - currentAngle) <= kRestLimit)
        return;
    const float sign = targetAngle - currentAngle < 0.0f ? -1.0f : 1.0f;
    // Moves stepAngle * speed radians per second towards the target; with step 0.5 and speed 2, a
    // 0.1 s frame moves 0.1 rad.
    currentAngle += dt * stepAngle * speed * sign;
    // Once past the target, both angles snap to the wrapped target and the release fires. A target
    // of 6.5 becomes about 0.2168.
    if (std::fabs(currentAngle) > std::fabs(targetAngle)) {
        const float wrapped = ApplyAngle(targetAngle);
        targetAngle = wrapped;
        currentAngle = wrapped;
        if (object)
            object->FireEvent("on_released");
    } else {
        // Between the two, only the clip shows the angle; currentAngle stays unwrapped until the
        // target is reached.
        ApplyAngle(currentAngle);
    }
}

float cDragRotator::ApplyAngle(float angle) {
    // fmod keeps the sign, so a negative angle needs a full turn added: -0.3 becomes about 5.983.
    float r = std::fmod(angle, kFullTurn);
    if (r < 0.0f)
        r += 6.2831855f;
    const float fraction = r / kFullTurn;
    if (object) {
        // Playing, seeking and stopping at once leaves both clips still at the fraction, which is
        // how the angle is drawn.
        object->animation.Play("move");
        object->modelAnimation.Play("move");
        object->animation.SeekFraction("move", fraction);
        object->modelAnimation.SetPosition("move", fraction);
        object->animation.Stop("move");
        object->modelAnimation.Stop("move");
    }
    return r;
}

bool cDragRotator::ShownAngle(float& angle) const {
    if (!object)
        return false;
    float time = 0.0f, length = 0.0f;
    // The object's animation player is read when its current clip is "move"; otherwise the model
    // animation is read.
    if (const cAnimationPlayer* player = object->animation.GetPlayer(); player && player->currentName == "move") {
        time = player->GetTime("move");
        length = player->GetClipLength("move");
    } else if (object->modelAnimation.GetCurrentName() == "move") {
        time = object->modelAnimation.GetTime("move");
        length = object->modelAnimation.GetLength("move");
    }
    // A zero length, a negative length or a NaN length all mean the angle cannot be read.
    if (!(length > 0.0f))
        return false;
    // The clip's fraction is turned back into radians, undoing ApplyAngle.
    angle = std::fmod(time / length * kFullTurn, kFullTurn);
    if (angle < 0.0f)
        angle += kFullTurn;
    return true;
}

void cDragRotator::FollowShownAngle() {
    float shown = 0.0f;
    // Differences under 0.001 rad are ignored, so the round trip through the clip does not move
    // the stored angles.
    if (ShownAngle(shown) && !AreAnglesClose(shown, currentAngle, kShownLimit)) {
        targetAngle = shown;
        currentAngle = shown;
    }
}

void cDragRotator::SetAngle(float angle) {
    const float wrapped = ApplyAngle(angle);
    targetAngle = wrapped;
    currentAngle = wrapped;
}

void cDragRotator::PlaceAt(float angle) {
    // A drag ends silently: its sound stops, but "on_released" is not fired.
    if (dragging)
        cSoundPlayer::Instance()->StopSound(rotationSound, 0.0f);
    dragging = false;
    SetAngle(angle);
}

void cDragRotator::Release() {
    // Knobs in step mode and knobs that are not being dragged are left as they are.
    if (stepMode || !dragging)
        return;
    targetAngle = currentAngle;
    if (object)
        object->FireEvent("on_released");
    dragging = false;
    cSoundPlayer* player = cSoundPlayer::Instance();
    if (player->HasSound(rotationSound))
        player->StopSound(rotationSound, 0.0f);
}
