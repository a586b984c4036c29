// The game's start until the game framework takes over: the engine's services on the demo data, the logos, the
// loading screen and the main menu, one frame at a time, and the orderly end that saves the settings.
#pragma once

#include "framework/win32/cStartInfo.h"

#include <atomic>
#include <memory>
#include <string>

class cGameForm;
class cGameObject;
class cKarvelLoadingScreen;

class cKarvelGame {
public:
    cKarvelGame();
    ~cKarvelGame();

    // Settings, log, window, device, input, resources from the data folders below dataRoot, texts, fonts, sound,
    // the scene and its camera, the mouse cursor, then the logos and the loading screen with its thread running.
    // False when the game must end at once (a second instance, or settings that cannot be used).
    bool Start(const cStartInfo& startInfo, const std::string& dataRoot);
    // The two halves of Start: the services alone (tests that build their own forms stop there), then the
    // logos and the loading screen.
    bool StartServices(const cStartInfo& startInfo, const std::string& dataRoot);
    void StartLoading();
    // The message loop with the game's frames; returns the exit code.
    int Run();
    // The messages waiting in the queue; false once the program has been asked to end.
    bool PumpMessages();
    // One frame of the given length: Update, then Render.
    void Frame(float dt);
    // The input devices read, then Step.
    void Update(float dt);
    // The frame on the input already taken (tests inject theirs): the scene's input walk and update, the sound.
    void Step(float dt);
    // The scene drawn and presented.
    void Render();
    // Saves the settings and takes every service down, the loader thread first.
    void Shutdown();

    // The loading screen until it has gone (null after).
    cKarvelLoadingScreen* GetLoadingScreen() const;
    // The main menu once loading has built it, or null.
    cGameForm* GetMainMenu() const { return mainMenu_.load(); }

private:
    // From "game_config": the text tables, the mouse cursors and the fonts.
    void LoadConfiguration();
    // On the loader thread: the engine's main menu, hidden and queued for attachment.
    cGameForm* BuildMainMenu();
    void SetUpCamera();
    void OnLoadingScreenDeleted(cGameObject* screen);

    cKarvelLoadingScreen* loadingScreen_ = nullptr;
    // Written by the loader thread.
    std::atomic<cGameForm*> mainMenu_{nullptr};
    bool started_ = false;
};
