// The bonus-content window.
#include "sources/bonus/cExtraContentForm.h"

#include "framework/cMemberDelegate.h"
#include "resource_man/cResourceHandle.h"
#include "scene/core/GameObjectUtils.h"
#include "scene/forms/MessageBoxFunctions.h"
#include "sources/bonus/BonusUtils.h"
#include "sources/bonus/cGalleryForm.h"
#include "sources/bonus/cHistoryPage.h"
#include "sources/bonus/cMainMenuForm.h"
#include "sources/bonus/cSlideShow.h"
#include "sources/bonus/cTabControl.h"
#include "sources/bonus/cVideoGallery.h"
#include "sources/framework/cGameProfile.h"

#include <algorithm>

namespace {

// The window stays transparent this long before it fades in.
constexpr float kAppearDelay = 0.5f;

// Builds one tab page: a "form" window set back to the given depth, with a slide show under it
// that reads the named picture scene; the viewer gets the "extracontent_preview" menu and shows
// its set-wallpaper button only when the flag is true.
cGameWindow* PictureTab(cGameObject* window, const char* pictures, float depth, bool wallpapers) {
    auto* page = new cGameWindow("form", window);
    bonus::PlaceAt(page, {0.0f, 0.0f, depth});
    auto* gallery = new cSlideShow("gallery", page);
    gallery->properties.SetProperty("pictures", pictures);
    gallery->viewer->SetMenu("extracontent_preview");
    gallery->viewer->ShowWallpaperButton(wallpapers);
    return page;
}

} // namespace

cExtraContentForm::cExtraContentForm(const std::string& name, cGameObject* parent) : cGameWindow(name, parent) {
    cResourceHandle scene;
    AssignSceneByName(scene, "extracontent_diary");
    LoadFromSceneRoot(this, scene);
    scene.Release();
    // The diary scene is loaded before the tab control is made, and each AddTab below looks up its
    // button among that scene's children.
    tabs = new cTabControl("tab_control", this);
    tabs->clickSound = "paper";

    auto* history = new cHistoryPage("history", this);
    bonus::PlaceAt(history, {0.0f, 0.0f, -50.0f});
    // Each tab pairs a scene button, found by name, with its page; the pages step back in depth
    // from -50 for history to -200 for concept art.
    tabs->AddTab(node.FindChild("history"), history);
    tabs->AddTab(node.FindChild("outtakes"), PictureTab(this, "extracontent_outtakes", -100.0f, false));
    tabs->AddTab(node.FindChild("wallpapers"), PictureTab(this, "extracontent_wallpapers", -125.0f, true));
    // The music tab's page holds both the video gallery and the track list scene.
    auto* music = new cGameWindow("form", this);
    bonus::PlaceAt(music, {0.0f, 0.0f, -150.0f});
    auto* videos = new cVideoGallery("gallery", music);
    videos->properties.SetProperty("pictures", "extracontent_video");
    bonus::CreateSceneUnder("extracontent_tracklist", music);
    tabs->AddTab(node.FindChild("music"), music);
    tabs->AddTab(node.FindChild("conceptart"), PictureTab(this, "extracontent_conceptart", -200.0f, false));

    // Concept art when the scene has all five tabs, else the last there is.
    const int32_t opening = std::min<int32_t>(kOpeningTab, int32_t(tabs->tabs.size()) - 1);
    // The tab that is active by default is switched off first, then the opening one is switched
    // on, and the index is stored afterwards; with three tabs, for example, the opening index is
    // min(4, 3 - 1) = 2.
    tabs->SetActiveTab(tabs->activeIndex, false, false);
    tabs->SetActiveTab(opening, true, false);
    tabs->activeIndex = opening;

    cMatrix local;
    local.InitScaleTranslation({0.0f, 0.0f, -1000.0f}, {1.0f, 1.0f, 0.01f});
    transform.SetLocalMatrix(local);
    SetEventHandlerByName("close", "on_click", MakeDelegate(this, &cExtraContentForm::OnClose));
}

void cExtraContentForm::Show() {
    cGameProfile* profile = currentGameProfile;
    // Music and history are checked again on every Show against the current profile's
    // "global.ce_finished" variable; without a profile, both stay disabled.
    const bool unlocked = profile && profile->GetVariable("global.ce_finished") == "true";
    for (const char* tab : {"music", "history"})
        if (cGameObject* button = node.FindChild(tab))
            button->properties.SetEnabled(unlocked);
    SetModal(true);
    cGameWindow::Show();
}

void cExtraContentForm::Hide() {
    SetModal(false);
    cGameForm::Hide();
}

void cExtraContentForm::OnClose(cGameObject*) {
    Hide();
}

int cExtraContentForm::Update(float dt) {
    return cGameForm::Update(dt);
}

void cExtraContentForm::SelectState(int32_t newState) {
    cMainMenuForm* menu = cMainMenuForm::instance;
    // cMainMenuForm::instance may be null, and then no menu is touched; the menu is switched off
    // once this window works, and switched back on with "reset_extra_content" played on it when
    // the window starts to disappear.
    if (newState == kWorking && menu)
        menu->properties.active = false;
    if (newState == kDisappear && menu) {
        menu->properties.active = true;
        PlayAnimation(menu, "reset_extra_content");
    }
    cGameWindow::SelectState(newState);
    // kAppearDelay is added to fadeLeft only after the base class has entered kAppear.
    if (newState == kAppear)
        fadeLeft += kAppearDelay;
}

bool cExtraContentForm::OnInput() {
    // While the window appears, this returns true on every frame; otherwise it returns false, even
    // after showing the locked-tab message.
    if (state == kAppear)
        return true;
    if (bonus::LeftWentDown()) {
        // A locked tab says why it does not open.
        cGameObject* music = node.FindChild("music");
        cGameObject* history = node.FindChild("history");
        // Only a disabled music or history button under the cursor reacts here.
        if ((music && !music->properties.enabled && music->HitTestPickRay()) ||
            (history && !history->properties.enabled && history->HitTestPickRay()))
            ShowOkBoxByTextIds("", "extracontent_full_text");
    }
    return false;
}
