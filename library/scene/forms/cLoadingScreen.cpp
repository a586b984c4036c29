// The loading screen: its logos, the bar that follows the loader thread's progress, completion and closing.
#include "scene/forms/cLoadingScreen.h"

#include "framework/cMemberDelegate.h"
#include "framework/win32/cWin32Application.h"
#include "platform/Thread.h"
#include "resource_man/cResourceManager.h"
#include "resource_man/cResourceTable.h"
#include "scene/core/cSceneManager.h"
#include "scene/data/cSceneResource.h"
#include "scene/forms/cLogoForm.h"
#include "scene/objects/cGameCamera.h"

#include <algorithm>
#include <cmath>

cLoadingScreen::cLoadingScreen(bool withLogos, bool withScene)
    : cGameForm("loading", cSceneManager::Instance()->GetDefaultCamera()), loader(this) {
    SetEventHandler("on_complete", cSharedPtr<cDelegate>());
    if (withScene) {
        cResourceHandle scene;
        AssignSceneByName(scene, "game_loading");
        if (scene)
            if (const cSceneNode* root = scene.GetAs<cSceneResource>()->GetRoot())
                LoadFromNode(*root);
        scene.Release();
    }
    loadProgress.store(0.0f);
    shownTime = 0.0f;
    if (withLogos) {
        studioLogo = new cLogoForm("tallowick_logo", this);
        if (!FindInTable(cResourceManager::GetTextureTable(), "splash")) {
            publisherLogo = new cLogoForm("oxmere_logo", studioLogo);
            publisherLogo->Show();
        } else {
            publisherLogo = new cLogoForm("oxmere_logo_splash", studioLogo);
            portalLogo = new cLogoForm("portal_logo", publisherLogo);
            portalLogo->Show();
        }
    } else {
        cLoadingScreen::Show();
    }
    for (cLogoForm* logo : {portalLogo, publisherLogo, studioLogo})
        if (logo)
            logo->SetEventHandler("on_delete", MakeDelegate(this, &cLoadingScreen::OnLogoDeleted));
    loadDone.store(false);
    messageBoxesCreated.store(false);
    completionHandled = false;
    InstallCloseListener();
}

cLoadingScreen::~cLoadingScreen() {
    loader.Stop();
    // The logos outlive the screen when it goes early (the window closed while loading): they must not show it
    // or write to it any more.
    for (cLogoForm* logo : {portalLogo, publisherLogo, studioLogo})
        if (logo) {
            if (logo->nextForm == this)
                logo->nextForm = nullptr;
            logo->SetEventHandler("on_delete", cSharedPtr<cDelegate>());
        }
}

void cLoadingScreen::OnLogoDeleted(cGameObject* logo) {
    // The thread reads the logos: it stops before one of them goes (the tree can take them first at shutdown).
    loader.Stop();
    for (cLogoForm** pointer : {&portalLogo, &publisherLogo, &studioLogo})
        if (*pointer == logo)
            *pointer = nullptr;
}

void cLoadingScreen::InstallCloseListener() {
    if (cWin32Application::Exists())
        cWin32Application::Instance()->SetCloseListener(MakeDelegate(this, &cLoadingScreen::OnClose));
}

bool cLoadingScreen::AreLogosGone() const {
    if (!studioLogo)
        return false;
    for (const cLogoForm* logo : {portalLogo, publisherLogo, studioLogo})
        if (logo && logo->IsShownForLoader())
            return false;
    return true;
}

void cLoadingScreen::Show() {
    InstallCloseListener();
    animation.Play("loading");
    modelAnimation.Play("loading");
    animation.StopAll();
    modelAnimation.StopAll();
    cGameForm::Show();
    loadingLength = std::max(modelAnimation.GetLength("loading"), animation.GetClipLength("loading"));
    if (loadProgress.load() >= 1.0f) {
        animation.Seek("loading", loadingLength);
        modelAnimation.SetPosition("loading", 1.0f);
        Hide();
    }
}

void cLoadingScreen::SetBarPosition() {
    animation.Seek("loading", shownTime);
    // A clip of no length shows a full bar rather than dividing by zero.
    modelAnimation.SetPosition("loading", loadingLength > 0.0f ? shownTime / loadingLength : 1.0f);
}

int cLoadingScreen::Update(float dt) {
    cGameForm::Update(dt);
    plat::SleepMilliseconds(10);
    const float target = loadProgress.load() * loadingLength;
    const float next = shownTime + dt;
    shownTime = target >= 0.0f ? std::clamp(next, 0.0f, target) : std::clamp(next, target, 0.0f);
    SetBarPosition();
    if (loadDone.load()) {
        if (!completionHandled) {
            if (cWin32Application::Exists())
                cWin32Application::Instance()->SetCloseListener(cSharedPtr<cDelegate>());
            OnLoadComplete();
            completionHandled = true;
        }
        if (std::fabs(shownTime - loadingLength) < 0.001f && state == kWorking)
            Hide();
    }
    return 0;
}

void cLoadingScreen::ReleaseLogos() {
    // The thread reads the logos; it has no work left by now, and stopping it first keeps it off them for good.
    loader.Stop();
    if (studioLogo) {
        for (cLogoForm* logo : {portalLogo, publisherLogo, studioLogo})
            if (logo) {
                logo->nextForm = nullptr;
                logo->SetEventHandler("on_delete", cSharedPtr<cDelegate>());
                logo->DeleteLater();
            }
    }
    studioLogo = publisherLogo = portalLogo = nullptr;
}

void cLoadingScreen::SelectState(int32_t newState) {
    cGameForm::SelectState(newState);
    if (newState == kDisappear) {
        FireEvent("on_complete");
    } else if (newState == kClosed) {
        ReleaseLogos();
        DeleteLater();
    }
}

bool cLoadingScreen::OnClose(cLoadingScreen*) {
    delete this;
    return cWin32Application::Exists() && cWin32Application::Instance()->RequestQuit();
}
