// The application frame: the one top-level window and its message handling, the single-instance lock, the frame
// clock and the message loop that drives an application handler; activation listeners hear focus changes.
#pragma once

#include "framework/cDelegate.h"
#include "framework/cSharedPtr.h"
#include "framework/cSingletonInstance.h"
#include "framework/win32/cApplicationHandler.h"
#include "framework/win32/cStartInfo.h"
#include "platform/window/Cursor.h"
#include "platform/window/Messages.h"
#include "platform/window/SingleInstance.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class cWin32Application : public cSingletonInstance<cWin32Application> {
public:
    cWin32Application();
    ~cWin32Application() override;

    // Makes the main window; false when another instance runs (its window is raised) or the window fails.
    bool CreateMainWindow(const cStartInfo& startInfo, const char* className, const char* title);
    // Places the window for windowed or full-screen mode; always true.
    bool SetWindowMode(int x, int y, int width, int height, bool fullScreen);
    // The message loop; returns the last retrieved message's wParam (the exit code of Quit), 0 when none.
    int Run(cApplicationHandler* handler);
    bool RequestQuit();
    bool IsQuitRequested() const { return quit_.load(); }
    // Seconds since the application object was made.
    double GetTime() const;
    // The next frame measures from now, with no carried remainder.
    void ResetFrameTimer();

    void AddListener(const cSharedPtr<cDelegate>& listener);
    void RemoveListener(const cSharedPtr<cDelegate>& listener);
    void SetCloseListener(const cSharedPtr<cDelegate>& listener);
    // Button 0 left, 1 middle, 2 right.
    void SetDoubleClickListener(int button, const cSharedPtr<cDelegate>& listener);

    // Shows the cursor and keeps it for every later cursor request of the window; returns the one before.
    plat::CursorHandle SetCursor(plat::CursorHandle cursor);
    void SetMouseSpeed(float factor);
    float GetMouseSpeed() const;
    void SetWindowTitleA(const char* title);
    void SetWindowTitleW(const std::u16string& title);
    void SetDesktopWallpaper(const char* utf8Path);
    void SetDesktopComposition(bool enable);
    void SetActive(bool active);

    plat::WindowHandle GetWindow() const { return window_; }
    void* GetInstanceHandle() const { return startInfo_.instance; }
    bool IsActive() const { return active_.load(); }
    bool IsRunning() const { return running_.load(); }
    plat::CursorHandle GetArrowCursor() const { return arrowCursor_; }
    // The cursor the window re-applies on its cursor requests.
    plat::CursorHandle GetCurrentCursor() const { return currentCursor_; }
    int GetLastMouseX() const { return lastMouseX_.load(); }
    int GetLastMouseY() const { return lastMouseY_.load(); }
    // The unrounded position the mouse speed scales moves from (the last mouse position before any scaling).
    float GetEffectiveMouseX() const;
    float GetEffectiveMouseY() const;
    const cStartInfo& GetStartInfo() const { return startInfo_; }
    bool IsFullScreen() const { return fullScreen_; }
    // Whether CreateMainWindow found another instance running (this one then writes nothing and ends).
    bool IsSecondInstance() const { return secondInstance_; }
    // Whether the running instance answered the second one's request to bring its window to the front.
    bool IsFirstInstanceRaised() const { return firstInstanceRaised_; }
    size_t GetListenerCount() const { return listeners_.size(); }

    // The window procedure of the frame's window class.
    static plat::LResult WindowProc(plat::WindowHandle window, plat::Msg message, plat::WParam wParam,
                                    plat::LParam lParam);
    plat::LResult HandleMessage(plat::WindowHandle window, plat::Msg message, plat::WParam wParam, plat::LParam lParam);

private:
    void OnMouseMove(plat::LParam lParam);
    void CallListeners(bool active);
    // The frame step of the loop: dt from the clock, with the clamp and the carried remainder.
    float NextFrameTime();

    std::atomic<bool> quit_{false};
    std::atomic<bool> running_{false};
    // Read by the mouse thread.
    std::atomic<bool> active_{false};
    cStartInfo startInfo_;
    plat::WindowHandle window_ = 0;
    std::string className_;
    // In place of the single-instance mutex: held while this instance lives.
    std::unique_ptr<plat::InstanceLock> instanceLock_;
    plat::CursorHandle currentCursor_ = nullptr;
    plat::CursorHandle arrowCursor_ = nullptr;
    bool fullScreen_ = false;
    bool secondInstance_ = false;
    bool firstInstanceRaised_ = false;
    bool compositionAtStart_ = false;
    std::atomic<int> lastMouseX_{0};
    std::atomic<int> lastMouseY_{0};
    int64_t frequency_ = 1;
    int64_t startCounter_ = 0;
    std::vector<cSharedPtr<cDelegate>> listeners_;
    cSharedPtr<cDelegate> closeListener_;
    cSharedPtr<cDelegate> doubleClickListeners_[3];
    // Set while the destructor takes the window down, so its messages are no longer handled.
    bool closing_ = false;
};
