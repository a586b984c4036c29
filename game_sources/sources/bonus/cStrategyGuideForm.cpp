// The strategy guide.
#include "sources/bonus/cStrategyGuideForm.h"

#include "framework/XmlNode.h"
#include "framework/cLog.h"
#include "framework/cMemberDelegate.h"
#include "resource_man/cResourceHandle.h"
#include "resource_man/cXmlResource.h"
#include "scene/core/GameObjectUtils.h"
#include "sources/bonus/BonusUtils.h"
#include "sources/bonus/cGalleryForm.h"
#include "sources/bonus/cMainMenuForm.h"
#include "sources/bonus/cSlideShow.h"
#include "sources/framework/cLocationForm.h"
#include "sources/panels/cGamePanel.h"

#include <cerrno>
#include <cstdlib>
#include <utility>

namespace {

// Capacity reserved up front for the page records.
constexpr size_t kReservedRecords = 200;
// The home page wires buttons "chapter_1" through "chapter_29".
constexpr int32_t kChapterButtons = 29;
// Picture layouts exist for up to four pictures. Example: a record with six pictures uses the
// four-picture layout, and pictures 4 and 5 find no thumbnail or viewer slot for their textures.
constexpr int32_t kMaxLayoutPictures = 4;
// The highest spread a chapter button may name: past it no record can exist.
constexpr long kMaxSpread = cStrategyGuideForm::kMaxRecord;

// A decimal number of the whole text; false for an empty, partial or out-of-range one.
bool ParseNumber(const std::string& text, long& value) {
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtol(text.c_str(), &end, 10);
    // An end pointer at the terminator means every character was consumed. Leading whitespace is
    // still accepted, since strtol skips it.
    return errno == 0 && end && *end == '\0';
}

void SetTranslation(cGameObject* object, const cVector3& position) {
    bonus::PlaceAt(object, position);
}

} // namespace

// Each record's "id" picks its page, and the list grows to id + 1, leaving empty pages in any
// gaps. A repeated id appends its pictures to the same page. A record with no id lands on page 0.
// Picture children with an empty "id" are skipped.
void ReadStrategyGuide(const XmlNode& root, std::vector<cStrategyGuidePage>& pages) {
    for (const XmlNode* record = root.firstChild; record; record = record->next) {
        long id = 0;
        const std::string text = GetXmlAttribute(record, "id", "0");
        if (!ParseNumber(text, id) || id < 0 || id > cStrategyGuideForm::kMaxRecord) {
            KLOG(kLogWarning, "strategy_guide: page record id '%s' skipped\n", text.c_str());
            continue;
        }
        if (size_t(id) >= pages.size())
            pages.resize(size_t(id) + 1);
        for (const XmlNode* picture = record->firstChild; picture; picture = picture->next) {
            std::string name = GetXmlAttribute(picture, "id", "");
            if (!name.empty())
                pages[size_t(id)].pictures.push_back(std::move(name));
        }
    }
}

// The parent argument is ignored and the form has no parent. The page records are read before the
// first SetPage, since SetPage checks against their count. openedFromMainMenu is reset after the
// first SetPage.
cStrategyGuideForm::cStrategyGuideForm(const std::string& name, cGameObject*) : cGameWindow(name, nullptr) {
    cResourceHandle scene;
    AssignSceneByName(scene, "extracontent_strategy");
    LoadFromSceneRoot(this, scene);
    scene.Release();
    SetEventHandlerByName("close", "on_click", MakeDelegate(this, &cStrategyGuideForm::OnClose));
    SetEventHandlerByName("next", "on_click", MakeDelegate(this, &cStrategyGuideForm::OnNext));
    SetEventHandlerByName("prev", "on_click", MakeDelegate(this, &cStrategyGuideForm::OnPrev));
    SetEventHandlerByName("home", "on_click", MakeDelegate(this, &cStrategyGuideForm::OnHome));
    pages.reserve(kReservedRecords);
    cResourceHandle document;
    AssignXmlByName(document, "strategy_guide");
    if (auto* xml = dynamic_cast<cXmlResource*>(document.Get()))
        ReadStrategyGuide(xml->GetDocument().GetRoot(), pages);
    document.Release();
    SetPage(1, false);
    openedFromMainMenu = false;
}

cStrategyGuideForm::~cStrategyGuideForm() = default;

void cStrategyGuideForm::Show() {
    // Modal while shown; Hide clears it.
    SetModal(true);
    cGameWindow::Show();
}

void cStrategyGuideForm::Hide() {
    SetModal(false);
    // Skips cGameWindow's Hide and calls cGameForm's directly.
    cGameForm::Hide();
}

void cStrategyGuideForm::OnClose(cGameObject*) {
    Hide();
}

// Turns off whatever lies behind the guide while it works: the main menu, or the location form and
// game panel when the guide was opened in play.
void cStrategyGuideForm::SwitchBehind(bool visible) {
    if (openedFromMainMenu) {
        if (cMainMenuForm::instance)
            cMainMenuForm::instance->properties.active = visible;
        return;
    }
    if (currentLocationForm)
        currentLocationForm->properties.active = visible;
    if (gamePanel)
        gamePanel->properties.active = visible;
}

void cStrategyGuideForm::SelectState(int32_t newState) {
    // On working, the view behind is switched off; on disappearing, it is switched back on, before
    // the base handles the state.
    if (newState == kWorking)
        SwitchBehind(false);
    else if (newState == kDisappear)
        SwitchBehind(true);
    cGameWindow::SelectState(newState);
}

// Spread a shows records 2a-3 and 2a-2: a = 2 shows 1 and 2, a = 3 shows 3 and 4. With five
// records (ids 0 to 4), a = 4 needs record 5 and is refused. Spread 1, the home page, always
// passes, even with no records. The 64-bit arithmetic keeps 2a from overflowing.
void cStrategyGuideForm::SetPage(int32_t a, bool animated) {
    if (a <= 0 || 2 * int64_t(a) - 3 >= int64_t(pages.size()))
        return;
    auto* next = new cGameWindow("page", this);
    if (a == 1) {
        cResourceHandle home;
        AssignSceneByName(home, "strategy_guide_page_home");
        if (LoadFromSceneRoot(next, home))
            for (int32_t i = 1; i <= kChapterButtons; ++i)
                next->SetEventHandlerByName("chapter_" + std::to_string(i), "on_click",
                                            MakeDelegate(this, &cStrategyGuideForm::OnChapter));
        home.Release();
        // On the home page the home button is disabled.
        if (cGameObject* homeButton = node.FindDescendant("home"))
            homeButton->properties.SetEnabled(false);
    } else {
        cGameObject* left = node.FindChild("page_left");
        cGameObject* right = node.FindChild("page_right");
        // The page halves are placed at the "page_left" and "page_right" markers, or at the origin
        // when a marker is missing.
        const cVector3 leftAt = left ? left->transform.localMatrix.GetTranslation() : cVector3{};
        const cVector3 rightAt = right ? right->transform.localMatrix.GetTranslation() : cVector3{};
        BuildPage(leftAt, 2 * a - 3, next);
        BuildPage(rightAt, 2 * a - 2, next);
        if (cGameObject* homeButton = node.FindDescendant("home"))
            homeButton->properties.SetEnabled(true);
    }
    // The spread before the one now leaving is no longer seen.
    if (leavingSpread)
        leavingSpread->DeleteLater();
    leavingSpread = next;
    if (shownSpread) {
        SetTranslation(shownSpread, {0.0f, 0.0f, 0.0f});
        shownSpread->Hide();
        if (!animated)
            shownSpread->SelectState(kClosed);
    }
    spread = a;
    SetTranslation(next, {0.0f, 0.0f, -100.0f});
    next->Show();
    if (!animated)
        next->SelectState(kWorking);
    std::swap(shownSpread, leavingSpread);
    if (cGameObject* number = node.FindByPath("scroll/page"))
        number->properties.SetProperty("text", std::to_string(a));
}

void cStrategyGuideForm::OnNext(cGameObject*) {
    SetPage(spread + 1, true);
}

void cStrategyGuideForm::OnPrev(cGameObject*) {
    SetPage(spread - 1, true);
}

void cStrategyGuideForm::OnHome(cGameObject*) {
    SetPage(1, true);
}

void cStrategyGuideForm::OnChapter(cGameObject* control) {
    if (!control)
        return;
    const std::string text = control->properties.GetProperty("page");
    long number = 0;
    if (text.empty())
        number = 0;
    else if (!ParseNumber(text, number) || number < 0 || number > kMaxSpread)
        return;
    SetPage(int32_t(number), true);
}

// An object named "page" plus the record number is always made and returned, even for a record
// that does not exist. Its text layout is the picture-less one when the record has no pictures.
// The text id is built from the record number.
cGameObject* cStrategyGuideForm::BuildPage(const cVector3& position, int32_t n, cGameWindow* owner) {
    auto* page = new cGameObject("page" + std::to_string(n), owner);
    if (n < 0 || size_t(n) >= pages.size())
        return page;
    const std::vector<std::string>& pictures = pages[size_t(n)].pictures;
    const size_t k = pictures.size();
    if (cGameObject* layout =
            bonus::CreateSceneUnder(k > 0 ? "strategy_guide_page_text" : "strategy_guide_page_text_0", page)) {
        if (cGameObject* text = layout->node.FindDescendant("text"))
            text->properties.SetProperty("text_id", "strategy_guide\\strategy_text_" + std::to_string(n));
        SetTranslation(layout, position);
    }
    if (k == 0)
        return page;
    auto* show = new cSlideShow("pictures", page);
    // The slot count is capped at four.
    const size_t slots = k < size_t(kMaxLayoutPictures) ? k : size_t(kMaxLayoutPictures);
    show->LoadPictures("strategy_guide_page_picture_" + std::to_string(slots));
    show->viewer->SetMenu("strategy_close");
    if (show->thumbnails)
        SetTranslation(show->thumbnails, position);
    // Called after the row is placed and before any texture is set.
    show->ApplyPendingModel();
    for (size_t i = 0; i < k; ++i) {
        cResourceHandle texture;
        // Each texture is named by a fixed prefix plus the picture's id. A missing texture is
        // skipped, leaving that slot untouched.
        texture.AssignTexture("vesperhall" + pictures[i]);
        if (texture)
            show->SetPictureTexture(texture.Get(), int32_t(i));
        texture.Release();
    }
    return page;
}
