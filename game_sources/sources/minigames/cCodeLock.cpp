// The dial lock: digits from the dial's angle, the display, the gate and the match with the stored code.
#include "sources/minigames/cCodeLock.h"

#include "framework/MathUtils.h"
#include "framework/cMemberDelegate.h"
#include "resource_man/cResourceHandle.h"
#include "scene/core/cGameObject.h"
#include "sources/framework/LocationLookups.h"
#include "sources/minigames/MinigameUtils.h"
#include "sources/minigames/PuzzleObjectUtils.h"

namespace {

// The display and the entry always have four characters, so entryPosition runs 0 to 3 and
// SetDisplay pads any shorter text up to this length.
constexpr int kCodeLength = 4;
const char* const kEmptyDisplay = "xxxx";
// The clown's win opens the dial.
bool IsGateOpen() {
    // Every turn of the dial and both dialogs depend on this, and it holds only while that
    // variable reads exactly "3".
    return ReadPuzzleVariable("location_3_01.code") == "3";
}

} // namespace

cCodeLock::cCodeLock(const std::string& name, cGameObject* parent) : cLocationObject(name, parent) {
}

cCodeLock::~cCodeLock() = default;

const char* cCodeLock::GetTypeName() {
    return "codelock_hardcode";
}

void cCodeLock::OnLoaded() {
    // The dial's handlers are attached only when the "arrow" child exists; without it the dial
    // never reports a grab or a release.
    dial.object = node.FindChild("arrow");
    AssignSoundByName(dial.rotationSound, "l3_02_krutilka");
    if (dial.object) {
        dial.object->SetEventHandler("on_released", MakeDelegate(this, &cCodeLock::OnDialReleased));
        dial.object->SetEventHandler("on_aquired", MakeDelegate(this, &cCodeLock::OnDialAcquired));
    }
    digitSlots.clear();
    if (cGameObject* back = node.FindChild("back")) {
        // Slots are taken in order until the first name that is missing, so a gap ends the list;
        // from ten the name becomes "number_010".
        for (int i = 1;; ++i) {
            cGameObject* slot = back->node.FindChild("number_0" + std::to_string(i));
            if (!slot)
                break;
            digitSlots.push_back(slot);
        }
    }
    if (cGameObject* clear = FindDescendant(this, "clear"))
        clear->SetEventHandler("on_click", MakeDelegate(this, &cCodeLock::OnClearClicked));
    SetDisplay(kEmptyDisplay);
}

void cCodeLock::SetDisplay(const std::string& text) {
    codeText = text;
    // The entry position writes into the text: a short one is padded so that it stays inside it.
    if (codeText.size() < kCodeLength)
        codeText.append(kCodeLength - codeText.size(), 'x');
    // A text longer than the slots shows only its first characters, and slots beyond the text keep
    // what they showed before.
    for (size_t i = 0; i < digitSlots.size() && i < codeText.size(); ++i)
        digitSlots[i]->properties.SetProperty("text", std::string(1, codeText[i]));
}

bool cCodeLock::HitTestMouse() {
    return dial.object && dial.object->HitTestPickRay();
}

bool cCodeLock::OnInput() {
    // OnMouseOver sets hovered and this clears it, so a drag ends unless the pointer was over the
    // lock since the last call.
    if (!IsLockSolved(this) && !hovered)
        dial.Release();
    hovered = false;
    return false;
}

int cCodeLock::Update(float dt) {
    // Advance runs every frame, including while the gate is shut, so the stored angles follow the
    // dial as it is drawn.
    dial.Advance(dt);
    return cGameObject::Update(dt);
}

void cCodeLock::OnMouseOver() {
    hovered = true;
    if (IsGateOpen()) {
        if (!IsLockSolved(this))
            dial.HandleInput();
        return;
    }
    // While the gate is shut, a click only shows the "get_code" dialog and the dial does not turn.
    if (MouseWentDown(0))
        ShowDialogIfIdle("get_code", "l3_02_door");
}

void cCodeLock::OnDialAcquired(cGameObject*) {
    // Stored so that the release can tell a plain click from a turn.
    grabAngle = dial.currentAngle;
}

int cCodeLock::DigitOfAngle(float angle) {
    // Example: 2.0 rad gives 3.18 + 0.5, which truncates to 3; 6.1 rad gives 10.2, truncated to 10
    // and taken mod 10 to 0, so just short of a full turn reads as 0.
    return static_cast<int>(angle / 6.2831855f * 10.0f + 0.5f) % 10;
}

bool cCodeLock::CanSkip() {
    return !IsLockSolved(this) && IsGateOpen() && dial.object &&
           !ReadPuzzleVariable(LocationVariableName(this, ".code")).empty();
}

void cCodeLock::Skip() {
    if (!CanSkip())
        return;
    const std::string code = ReadPuzzleVariable(LocationVariableName(this, ".code"));
    // The dial rests on the code's last digit, as if the player had turned it there.
    const char last = code.back();
    // A last character that is not a digit leaves the dial where it is.
    if (last >= '0' && last <= '9')
        dial.PlaceAt(float(last - '0') * 6.2831855f / 10.0f);
    SetDisplay(code);
    // The next entry starts again from the first slot.
    entryPosition = 0;
    MarkLockSolved(this);
}

void cCodeLock::OnDialReleased(cGameObject*) {
    // A release within 0.01 rad of the grab enters nothing; with the gate open it shows the
    // "has_code" dialog.
    if (AreAnglesClose(dial.currentAngle, grabAngle, 0.01f)) {
        if (IsGateOpen())
            ShowDialogIfIdle("has_code", "l3_02_door");
        return;
    }
    PlaySoundOnce("l3_02_smenacifry");
    const int digit = DigitOfAngle(dial.currentAngle);
    // SetDisplay has always padded codeText to four characters, so positions 0 to 3 are in range.
    codeText[static_cast<size_t>(entryPosition)] = static_cast<char>('0' + digit);
    SetDisplay(codeText);
    // The whole display is compared after each digit. For the code "1234", the entries 1, 2, 3 and
    // 4 match on the fourth release.
    if (codeText == ReadPuzzleVariable(LocationVariableName(this, ".code"))) {
        MarkLockSolved(this);
        return;
    }
    // The fourth digit that does not match clears the display and starts the entry again from the
    // first slot.
    if (++entryPosition >= kCodeLength) {
        entryPosition = 0;
        SetDisplay(kEmptyDisplay);
    }
}

void cCodeLock::OnClearClicked(cGameObject*) {
    SetDisplay(kEmptyDisplay);
    entryPosition = 0;
}
