// A menu's holder of one window it opens on request (the options menu by default): the window is made once,
// attached through the deferred-attach queue, shown, and forgotten when it is deleted, telling the owner on the
// next scene update.
#pragma once

#include "framework/cDelegate.h"
#include "framework/cSharedPtr.h"

#include <string>

class cGameForm;
class cGameObject;

class cOptionsLauncher {
public:
    // Makes the window from (window name, parent); the launcher passes no parent and attaches it itself.
    using WindowCreator = cGameForm* (*)(const std::string& name, cGameObject* parent);
    template <class T> static cGameForm* Create(const std::string& name, cGameObject* parent) {
        return new T(name, parent);
    }

    cOptionsLauncher();
    // Destroy.
    ~cOptionsLauncher();
    cOptionsLauncher(const cOptionsLauncher&) = delete;
    cOptionsLauncher& operator=(const cOptionsLauncher&) = delete;

    // Makes the window unless one exists or is being made; queues it under the parent, and with show shows it.
    void OpenOptions(bool show);
    // The owner's show request: shows the window there is, else opens one shown.
    void Show();
    // Takes the window as the open one and hooks its "on_delete".
    void TrackWindow(cGameForm* newWindow);
    // The window's "on_delete": forgets it; the owner's on-closed runs at the start of the next scene update.
    void OnWindowDeleted(cGameObject* deleted);
    // Unhooks the open window (its deletion no longer reaches the launcher) and schedules its deletion.
    void Destroy();

    bool opening = false;
    // Copied into the window's removeOnClose each time it is shown.
    bool removeOnClose = false;
    cSharedPtr<cDelegate> deleteHandler;
    cSharedPtr<cDelegate> onClosed;
    cSharedPtr<cDelegate> onCreated;
    cSharedPtr<cDelegate> onShown;
    // Not owned.
    cGameForm* window = nullptr;
    // Not owned; none leaves the window unattached.
    cGameObject* parent = nullptr;
    std::string windowName;
    // The options menu unless the owner names another window type.
    WindowCreator createWindow;
};
