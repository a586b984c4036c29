// The history tab's page.
#include "sources/bonus/cHistoryPage.h"

#include "framework/cMemberDelegate.h"
#include "resource_man/cResourceHandle.h"
#include "resource_man/cTextManager.h"
#include "scene/core/GameObjectUtils.h"
#include "scene/core/cSceneManager.h"
#include "scene/data/cSceneResource.h"
#include "sources/bonus/BonusUtils.h"

#include <utility>

// Loads the scroll scene into the page and wires "next" and "prev". It then makes two "form"
// windows and gives each its own copy of the "text" node from the text scene. Finally it shows
// page 1 without animation, so the page starts on its first text.
cHistoryPage::cHistoryPage(const std::string& name, cGameObject* parent) : cGameWindow(name, parent) {
    cResourceHandle scene;
    AssignSceneByName(scene, "extracontent_history_scroll");
    LoadFromSceneRoot(this, scene);
    scene.Release();
    SetEventHandlerByName("next", "on_click", MakeDelegate(this, &cHistoryPage::OnNext));
    SetEventHandlerByName("prev", "on_click", MakeDelegate(this, &cHistoryPage::OnPrev));
    spareForm = new cGameWindow("form", this);
    shownForm = new cGameWindow("form", this);
    cResourceHandle text;
    AssignSceneByName(text, "extracontent_history_text");
    // When the text scene is missing, both forms stay empty. SetPage still runs, but its
    // "text1"/"text2" lookups find nothing.
    if (text)
        for (cGameWindow* form : {spareForm, shownForm})
            cSceneManager::Instance()->CreateFromNodeNamed(text.GetAs<cSceneResource>()->GetRoot(), "text", form);
    text.Release();
    SetPage(1, false);
}

// Always returns false, without passing input to the base form's handling.
bool cHistoryPage::OnInput() {
    return false;
}

// Skips cGameWindow's Update and goes straight to cGameForm's.
int cHistoryPage::Update(float dt) {
    return cGameForm::Update(dt);
}

void cHistoryPage::Hide() {
    cGameForm::Hide();
}

// The texts are keyed by number: for n = 3 the keys are "strategy_guide\extracontent_history_3_1"
// and "..._3_2". The incoming texts go into spareForm. The roles are then swapped, so shownForm
// always names the form now appearing.
void cHistoryPage::SetPage(int32_t n, bool animated) {
    const std::string base = "strategy_guide\\extracontent_history_" + std::to_string(n);
    const cTextManager* texts = cTextManager::Instance();
    const std::u16string text1 = texts->GetText(base + "_1");
    const std::u16string text2 = texts->GetText(base + "_2");
    // A number with neither text lies past either end.
    if (text1.empty() && text2.empty())
        return;
    if (cGameObject* object = spareForm->node.FindDescendant("text1"))
        object->properties.SetPropertyWide("text", text1);
    if (cGameObject* object = spareForm->node.FindDescendant("text2"))
        object->properties.SetPropertyWide("text", text2);
    // The outgoing form returns to depth 0 and the incoming one goes to -100, so during an
    // animated turn the two sit at different depths.
    bonus::PlaceAt(shownForm, {0.0f, 0.0f, 0.0f});
    shownForm->Hide();
    // Without animation, each form jumps straight to its end state instead of playing its hide or
    // show transition.
    if (!animated)
        shownForm->SelectState(kClosed);
    // The page number changes only after the texts were found. A click past either end therefore
    // leaves the number as it was.
    page = n;
    bonus::PlaceAt(spareForm, {0.0f, 0.0f, -100.0f});
    spareForm->Show();
    if (!animated)
        spareForm->SelectState(kWorking);
    std::swap(spareForm, shownForm);
    if (cGameObject* number = node.FindByPath("scroll/page"))
        number->properties.SetProperty("text", std::to_string(n));
}

void cHistoryPage::OnNext(cGameObject*) {
    SetPage(page + 1, true);
}

void cHistoryPage::OnPrev(cGameObject*) {
    SetPage(page - 1, true);
}
