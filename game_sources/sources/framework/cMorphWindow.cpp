// The morph window's text, its timed close and its close by click.
#include "sources/framework/cMorphWindow.h"

#include "framework/cInputManager.h"
#include "resource_man/cTextManager.h"
#include "sources/framework/LocationLinks.h"

namespace {

// Seconds in the working state before the window hides itself.
constexpr float kOpenSeconds = 4.0f;

std::u16string Text(const std::string& id) {
    return cTextManager::Instance()->GetText(id);
}

} // namespace

cMorphWindow::cMorphWindow(const std::string& name, cGameObject* parent) : cGameForm(name, parent) {
}

cMorphWindow::~cMorphWindow() = default;

void cMorphWindow::OnLoaded() {
    cGameForm::OnLoaded();
    // Looked up after the base has loaded the node; when null, Show leaves the text as it is.
    textObject = node.FindByPath("window/text");
}

void cMorphWindow::Show() {
    // The text is morph_text_1, the found count written as digits, a space, morph_text_2, a fixed
    // total and morph_text_3; a count of 5 appends the single character '5'.
    if (textObject) {
        const int found = FoundMorphingObjects();
        const std::string count = std::to_string(found);
        std::u16string text = Text("morph_text_1");
        text.append(count.begin(), count.end());
        text += u" ";
        text += Text("morph_text_2");
        text += u" 36 ";
        text += Text("morph_text_3");
        textObject->properties.SetPropertyWide("text", text);
    }
    cGameForm::Show();
}

void cMorphWindow::SelectState(int32_t newState) {
    // Entering the working state restarts the clock, so each opening gets the full 4 s.
    if (newState == kWorking)
        openTime = 0.0f;
    cGameForm::SelectState(newState);
}

int cMorphWindow::Update(float dt) {
    if (state == kWorking) {
        openTime += dt;
        if (openTime > kOpenSeconds)
            Hide();
    }
    return cGameForm::Update(dt);
}

bool cMorphWindow::OnInput() {
    // Outside the working state the click handling is skipped and true is returned; while working,
    // false is returned.
    if (state != kWorking)
        return true;
    if (cInputManager::Instance()->GetRecord(cInputManager::kMouse).WentDown(0))
        SelectState(kDisappear);
    // on_input fires only when the press did not start the window closing.
    if (state == kWorking)
        FireEvent("on_input");
    return false;
}
