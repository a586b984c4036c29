// The game's start function and its three parts, which tests call apart: start-up (the services in order, the
// game's types, resources, cursors and camera, the command line and the in-game shell), the message loop, and
// shut-down (the location closed, the profile and the settings saved).
#pragma once

#include "framework/win32/cStartInfo.h"

#include <memory>

class cGameApplication;
class cGameShellForm;
class cProfile;

// The whole run; the exit status: 0, or 1 when the game could not start (no settings folder, no window).
int GameMain(const cStartInfo& startInfo);

// True when the loop is to run. False when the program ends at once, with exitCode set (a second instance, a
// start-up failure, the pack builder's run).
bool GameStartUp(const cStartInfo& startInfo, int& exitCode);
// The message loop with the game application until it ends.
void GameRunLoop();
// Closes the location, drops the application and saves the profile and the settings; the exit status of a run
// that got its window.
int GameShutDown();
// What the process exit does: the menus, the threads and every engine service go, so a test may start again.
void GameReleaseServices();

// The application object between start-up and shut-down, else null.
cGameApplication* GetGameApplication();
// The in-game shell until it has gone, else null.
cGameShellForm* GetGameShell();

// Registers the game's scene object types with the scene manager's object factory (start-up does it).
void RegisterGameObjectTypes();

// The profile factory of the profile manager: a new game profile.
std::unique_ptr<cProfile> CreateGameProfile();
