// The details minigame's start, input, upper-half limit, lamps and win.
#include "sources/minigames/cDetailsMinigame.h"

#include "framework/MathUtils.h"
#include "framework/cLog.h"
#include "framework/cMemberDelegate.h"
#include "scene/core/cGameObject.h"
#include "sources/minigames/MinigameUtils.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kDetailCount = 4;
// Radians in [0, 2 pi), indexed by the details' order after the depth sort, not by their numbers.
constexpr float kTargets[kDetailCount] = {0.607f, 6.105f, 5.33f, 4.926f};
// Negative values wrap in ApplyAngle; -0.3 is stored as about 5.983.
constexpr float kDetailStartAngles[kDetailCount] = {-0.3f, -0.1f, 0.1f, 0.3f};
constexpr float kQuarter = 1.5707963705062866f;
constexpr float kThreeQuarters = 4.712389f;
constexpr float kPi = 3.1415927f;
// A detail counts as on target within this many radians either way; AreAnglesClose compares the
// two angles.
constexpr float kOnTarget = 0.05f;

// The lamp of detail k is 4 - k.
std::string LightClip(int lamp) {
    // Lamp 2 gives "2light", and DarkClip gives "2dark".
    return std::to_string(lamp) + "light";
}
std::string DarkClip(int lamp) {
    return std::to_string(lamp) + "dark";
}

} // namespace

cDetailsMinigame::cDetailsMinigame(const std::string& name, cGameObject* parent) : cMinigame(name, parent) {
    // Collects the numbered children of "details", starting from "detail_1"; without that group,
    // the list stays empty.
    std::vector<cGameObject*> objects;
    if (cGameObject* group = node.FindChild("details"))
        group->node.CollectNumberedChildren(objects, "detail_", 1);
    // One delegate is shared by every detail; its handler does nothing.
    cSharedPtr<cDelegate> released = MakeDelegate(this, &cDetailsMinigame::OnDetailReleased);
    for (cGameObject* object : objects) {
        cDragRotator& detail = details.emplace_back();
        detail.object = object;
        detail.rotationSound.AssignSound("l3_02_krutilka");
        object->SetEventHandler("on_released", released);
    }
    // The depth sort fixes which target and lamp each detail gets, whatever its number.
    std::sort(details.begin(), details.end(), [](const cDragRotator& a, const cDragRotator& b) {
        return a.object->transform.localMatrix.m[3][2] < b.object->transform.localMatrix.m[3][2];
    });
    // With fewer than four details the game is marked unplayable, and Update never starts it.
    if (details.size() < kDetailCount) {
        KLOG(kLogWarning, "Minigame '%s' has %d details of the four its rules need", name.c_str(), int(details.size()));
        unplayable = true;
    }
    endAnimations = {"endgame"};
}

void cDetailsMinigame::Show() {
    cMinigame::Show();
    started = false;
    // The loop is also bounded by the details that exist, so a short list is not read past its
    // end.
    for (int k = 0; k < kDetailCount && k < int(details.size()); ++k)
        details[k].SetAngle(kDetailStartAngles[k]);
    // Every lamp starts at the last frame of its dark clip.
    for (int lamp = 1; lamp <= kDetailCount; ++lamp)
        ShowClipEnd(this, DarkClip(lamp));
}

int cDetailsMinigame::Update(float dt) {
    // The start clip and sound run once, on the first working frame that is not yet won.
    if (result != "win" && state == kWorking && !unplayable) {
        if (!started) {
            PlayOnBoth(this, "startgame");
            PlaySoundOnce("l2_2_2_diski");
            started = true;
        }
        // After the win the details stop advancing, so their drawn angles are no longer read back.
        if (!won)
            for (cDragRotator& detail : details)
                detail.Advance(dt);
    }
    return cMinigame::Update(dt);
}

bool cDetailsMinigame::AnyLampClipPlaying() {
    for (int lamp = 1; lamp <= kDetailCount; ++lamp)
        if (IsPlayingOnEither(this, LightClip(lamp)) || IsPlayingOnEither(this, DarkClip(lamp)))
            return true;
    return false;
}

bool cDetailsMinigame::AllOnTarget() const {
    for (int k = 0; k < kDetailCount; ++k)
        if (!AreAnglesClose(details[k].currentAngle, kTargets[k], kOnTarget))
            return false;
    return true;
}

void cDetailsMinigame::UpdateLamps() {
    for (int k = 0; k < kDetailCount; ++k) {
        // Detail 0, the nearest, drives lamp 4, and detail 3 drives lamp 1.
        const int lamp = kDetailCount - k;
        const std::string light = LightClip(lamp);
        const std::string dark = DarkClip(lamp);
        // While either clip of a lamp plays, that lamp waits, so a change starts only after the
        // last one has finished.
        if (IsPlayingOnEither(this, light) || IsPlayingOnEither(this, dark))
            continue;
        if (AreAnglesClose(details[k].currentAngle, kTargets[k], kOnTarget)) {
            // HasCurrentClip keeps a lamp that is already lit, or already dark, from replaying its
            // clip.
            if (!animation.HasCurrentClip(light))
                PlayOnBoth(this, light);
        } else if (!animation.HasCurrentClip(dark)) {
            PlayOnBoth(this, dark);
        }
    }
}

bool cDetailsMinigame::OnInput() {
    // Input is ignored until the start clip has finished.
    if (AcceptsInput() && !won && started && !IsPlayingOnEither(this, "startgame")) {
        DispatchRotatorInput(details);
        // A detail dragged into the lower half goes to the nearer horizontal and is let go; pi counts as lower.
        for (cDragRotator& detail : details) {
            // Only a detail being moved is checked; angles strictly between pi/2 and 3 pi/2 are
            // pushed out. For example, 2.0 becomes pi/2, 4.0 becomes 3 pi/2, and pi itself goes to
            // pi/2.
            if (!detail.IsBusy() || detail.currentAngle <= kQuarter || detail.currentAngle >= kThreeQuarters)
                continue;
            detail.SetAngle(detail.currentAngle > kPi ? kThreeQuarters : 1.5707964f);
            detail.Release();
        }
        // Lamps and the win are checked only when no detail is moving, so they judge settled
        // angles.
        bool busy = false;
        for (const cDragRotator& detail : details)
            busy = busy || detail.IsBusy();
        if (!busy) {
            UpdateLamps();
            // The win waits until no lamp clip is playing, so the last lamp finishes lighting
            // first.
            if (!AnyLampClipPlaying() && AllOnTarget()) {
                won = true;
                Win();
            }
        }
    }
    // Fired on every call, even when the input was ignored.
    FireEvent("on_input");
    return false;
}
