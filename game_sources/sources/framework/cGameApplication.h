// The application handler the message loop drives every frame: the order of the frame's work over all services,
// drawing, the pause form while the window is inactive during play, and the start of the first location.
#pragma once

#include "framework/cDelegate.h"
#include "framework/cSharedPtr.h"
#include "framework/win32/cApplicationHandler.h"
#include "graphics/cFpsCounter.h"
#include "graphics/directx/cDirectXDeviceObject.h"
#include "resource_man/cResourceHandle.h"

#include <string>

class cGameObject;
class cPauseForm;

class cGameApplication : public cApplicationHandler, public cDirectXDeviceObject {
public:
    // Listens for activation, reads "game_config", sets the alpha test, starts the menu music, takes the window
    // title and makes the pause form.
    cGameApplication();
    ~cGameApplication() override;

    bool IsDeviceReady() override;
    // The input devices read, then Step; always true.
    bool Update(float dt) override;
    void Idle() override;
    void Render() override;

    // The frame on the input already taken (tests inject theirs): developer keys, the scene's input walk and
    // update, the cursor, the sound, the screen fade.
    void Step(float dt);

    // Deactivated during play: the pause form, working at once. Otherwise a pause form on screen goes.
    void OnActivate(bool active);
    // Starts the first location: the one given on the command line, else the saved one, else the one named by
    // "startup.txt", else "location_1_1". The argument is ignored.
    void OnGameStart(cGameObject* ignored = nullptr);

    cFpsCounter fpsCounter;
    bool showFps = false;
    cResourceHandle menuMusic;
    std::string startLocation;
    // Owned by the scene tree.
    cPauseForm* pauseForm = nullptr;

private:
    cSharedPtr<cDelegate> activateListener_;
};
