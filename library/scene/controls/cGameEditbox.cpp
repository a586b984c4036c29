// The "editbox" object type and the display order of mixed Latin and Hebrew text.
#include "scene/controls/cGameEditbox.h"

#include "framework/cInputManager.h"
#include "graphics/text/TextLayout.h"
#include "graphics/text/cGraphicsTextBase.h"
#include "platform/window/KeyCodes.h"
#include "sound/cSoundPlayer.h"

namespace {

constexpr float kRepeatPause = 0.25f;
// Seconds per cursor phase: shown for 0.5 s, then hidden for 0.5 s.
constexpr float kBlinkPhase = 0.5f;

bool IsHebrew(char16_t c) {
    return (c >= 0x0590 && c <= 0x05FF) || (c >= 0xFB1D && c <= 0xFB40);
}

} // namespace

// Spaces never start a new run, so they join whichever run is open; tracing "ab XY cd" with X and
// Y Hebrew, "ab " is kept, the run of X, Y and the space becomes " YX", then "cd" follows, giving
// "ab  YXcd".
std::u16string VisualOrder(const std::u16string& text) {
    std::u16string result, run;
    bool hebrewRun = false;
    for (char16_t c : text) {
        if (c != u' ' && IsHebrew(c) != hebrewRun) {
            result += run;
            run.clear();
            hebrewRun = !hebrewRun;
        }
        if (hebrewRun)
            run.insert(run.begin(), c);
        else
            run.push_back(c);
    }
    return result + run;
}

cGameEditbox::cGameEditbox(const std::string& name, cGameObject* parent)
    : cGameObject(name, parent), onEnter(GetEventSlot("on_enter")), onChange(GetEventSlot("on_change")) {
    model = &textModel;
    textModel.AttachToOwner(this);
    textModel.BindTextProperties(false);
    cPropertyMap& map = properties.map;
    map.AddCallback("sound", this, &cGameEditbox::SetTypingSound);
    map.BindInt("max_length", &maxLength);
    map.BindWideTextCallbacks("text", this, &cGameEditbox::GetText, &cGameEditbox::SetText);
}

cGameEditbox::~cGameEditbox() {
    typingSound.Release();
    model = nullptr;
    transform.collision.Clear();
}

const char* cGameEditbox::GetTypeName() {
    return "editbox";
}

void cGameEditbox::SetTypingSound(const std::string& name) {
    typingSound.AssignSound(name);
}

void cGameEditbox::SetText(const std::u16string& value) {
    // The text is stored in logical order; display order is made only in UpdateDisplay.
    text = value;
    FireSlot(onChange);
    UpdateDisplay();
}

void cGameEditbox::UpdateDisplay() {
    // Starts from the placement saved in OnLoaded, so repeated calls do not pile up shifts.
    cMatrix matrix = baseMatrix;
    if (cursorShown) {
        cVector3 scale;
        matrix.GetScale(scale);
        // Shifts right by half the cursor width, converted by the matrix's x scale; with
        // cursorWidth 0, as for left-aligned text, nothing moves.
        matrix.m[3][0] += cursorWidth * 0.5f * scale.x;
    }
    transform.SetLocalMatrix(matrix);
    textModel.SetText(VisualOrder(text) + (cursorShown ? u"_" : u""));
}

void cGameEditbox::OnLoaded() {
    baseMatrix = transform.localMatrix;
    cursorWidth = 0.0f;
    // Only right or centred text is measured; left-aligned text keeps cursorWidth 0.
    const int horizontal = textModel.alignment & (kTextAlignRight | kTextAlignCentre);
    if ((horizontal == kTextAlignRight || horizontal == kTextAlignCentre) && textModel.textMesh.GetFont()) {
        const cBoundingBox& box = textModel.textBox;
        const cTextBox area{0, 0, int32_t(box.max.x - box.min.x), int32_t(box.max.y - box.min.y)};
        cTextMesh cursor;
        cursor.SetFont(textModel.textMesh.GetFont());
        // Lays out a lone "_" in a box of the text's size to read its width from the mesh bounds.
        cGraphicsTextBase::Instance()->BuildGeometry(area, cursor, u"_", 0);
        cursorWidth = cursor.bounds.max.x - cursor.bounds.min.x;
    }
}

int cGameEditbox::Update(float dt) {
    const int result = cGameObject::Update(dt);
    blinkTimer -= dt;
    repeatTimer -= dt;
    // blinkTimer starts at 0, so the first update shows the cursor; after that it flips every half
    // second.
    if (blinkTimer < 0.0f) {
        blinkTimer = kBlinkPhase;
        cursorShown = !cursorShown;
        UpdateDisplay();
    }
    return result;
}

void cGameEditbox::Draw() {
    if (cursorShown) {
        cGameObject::Draw();
        return;
    }
    // The alignment places the laid-out block by its right edge: widen it by the missing cursor for this draw. The
    // layout comes first, so that a new one does not undo the widening.
    textModel.Layout();
    float& right = textModel.textMesh.bounds.max.x;
    right += cursorWidth;
    cGameObject::Draw();
    right -= cursorWidth;
}

bool cGameEditbox::OnInput() {
    cInputManager* input = cInputManager::Instance();
    const cButtonStates& keys = input->GetRecord(cInputManager::kKeyboard);
    const cButtonStates& groups = input->GetRecord(cInputManager::kKeyGroups);
    const bool backspaceHeld = keys.IsDown(plat::kKeyBackspace);
    // The first press deletes at once; holding deletes one more character each time the 0.25 s
    // pause runs out.
    if (keys.WentDown(plat::kKeyBackspace) || (backspaceHeld && repeatTimer < 0.0f)) {
        if (!text.empty()) {
            text.pop_back();
            UpdateDisplay();
            repeatTimer = kRepeatPause;
            FireSlot(onChange);
        }
        return false;
    }
    if (keys.WentUp(plat::kKeyBackspace)) {
        // Releasing clears the pause so typing right after is not held back.
        repeatTimer = 0.0f;
        return false;
    }
    if (groups.WentDown(0)) {
        FireSlot(onEnter);
        return false;
    }
    // While group entry 0 stays down, typed text is ignored.
    if (groups.IsDown(0))
        return false;
    std::u16string typed;
    input->GetTypedText(typed);
    if (repeatTimer > 0.0f || backspaceHeld) {
        // A frame in which nothing types ends the pause. A held Backspace types nothing here (the system's
        // character stream gives it no character), yet it must not end its own repeat pause.
        if (typed.empty() && !backspaceHeld)
            repeatTimer = 0.0f;
        return false;
    }
    if (typed.empty())
        return false;
    cGraphicsTextBase* glyphs = cGraphicsTextBase::Instance();
    for (char16_t c : typed)
        if (c != u'_' && glyphs->HasGlyph(textModel.fontId, c))
            text.push_back(c);
    const size_t limit = maxLength > 0 ? size_t(maxLength) : 0;
    // With max_length 22, a text that reaches 22 characters keeps them but plays no sound; a
    // longer one is cut to 22.
    if (text.size() < limit)
        cSoundPlayer::Instance()->PlaySound(typingSound, false, 0.0f);
    else
        text.resize(limit);
    UpdateDisplay();
    // Starts the pause in which the following frames' typing is ignored until a frame types
    // nothing.
    repeatTimer = kRepeatPause;
    FireSlot(onChange);
    return false;
}
