// The gate minigame's start, coupling, input and win.
#include "sources/minigames/cGateMinigame.h"

#include "framework/cLog.h"
#include "scene/core/cGameObject.h"
#include "sources/minigames/MinigameUtils.h"

#include <cmath>

namespace {

// The rules index disks 0 to 3 through these tables; a scene with fewer disks is marked unplayable
// by the constructor, which keeps Update from indexing past the end of disks.
constexpr int kDiskCount = 4;
// The partner each disk turns back, by index; -1: none.
constexpr int kPartners[kDiskCount] = {2, 3, -1, 0};
// Angles in radians, set when play starts after each Show; a quarter turn is 1.5707964, the step
// one click makes.
constexpr float kDiskStartAngles[kDiskCount] = {3.1415927f, 0.0f, 1.5707964f, -1.5707964f};

} // namespace

cGateMinigame::cGateMinigame(const std::string& name, cGameObject* parent) : cMinigame(name, parent) {
    std::vector<cGameObject*> objects;
    node.CollectNumberedChildren(objects, "disk", 1);
    for (cGameObject* object : objects) {
        // Each disk turns in fixed steps of stepAngle rather than freely.
        cDragRotator& disk = disks.emplace_back();
        disk.object = object;
        disk.stepMode = true;
        disk.stepAngle = 1.5707964f;
        disk.speed = 2.0734513f;
        disk.rotationSound.AssignSound("l2_2_2_kolco");
    }
    if (disks.size() < kDiskCount) {
        KLOG(kLogWarning, "Minigame '%s' has %d disks of the four its rules need", name.c_str(), int(disks.size()));
        unplayable = true;
    }
    endAnimations = {"endgame"};
    endSound.AssignSound("l2_2_2_klac");
}

void cGateMinigame::Show() {
    cMinigame::Show();
    started = false;
}

// Only the first disk by index whose angle moved more than 0.0001 couples. The partner's change is
// then recorded with the rest, so it is not passed along the chain: disk 3 turns disk 0 back, but
// disk 0 does not then turn disk 2. With no recorded angles, nothing couples and only the baseline
// is taken.
void cGateMinigame::Couple() {
    if (!lastAngles.empty()) {
        for (size_t i = 0; i < disks.size() && i < lastAngles.size(); ++i) {
            const float delta = disks[i].currentAngle - lastAngles[i];
            if (std::fabs(delta) <= 0.0001f)
                continue;
            const int partner = i < kDiskCount ? kPartners[i] : -1;
            if (partner >= 0 && size_t(partner) < disks.size())
                disks[partner].SetAngle(disks[partner].currentAngle - delta);
            break;
        }
    }
    lastAngles.resize(disks.size(), 0.0f);
    for (size_t i = 0; i < disks.size(); ++i)
        lastAngles[i] = disks[i].currentAngle;
}

int cGateMinigame::Update(float dt) {
    if (result != "win" && state == kWorking && !unplayable) {
        // Show clears started, so the disks are placed again after each showing, and Couple takes
        // these angles as its baseline.
        if (!started) {
            for (int i = 0; i < kDiskCount; ++i)
                disks[i].SetAngle(kDiskStartAngles[i]);
            Couple();
            PlayOnBoth(this, "startgame");
            PlaySoundOnce("l2_2_2_diski");
            started = true;
        }
        if (!won) {
            for (cDragRotator& disk : disks)
                disk.Advance(dt);
            Couple();
        }
    }
    return cMinigame::Update(dt);
}

bool cGateMinigame::OnInput() {
    // Clicks wait until the start clip has ended on both animation components.
    if (AcceptsInput() && !won && started && !IsPlayingOnEither(this, "startgame")) {
        DispatchRotatorInput(disks);
        // A disk is home when idle and within 0.1 of 0 or of 6.2831855, e.g. 6.2 or 0.05 but not
        // 0.2. This runs only here, so a disk still busy now fails the check until a later OnInput
        // call.
        bool home = true;
        for (const cDragRotator& disk : disks)
            home = home && !disk.IsBusy() && (disk.currentAngle <= 0.1f || disk.currentAngle >= 6.1831855f);
        if (home) {
            won = true;
            Win();
        }
    }
    // The event fires whether or not the rules took the input.
    FireEvent("on_input");
    return false;
}
