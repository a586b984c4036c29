/*
 * Runs one top-level window and its message loop for a single application handler.
 * CreateMainWindow must come first: it takes the single-instance lock, registers the window class
 * whose procedure forwards every message to the singleton's HandleMessage, and makes the window
 * that SetWindowMode and Run then use. Run drains pending messages one per turn, idles the handler
 * while inactive, and otherwise steps it with a clamped frame time. Activation messages go through
 * SetActive, which notifies the listeners and restarts the frame clock. Mouse moves may be scaled
 * by a speed factor by warping the pointer. The frame clock and mouse values are file-scope and so
 * shared by the whole process.
 */
#include "framework/win32/cWin32Application.h"

#include "framework/cLog.h"
#include "framework/cSettings.h"
#include "framework/cThread.h"
#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/FileSystem.h"
#include "platform/Thread.h"
#include "platform/window/Desktop.h"
#include "platform/window/Window.h"

#include <cmath>

namespace {

// Per process rather than per object, as the loop and the mouse handling expect.
double g_lastFrameTime = 0.0;
// The part of the last measured frame time that narrowing to float dropped; it is added to the
// next frame.
double g_frameRemainder = 0.0;
// At 1 moves pass through unchanged; any other factor scales each move by warping the pointer.
float g_mouseSpeed = 1.0f;
// False until the first mouse move seeds the effective position.
bool g_haveEffectivePosition = false;
// Unrounded client-pixel position that scaled moves are measured from and added to.
float g_effectiveX = 0.0f;
float g_effectiveY = 0.0f;

// The profile folder holds the lock file of the single-instance check; before the settings are loaded there is
// none yet, and the application-data folder stands in.
std::string InstanceFolder() {
    const std::string folder = cSettings::Instance()->GetProfileFolder();
    return folder.empty() ? cSettings::GetAppDataFolder() : folder;
}

} // namespace

// The start counter is read here, so GetTime counts seconds from construction.
cWin32Application::cWin32Application() {
    // The clock needs no timer-resolution request here: the counter is a nanosecond clock.
    frequency_ = plat::QueryFrequency();
    startCounter_ = plat::QueryCounter();
    // Matches SetDesktopComposition, which treats composition as off, so leaving full screen
    // restores "off".
    compositionAtStart_ = false;
}

cWin32Application::~cWin32Application() {
    // Set first so messages sent while the window is destroyed get default handling only and no
    // longer reach listeners or state.
    closing_ = true;
    if (window_ != 0)
        plat::DestroyWindow(window_);
    // className_ is filled only after a successful registration, so only a registered class is
    // unregistered.
    if (!className_.empty())
        plat::UnregisterWindowClass(className_);
    plat::DestroyCursor(arrowCursor_);
    // Dropping the lock lets a later start become the first instance.
    instanceLock_.reset();
    for (auto& listener : listeners_)
        listener.Release();
    listeners_.clear();
    closeListener_.Release();
    for (auto& listener : doubleClickListeners_)
        listener.Release();
}

bool cWin32Application::CreateMainWindow(const cStartInfo& startInfo, const char* className, const char* title) {
    // Loaded before any early return, so the destructor always has the handle this call produced.
    arrowCursor_ = plat::LoadArrowCursor();
    startInfo_ = startInfo;
    // A lock from an earlier call is dropped before trying again.
    instanceLock_.reset();

    if (startInfo_.singleInstance) {
        // Derived from the class name, so every instance using the same class name contends for
        // one lock.
        const std::string lockName = std::string(className) + "my_project";
        const std::string folder = InstanceFolder();
        plat::InstanceLock::Result result = plat::InstanceLock::Result::Failed;
        instanceLock_ = plat::InstanceLock::Acquire(folder, lockName, className, result);
        // Another instance holds the lock: no window is made here; the result records whether that
        // instance answered the raise request.
        if (result == plat::InstanceLock::Result::Second) {
            secondInstance_ = true;
            firstInstanceRaised_ = plat::InstanceLock::AskFirstToRaise(folder, lockName);
            return false;
        }
        // A lock that cannot be taken does not stop start-up; this instance carries on as if it
        // were the first.
        if (result == plat::InstanceLock::Result::Failed)
            KLOG(kLogWarning, "Single-instance lock in %s is not available; starting anyway",
                 plat::ToNativePath(folder).c_str());
    }

    // No icons: executables carry none on this system, and the desktop takes the icon from the desktop entry.
    plat::WindowClass windowClass;
    windowClass.name = className;
    windowClass.procedure = &cWin32Application::WindowProc;
    // The double-click style is what makes the window receive the double-click messages routed to
    // doubleClickListeners_.
    windowClass.style = plat::kClassDoubleClicks | plat::kClassHorizontalRedraw | plat::kClassVerticalRedraw;
    windowClass.blackBackground = true;
    if (!plat::RegisterWindowClass(windowClass)) {
        KLOG(kLogError, "Class registering failed. HR: %x", plat::kErrorAlreadyExists);
        return false;
    }
    className_ = className;

    // With a parent the window is a child with the tool-window extended style; otherwise a popup
    // with the app-window style.
    const bool child = startInfo_.parent != 0;
    const uint32_t style = child ? plat::kStyleChild : plat::kStylePopup;
    const uint32_t exStyle = child ? plat::kExToolWindow : plat::kExAppWindow;
    window_ = plat::CreateWindow(className, title, style, exStyle, startInfo_.parent);
    if (window_ == 0) {
        KLOG(kLogError, "Creation window failed. HR: %x", plat::kErrorGeneralFailure);
        return false;
    }
    // Shown with the start record's show code before any mode is set.
    plat::ShowWindow(window_, startInfo_.showCode);
    plat::UpdateWindow(window_);
    return true;
}

// Three cases: full screen, embedded in a parent (x and y ignored), or a framed window at x, y.
bool cWin32Application::SetWindowMode(int x, int y, int width, int height, bool fullScreen) {
    if (fullScreen) {
        plat::SetWindowStyle(window_, plat::kStylePopup);
        plat::SetTopmost(window_, true);
        plat::ShowWindow(window_, plat::kShow);
        // The device takes over the screen: here that is the window covering its display.
        plat::SetFullscreen(window_, true);
        plat::UpdateWindow(window_);
    } else if (startInfo_.parent != 0) {
        // Embedded: placed at the top-left of the parent's client area, given in screen
        // coordinates.
        const plat::Point origin = plat::ClientToScreen(startInfo_.parent, plat::Point{0, 0});
        plat::MoveWindow(window_, origin.x, origin.y, width, height);
        plat::UpdateWindow(window_);
    } else {
        // Full screen is left before the frame styles return, so the frame is not applied to a
        // covering window.
        plat::SetFullscreen(window_, false);
        plat::SetWindowStyle(window_, plat::kStylePopup | plat::kStyleBorder | plat::kStyleCaption |
                                          plat::kStyleSysMenu | plat::kStyleMinimizeBox);
        // The client area goes exactly where the outer rectangle grown for the frame would put it.
        plat::SetTopmost(window_, false);
        plat::MoveWindow(window_, x, y, width, height);
        plat::ShowWindow(window_, plat::kShow);
        plat::UpdateWindow(window_);
    }
    // Read by SetActive to decide whether desktop composition is switched.
    fullScreen_ = fullScreen;
    // The pointer stays where it is on the screen while the window moves and changes size under it: its place in
    // the new client area counts now, or the drawn pointer and the pick would wait for the next move.
    const plat::Point client = plat::ScreenToClient(window_, plat::GetCursorPos());
    lastMouseX_ = client.x;
    lastMouseY_ = client.y;
    g_effectiveX = static_cast<float>(client.x);
    g_effectiveY = static_cast<float>(client.y);
    return true;
}

int cWin32Application::Run(cApplicationHandler* handler) {
    running_ = true;
    active_ = true;
    // Marks that the previous turns were idle; on return to active the device is tested before
    // frames resume.
    bool wasInactive = false;
    // Successive not-ready checks after reactivation.
    int failures = 0;
    plat::Message message;
    g_lastFrameTime = GetTime();
    g_frameRemainder = 0.0;

    while (!quit_) {
        plat::Message peeked;
        // Pending messages are handled one per turn ahead of any frame; GetMessage returning false
        // means the quit message arrived and the loop ends.
        if (plat::PeekMessage(peeked)) {
            const bool more = plat::GetMessage(message);
            if (!more)
                break;
            plat::TranslateMessage(message);
            plat::DispatchMessage(message);
            continue;
        }
        // Inactive: one idle turn, a draw if the device allows, then the thread blocks until the
        // next message instead of spinning.
        if (!active_) {
            handler->Idle();
            wasInactive = true;
            failures = 0;
            if (handler->IsDeviceReady())
                handler->Render();
            plat::WaitMessage();
            continue;
        }
        // After inactivity, each not-ready check tells the listeners "active" again; the first
        // three failures retry, the fourth (failures reaches 4) ends the loop.
        if (wasInactive && !handler->IsDeviceReady()) {
            if (++failures > 3)
                break;
            CallListeners(true);
            continue;
        }
        wasInactive = false;
        // Frames only run while active and, after inactivity, with the device ready.
        const float dt = NextFrameTime();
        // A false Update ends the loop at the next turn, but this frame is still rendered.
        if (!handler->Update(dt))
            quit_ = true;
        handler->Render();
    }

    // On exit the listeners are dropped and threads stopped before the window is hidden.
    for (auto& listener : listeners_)
        listener.Release();
    listeners_.clear();
    cThread::StopAll();
    plat::ShowWindow(window_, plat::kShowHide);
    plat::UpdateWindow(window_);
    return static_cast<int>(message.wParam);
}

// Example: a 0.35 s stall gives raw 0.35, clamped to 0.1 with the rest dropped; a negative raw
// gives 0 and leaves the start time, so the next frame measures from the same point; otherwise
// only float rounding is carried.
float cWin32Application::NextFrameTime() {
    const double now = GetTime();
    const double raw = now - g_lastFrameTime + g_frameRemainder;
    float dt = static_cast<float>(raw);
    if (dt >= 0.1f) {
        dt = 0.1f;
        g_frameRemainder = 0.0;
        g_lastFrameTime = now;
    } else if (dt < 0.0f) {
        dt = 0.0f;
    } else {
        // The few nanoseconds float cannot hold go into the next frame, so the sum of dt keeps up
        // with the clock.
        g_frameRemainder = raw - static_cast<double>(dt);
        g_lastFrameTime = now;
    }
    return dt;
}

bool cWin32Application::RequestQuit() {
    // The loop checks the flag at the top of each turn, so the current frame finishes first.
    quit_ = true;
    return true;
}

double cWin32Application::GetTime() const {
    // Every clock read first yields the thread, so each frame step gives other threads a turn.
    plat::YieldThread();
    // Counter ticks since construction divided by ticks per second.
    return static_cast<double>(plat::QueryCounter() - startCounter_) / static_cast<double>(frequency_);
}

// Called on activation changes so time spent inactive does not count as the first frame's time.
void cWin32Application::ResetFrameTimer() {
    g_lastFrameTime = GetTime();
    g_frameRemainder = 0.0;
}

void cWin32Application::AddListener(const cSharedPtr<cDelegate>& listener) {
    // Duplicates are found by comparing the delegates, not the pointers; two empty pointers count
    // as equal, so at most one empty entry is kept.
    for (const auto& existing : listeners_) {
        const bool bothEmpty = !existing && !listener;
        if (bothEmpty || (existing && listener && *existing == *listener))
            return;
    }
    listeners_.push_back(listener);
}

void cWin32Application::RemoveListener(const cSharedPtr<cDelegate>& listener) {
    // Removes the first entry matching by the same rule as AddListener; nothing happens when none
    // matches.
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
        const bool bothEmpty = !*it && !listener;
        if (bothEmpty || (*it && listener && **it == *listener)) {
            listeners_.erase(it);
            return;
        }
    }
}

void cWin32Application::SetCloseListener(const cSharedPtr<cDelegate>& listener) {
    // A single close listener; an empty pointer leaves closing to the default handling.
    closeListener_ = listener;
}

void cWin32Application::SetDoubleClickListener(int button, const cSharedPtr<cDelegate>& listener) {
    // Buttons outside 0 to 2 are ignored.
    if (button >= 0 && button < 3)
        doubleClickListeners_[button] = listener;
}

plat::CursorHandle cWin32Application::SetCursor(plat::CursorHandle cursor) {
    // Kept so every cursor request of the window re-applies it.
    currentCursor_ = cursor;
    return plat::SetCursor(cursor);
}

void cWin32Application::SetMouseSpeed(float factor) {
    // Takes effect only while the application is active.
    g_mouseSpeed = factor;
}

float cWin32Application::GetMouseSpeed() const {
    return g_mouseSpeed;
}

float cWin32Application::GetEffectiveMouseX() const {
    return g_effectiveX;
}

float cWin32Application::GetEffectiveMouseY() const {
    return g_effectiveY;
}

void cWin32Application::SetWindowTitleA(const char* title) {
    plat::SetWindowTitle(window_, std::string(title));
}

void cWin32Application::SetWindowTitleW(const std::u16string& title) {
    plat::SetWindowTitle(window_, title);
}

void cWin32Application::SetDesktopWallpaper(const char* utf8Path) {
    const int error = plat::SetDesktopWallpaper(utf8Path);
    // A failure is only logged.
    if (error != 0)
        KLOG(kLogInfo, "set wallpaper %s failed with error %d", utf8Path, error);
}

void cWin32Application::SetDesktopComposition(bool enable) {
    // With fewer than two monitors this returns at once; with more it does nothing either.
    if (plat::GetMonitorCount() < 2)
        return;
    // Composition is asked of and switched by a library this system does not have: it counts as off, and
    // there is nothing to switch.
    (void)enable;
}

void cWin32Application::SetActive(bool active) {
    // Unchanged state returns early, so Activate and ActivateApp reporting the same change notify
    // only once.
    if (active == active_.load())
        return;
    active_ = active;
    // Full screen: composition off while active, its start value while inactive.
    if (fullScreen_)
        SetDesktopComposition(active ? false : compositionAtStart_);
    // Listeners and the frame clock are touched only once Run has started.
    if (running_) {
        CallListeners(active);
        ResetFrameTimer();
    }
}

void cWin32Application::CallListeners(bool active) {
    // A listener may add or remove listeners; the turn goes over the list as it was.
    const std::vector<cSharedPtr<cDelegate>> listeners = listeners_;
    for (const auto& listener : listeners)
        if (listener)
            listener->Invoke(cDelegateArgument(active ? 1 : 0));
}

plat::LResult cWin32Application::WindowProc(plat::WindowHandle window, plat::Msg message, plat::WParam wParam,
                                            plat::LParam lParam) {
    // Every window of the class is handled by the one singleton, whatever window handle arrives.
    return Instance()->HandleMessage(window, message, wParam, lParam);
}

plat::LResult cWin32Application::HandleMessage(plat::WindowHandle window, plat::Msg message, plat::WParam wParam,
                                               plat::LParam lParam) {
    if (closing_)
        return plat::DefWindowProc(window, message, wParam, lParam);
    switch (message) {
    case plat::Msg::Destroy:
        // Posting quit with code 0 makes GetMessage in Run return false.
        plat::PostQuitMessage(0);
        return 0;
    case plat::Msg::Activate: {
        // Low word is the activation state, high word non-zero when minimised; becoming active
        // needs both an active state and not minimised, while either one deactivates.
        const uint32_t state = plat::LowWord(wParam);
        const bool minimised = plat::HighWord(wParam) != 0;
        if (!active_) {
            if (state != plat::kActivateInactive && !minimised)
                SetActive(true);
        } else if (state == plat::kActivateInactive || minimised) {
            SetActive(false);
        }
        return 0;
    }
    // Handled without default painting; drawing happens in the loop.
    case plat::Msg::Paint:
        return 0;
    case plat::Msg::ActivateApp: {
        // Exactly 1 counts as the application gaining activation.
        const bool active = wParam == 1;
        if (active != active_.load())
            SetActive(active);
        return 0;
    }
    case plat::Msg::SetCursor:
        // Keeps the application's cursor instead of the class default.
        plat::SetCursor(currentCursor_);
        return 0;
    case plat::Msg::NcMouseMove:
        // The arrow over non-client areas such as the frame and caption.
        plat::SetCursor(arrowCursor_);
        return 0;
    case plat::Msg::SysCommand:
        switch (wParam) {
        case plat::kScClose:
            // With a close listener, closing goes to it with the quit flag as argument and the
            // window is not closed by default handling.
            if (closeListener_) {
                closeListener_->Invoke(cDelegateArgument(quit_ ? 1 : 0));
                return 0;
            }
            return plat::DefWindowProc(window, message, wParam, lParam);
        case plat::kScRestore:
            // Default restore first, then focus goes back to the window.
            plat::DefWindowProc(window, message, wParam, lParam);
            plat::SetFocus(window);
            return 0;
        case plat::kScScreenSave:
            // Screen-saver requests are swallowed.
            return 0;
        default:
            return plat::DefWindowProc(window, message, wParam, lParam);
        }
    case plat::Msg::MouseMove:
        OnMouseMove(lParam);
        return 0;
    case plat::Msg::LButtonDown:
    case plat::Msg::LButtonUp:
        return 0;
    case plat::Msg::LButtonDblClk:
    case plat::Msg::MButtonDblClk:
    case plat::Msg::RButtonDblClk: {
        // Left 0, middle 1, right 2, the indexes SetDoubleClickListener uses.
        const int button = message == plat::Msg::LButtonDblClk ? 0 : message == plat::Msg::MButtonDblClk ? 1 : 2;
        if (doubleClickListeners_[button])
            doubleClickListeners_[button]->Invoke(cDelegateArgument(button));
        return 0;
    }
    default:
        return plat::DefWindowProc(window, message, wParam, lParam);
    }
}

void cWin32Application::OnMouseMove(plat::LParam lParam) {
    // Client coordinates from the low and high words of lParam.
    const int x = static_cast<int>(plat::LowWord(static_cast<uintptr_t>(lParam)));
    const int y = static_cast<int>(plat::HighWord(static_cast<uintptr_t>(lParam)));
    lastMouseX_ = x;
    lastMouseY_ = y;
    // The first move seeds the effective position, so no scaled delta is measured from (0, 0).
    if (!g_haveEffectivePosition) {
        g_haveEffectivePosition = true;
        g_effectiveX = static_cast<float>(x);
        g_effectiveY = static_cast<float>(y);
    }
    // Inactive or at speed 1, both positions simply follow the pointer.
    if (!active_ || g_mouseSpeed == 1.0f) {
        g_effectiveX = static_cast<float>(x);
        g_effectiveY = static_cast<float>(y);
        return;
    }
    // Measured from the unrounded position so fractions add up: at speed 0.5 from 100 to 110, dx
    // is 10, the new position 105, and the pointer is warped there.
    const float dx = static_cast<float>(x) - g_effectiveX;
    const float dy = static_cast<float>(y) - g_effectiveY;
    // A move of at most one pixel is the echo of our own warp, or too small to slow down.
    if (std::fabs(dx) <= 1.0f && std::fabs(dy) <= 1.0f)
        return;
    const float newX = g_effectiveX + dx * g_mouseSpeed;
    const float newY = g_effectiveY + dy * g_mouseSpeed;
    // Rounded by adding 0.5 and truncating.
    lastMouseX_ = static_cast<int>(newX + 0.5f);
    lastMouseY_ = static_cast<int>(newY + 0.5f);
    const plat::Point screen = plat::ClientToScreen(window_, plat::Point{lastMouseX_.load(), lastMouseY_.load()});
    // The warp raises a move to the rounded point, within half a pixel of the effective position,
    // so the one-pixel check drops it.
    plat::SetCursorPos(screen);
    g_effectiveX = newX;
    g_effectiveY = newY;
}
