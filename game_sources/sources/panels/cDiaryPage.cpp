// The journal tab: spreads of collected pages.
#include "sources/panels/cDiaryPage.h"

#include "framework/cInputManager.h"
#include "resource_man/cResourceHandle.h"
#include "scene/controls/cMouseCursor.h"
#include "scene/core/GameObjectUtils.h"
#include "sources/framework/GameObjects.h"
#include "sources/framework/cGameProfile.h"
#include "sources/panels/cDiary.h"

namespace {

// A page counts as fading while it is appearing or disappearing. ShowSpread will not turn while a
// page of the current spread fades, so a quick second click cannot start another turn.
bool IsFading(const cGameWindow* page) {
    return page && (page->GetState() == cGameForm::kAppear || page->GetState() == cGameForm::kDisappear);
}

} // namespace

cDiaryPage::cDiaryPage(const std::string& name, cGameObject* parent) : cGameWindow(name, parent) {
    cResourceHandle scene;
    scene.AssignScene(name);
    LoadFromSceneRoot(this, scene);
    scene.Release();
    next = node.FindChild("next");
    prev = node.FindChild("prev");
    pageNumber = node.FindByPath("scroll/page");
    pageLeft = node.FindChild("page_left");
    pageRight = node.FindChild("page_right");
}

// Rounds up: 5 journal pages give (5 + 1) / 2 = 3 spreads, and the third holds page 4 alone. With
// no profile the count is 0, so ShowSpread does nothing.
int32_t cDiaryPage::SpreadCount() {
    return currentGameProfile ? int32_t((currentGameProfile->journalPages.size() + 1) / 2) : 0;
}

void cDiaryPage::ShowSpread(int32_t index, bool animated) {
    const int32_t count = SpreadCount();
    if (index < 0 || index >= count)
        return;
    // Grows or shrinks with the profile's page list; resize keeps the existing slots, so pages
    // already built are reused.
    spreads.resize(size_t(count));
    if (currentSpread >= 0 && currentSpread < count)
        for (cGameWindow* page : spreads[currentSpread].pages)
            if (IsFading(page))
                return;
    if (pageNumber)
        pageNumber->properties.SetProperty("text", std::to_string(index + 1));
    const std::vector<std::string>& journalPages = currentGameProfile->journalPages;
    Spread& spread = spreads[index];
    for (int i = 0; i < 2; ++i) {
        // Slot i of spread k is journal page 2k + i. A filled slot is kept as it is; the right
        // slot of an odd last spread stays empty because p is past the list.
        const size_t p = size_t(2 * index + i);
        if (spread.pages[i] || p >= journalPages.size())
            continue;
        auto* page = new cGameWindow("page", this);
        cResourceHandle scene;
        scene.AssignScene(journalPages[p]);
        LoadFromSceneRoot(page, scene);
        scene.Release();
        if (cGameObject* anchor = i == 0 ? pageLeft : pageRight) {
            cMatrix place = anchor->transform.localMatrix;
            // Each spread's pages are moved along z by 0.02 per spread index from their anchor:
            // spread 3 is lowered by 0.06.
            place.m[3][2] -= 2.0f * float(index) * 0.01f;
            page->transform.SetLocalMatrix(place);
        }
        spread.owner = this;
        spread.pages[i] = page;
    }
    // A turn needs an old spread that exists and differs from the new one. On a first Show,
    // currentSpread is already the index, so nothing is hidden.
    const bool turning = index != currentSpread && currentSpread >= 0 && currentSpread < count;
    if (turning)
        for (cGameWindow* page : spreads[currentSpread].pages)
            if (page)
                page->Hide();
    for (cGameWindow* page : spread.pages)
        if (page)
            page->Show();
    // Without animation, SelectState puts the pages straight into their end states instead of
    // fading.
    if (!animated) {
        if (turning)
            for (cGameWindow* page : spreads[currentSpread].pages)
                if (page)
                    page->SelectState(kIdle);
        for (cGameWindow* page : spread.pages)
            if (page)
                page->SelectState(kWorking);
    }
    currentSpread = index;
}

void cDiaryPage::Show() {
    ShowSpread(currentSpread, false);
    cGameForm::Show();
}

void cDiaryPage::Hide() {
    // Only an appearing or working diary page hides, so a repeated Hide does nothing.
    if (state != kAppear && state != kWorking)
        return;
    cGameForm::Hide();
    // Any page not in kWorking after the form hides is deleted and its slot cleared; ShowSpread
    // loads it again when its spread next shows.
    for (Spread& spread : spreads)
        for (cGameWindow*& page : spread.pages)
            if (page && page->GetState() != kWorking) {
                page->DeleteLater();
                page = nullptr;
            }
}

bool cDiaryPage::OnInput() {
    // prev is tested first, so prev wins when both are under the pointer.
    cGameObject* hovered = IsUnderPick(prev) ? prev : IsUnderPick(next) ? next : nullptr;
    if (hovered && cInputManager::Instance()->GetRecord(cInputManager::kMouse).WentDown(0)) {
        // Stepping before the first spread or past the last is refused by ShowSpread's range
        // check, so the buttons need no clamping; ResetBugAction runs on every click all the same.
        ShowSpread(currentSpread + (hovered == next ? 1 : -1), true);
        if (diary)
            diary->ResetBugAction();
    }
    // The hand cursor is set before the state test, so it shows even while the page fades.
    if (hovered && cMouseCursor::Exists())
        cMouseCursor::Instance()->SetCursor("hand");
    if (state != kWorking)
        return true;
    FireSlot(inputHandler);
    return false;
}
