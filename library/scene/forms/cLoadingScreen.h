// The form shown while the game builds its first screen: its loader thread runs the derived class's load steps
// while the logos play, and the "loading" animation follows the reported progress as a bar.
#pragma once

#include "scene/forms/cGameForm.h"
#include "scene/forms/cLoaderThread.h"

#include <atomic>

class cLogoForm;

class cLoadingScreen : public cGameForm {
public:
    // Under the default camera; the owner resumes the loader thread. A derived class stops the thread
    // (loader.Stop()) in its own destructor, since LoadStep is its own.
    cLoadingScreen(bool withLogos, bool withScene);
    ~cLoadingScreen() override;

    int Update(float dt) override;
    void Show() override;
    void SelectState(int32_t newState) override;

    // One step of the loading work, on the loader thread: raises loadProgress and finally sets loadDone.
    virtual void LoadStep() = 0;
    // Once, on the main thread, after loadDone was seen.
    virtual void OnLoadComplete() = 0;

    // The close listener while loading: deletes the screen (stopping its thread) and asks the program to end.
    bool OnClose(cLoadingScreen* self);
    // The studio logo exists and no logo is shown any more.
    bool AreLogosGone() const;

    cLoaderThread loader;
    cLogoForm* studioLogo = nullptr;
    cLogoForm* publisherLogo = nullptr;
    cLogoForm* portalLogo = nullptr;
    float loadingLength = 0.0f;
    float shownTime = 0.0f;
    bool completionHandled = false;
    // Written by the loader thread, read by the main thread.
    std::atomic<bool> messageBoxesCreated{false};
    std::atomic<bool> loadDone{false};
    std::atomic<float> loadProgress{0.0f};

private:
    void InstallCloseListener();
    void SetBarPosition();
    void ReleaseLogos();
    void OnLogoDeleted(cGameObject* logo);
};
