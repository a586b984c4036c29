// The clock puzzle: two drag knobs, the solution tested while the clock is hovered and still.
#include "sources/minigames/cClockScene.h"

#include "framework/MathUtils.h"
#include "framework/cMemberDelegate.h"
#include "resource_man/cResourceHandle.h"
#include "scene/core/cGameObject.h"
#include "sources/framework/LocationLookups.h"
#include "sources/minigames/PuzzleObjectUtils.h"

namespace {

// The targets and limits are angles in the terms the rotators keep in currentAngle and that
// AreAnglesClose compares.
constexpr float kHourTarget = 3.545f;
constexpr float kMinuteTarget = 1.327f;
constexpr float kSolveLimit = 0.1f;
// Closer than this to the grab angle, a release was a click.
constexpr float kClickLimit = 0.01f;

} // namespace

cClockScene::cClockScene(const std::string& name, cGameObject* parent) : cLocationObject(name, parent) {
}

cClockScene::~cClockScene() = default;

const char* cClockScene::GetTypeName() {
    return "clockscene_hardcode";
}

void cClockScene::OnLoaded() {
    // Each OnLoaded starts from two fresh rotators, index 0 for the hour hand and index 1 for the
    // minute hand, matching the paths below.
    rotators.assign(2, cDragRotator());
    const char* paths[] = {"chas/chas", "minuta/minuta"};
    for (size_t i = 0; i < rotators.size(); ++i) {
        cDragRotator& rotator = rotators[i];
        rotator.object = node.FindByPath(paths[i]);
        AssignSoundByName(rotator.rotationSound, "l3_02_krutilka");
        // A hand whose object is missing keeps its sound but gets no grab or release handlers.
        if (rotator.object) {
            rotator.object->SetEventHandler("on_released", MakeDelegate(this, &cClockScene::OnHandReleased));
            rotator.object->SetEventHandler("on_aquired", MakeDelegate(this, &cClockScene::OnHandAcquired));
        }
    }
}

bool cClockScene::OnInput() {
    // Only OnMouseOver sets hovered, and it is cleared here. So when no hover came since the last
    // input pass, an unsolved clock drops any hand being dragged.
    if (!IsLockSolved(this) && !hovered)
        for (cDragRotator& rotator : rotators)
            rotator.Release();
    hovered = false;
    return false;
}

int cClockScene::Update(float dt) {
    for (cDragRotator& rotator : rotators)
        rotator.Advance(dt);
    return cGameObject::Update(dt);
}

void cClockScene::OnMouseOver() {
    hovered = true;
    if (IsLockSolved(this) || rotators.size() < 2)
        return;
    DispatchRotatorInput(rotators);
    // The solution is tested only while no hand is busy, so a hand swept past its target while
    // moving does not solve the clock.
    for (const cDragRotator& rotator : rotators)
        if (rotator.IsBusy())
            return;
    // Both hands must lie within kSolveLimit of their targets at the same time.
    if (AreAnglesClose(rotators[0].currentAngle, kHourTarget, kSolveLimit) &&
        AreAnglesClose(rotators[1].currentAngle, kMinuteTarget, kSolveLimit))
        MarkLockSolved(this);
}

bool cClockScene::CanSkip() {
    return !IsLockSolved(this) && rotators.size() >= 2 && rotators[0].object && rotators[1].object;
}

void cClockScene::Skip() {
    if (!CanSkip())
        return;
    rotators[0].PlaceAt(kHourTarget);
    rotators[1].PlaceAt(kMinuteTarget);
    MarkLockSolved(this);
}

void cClockScene::OnHandAcquired(cGameObject*) {
    // Any grab stores the angles of all hands, for the release to compare against.
    grabAngles.resize(rotators.size());
    for (size_t i = 0; i < rotators.size(); ++i)
        grabAngles[i] = rotators[i].currentAngle;
}

void cClockScene::OnHandReleased(cGameObject*) {
    // A release with no stored grab angles is ignored.
    if (grabAngles.size() < rotators.size())
        return;
    for (size_t i = 0; i < rotators.size(); ++i)
        if (!AreAnglesClose(rotators[i].currentAngle, grabAngles[i], kClickLimit))
            return;
    ShowDialogIfIdle("time", "l8_1_clock");
}
